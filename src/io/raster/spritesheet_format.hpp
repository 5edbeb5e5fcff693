#pragma once

#include "io/base.hpp"

namespace orvanth::io::raster {

/// Every frame of a composition (or every n-th one) drawn into one picture, as a
/// grid of equal cells from left to right and top to bottom.
class SpritesheetFormat : public ImportExport
{
    Q_OBJECT

public:
    QString name() const override { return tr("Sprite Sheet"); }
    QString slug() const override { return QStringLiteral("spritesheet"); }
    QStringList extensions() const override;
    bool can_open() const override { return false; }
    bool can_save() const override { return true; }
    int priority() const override { return -2; }
    std::unique_ptr<app::settings::SettingsGroup> save_settings(model::Composition* composition) const override;

protected:
    bool on_save(QIODevice& device, const QString& filename, model::Composition* composition,
                 const QVariantMap& options) override;
};

} // namespace orvanth::io::raster
