#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <QColor>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QUuid>
#include <QVariant>
#include <QVector2D>

#include "io/text_budget.hpp"

namespace orvanth::model {
class BaseProperty;
class Document;
class Object;
} // namespace orvanth::model

namespace orvanth::io {
class ImportExport;
} // namespace orvanth::io

namespace orvanth::io::orvanth::detail {

/**
 * Loader of the native JSON layout into a document, for one open or one paste.
 *
 * Objects it creates stay its own: list items enter the document as copies and
 * sub-objects by value, so references are recorded as property paths from the
 * loaded root and set only once everything is in place.
 */
class ImportState
{
public:
    /// A reference property addressed from the object a load started at.
    struct UnresolvedPath
    {
        struct Item
        {
            QString name;
            /// Position in an object list; -1 through a plain object and for the last item.
            int index = -1;

            /// The object this step leads to from @p object; null when it leads nowhere.
            model::Object* step(model::Object* object) const;
        };

        model::Object* object = nullptr;
        std::vector<Item> items;

        UnresolvedPath sub(const model::BaseProperty* property) const;
        /// The property the path names; null when the path no longer leads to one.
        model::BaseProperty* property() const;
    };

    /// @p format receives the messages; without one nothing is reported.
    ImportState(ImportExport* format, model::Document* document, int version);
    ~ImportState();
    ImportState(const ImportState&) = delete;
    ImportState& operator=(const ImportState&) = delete;

    void load_document(QJsonObject top);
    void load_metadata(const QJsonObject& top);
    /// Brings @p json up to the current layout and loads it into @p object.
    void load_object(model::Object* object, QJsonObject json);
    /// Sets the recorded references and reports refused sub-objects; call once after the loads.
    void resolve();

    /// Rewrites one object's JSON from the data's version to the current layout.
    void version_fixup(QJsonObject& json) const;

    static QJsonObject fixed_asset_list(const QString& type, const QJsonValue& values);
    static bool load_2d(const QJsonValue& value, const QString& first, const QString& second, QPointF& out);
    static bool load_2d(const QJsonValue& value, const QString& first, const QString& second, QSizeF& out);
    static bool load_2d(const QJsonValue& value, const QString& first, const QString& second, QVector2D& out);
    static QColor load_color(const QJsonValue& value);

private:
    void do_load_object(model::Object* object, const QJsonObject& json, const UnresolvedPath& path);
    bool load_prop(model::BaseProperty* property, const QJsonValue& value, const UnresolvedPath& path);
    bool load_animated(model::BaseProperty* property, const QJsonValue& value, const UnresolvedPath& path);
    QVariant load_prop_value(model::BaseProperty* property, const QJsonValue& value, bool load_now,
                             const UnresolvedPath& path);
    model::Object* create_object(const QString& type_name);
    void warning(const QString& text) const;

    ImportExport* format;
    model::Document* document;
    int document_version;
    std::vector<std::pair<UnresolvedPath, QUuid>> unresolved;
    std::map<model::Object*, QJsonObject> deferred_objects;
    std::vector<model::Object*> invalid_objects;
    std::vector<std::unique_ptr<model::Object>> owned_objects;
    /// Objects nested inside one another beyond this are refused: hostile files
    /// would otherwise exhaust the stack.
    int depth = 0;
    /// What the texts of the file may cost to draw.
    TextBudget text_budget;
};

} // namespace orvanth::io::orvanth::detail
