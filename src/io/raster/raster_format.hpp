#pragma once

#include "io/base.hpp"

namespace orvanth::io::raster {

/**
 * Opens a bitmap picture as a new document: an image node over a bitmap asset,
 * or, with the option "trace", the picture traced into filled shapes.
 */
class RasterFormat : public ImportExport
{
    Q_OBJECT

public:
    QString name() const override { return tr("Raster Image"); }
    QString slug() const override { return QStringLiteral("raster"); }
    QStringList extensions() const override;
    bool can_open() const override { return true; }
    bool can_save() const override { return false; }
    int priority() const override { return -1; }

protected:
    bool on_open(QIODevice& device, const QString& filename, model::Document* document,
                 const QVariantMap& options) override;
};

} // namespace orvanth::io::raster
