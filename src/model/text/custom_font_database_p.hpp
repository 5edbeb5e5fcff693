#pragma once

#include <optional>

#include <QList>
#include <QRecursiveMutex>
#include <QSet>

#include "model/text/custom_font_database.hpp"

namespace orvanth::model {

class CustomFontDatabase::Private
{
public:
    using DataPtr = std::shared_ptr<CustomFontData>;

    CustomFont install(const QString& name, const QByteArray& data);
    void tag_alias(const DataPtr& record, const QString& name);
    void uninstall(const DataPtr& record);

    /// Fonts are added on the GUI thread while copies of documents drawn on other threads
    /// look their families up. Recursive: installing a font may call back into the registry.
    mutable QRecursiveMutex lock;
    /// Holds one reference to every installed font.
    QHash<int, DataPtr> fonts;
    QHash<QByteArray, int> hashes;
    /// Indices in tagging order; only names other than a font's own family are keys.
    QHash<QString, QList<int>> alias_indices;
    /// The font database's families before the first install; taken then, as later
    /// lists hold the installed families too.
    std::optional<QSet<QString>> system_families;
};

} // namespace orvanth::model
