/*
 * Offers Android vector drawables as an import and export format.
 */
#pragma once

#include "io/base.hpp"

namespace orvanth::io::avd {

/// Android vector drawables: `vector` and `animated-vector` files, read and written.
class AvdFormat : public ImportExport
{
    Q_OBJECT

public:
    QString name() const override { return tr("Android Vector Drawable"); }
    QString slug() const override { return QStringLiteral("avd"); }
    // Many unrelated files end in "xml" too, so the extension does not prove that a file holds a
    // drawable: the parser warns when it finds none.
    QStringList extensions() const override { return {QStringLiteral("xml")}; }
    bool can_open() const override { return true; }
    bool can_save() const override { return true; }

protected:
    bool on_open(QIODevice& device, const QString& filename, model::Document* document,
                 const QVariantMap& options) override;
    bool on_save(QIODevice& device, const QString& filename, model::Composition* composition,
                 const QVariantMap& options) override;
};

} // namespace orvanth::io::avd
