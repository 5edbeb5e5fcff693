/*
 * Plugs SVG into the import/export framework: the inline members give its name, slug and two
 * extensions, while the real work sits in overrides defined out of line. Opening fills a whole
 * document, whereas saving and its settings work on one composition. Opening is unconditionally
 * offered; can_save() decides about saving.
 */
#pragma once

#include "io/base.hpp"

namespace orvanth::io::svg {

/// SVG files, plain or gzip-compressed ("svgz").
class SvgFormat : public ImportExport
{
    Q_OBJECT

public:
    QString name() const override { return tr("SVG"); }
    QString slug() const override { return QStringLiteral("svg"); }
    QStringList extensions() const override { return {QStringLiteral("svg"), QStringLiteral("svgz")}; }
    bool can_open() const override { return true; }
    bool can_save() const override;
    std::unique_ptr<app::settings::SettingsGroup> save_settings(model::Composition* composition) const override;

protected:
    bool on_open(QIODevice& device, const QString& filename, model::Document* document,
                 const QVariantMap& options) override;
    bool on_save(QIODevice& device, const QString& filename, model::Composition* composition,
                 const QVariantMap& options) override;
};

} // namespace orvanth::io::svg
