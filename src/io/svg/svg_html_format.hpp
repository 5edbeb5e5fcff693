#pragma once

#include "io/base.hpp"

namespace orvanth::io::svg {

/// Save-only: an HTML page around the animated SVG of a composition, for web previews.
class SvgHtmlFormat : public ImportExport
{
    Q_OBJECT

public:
    ~SvgHtmlFormat() override;

    QString name() const override { return tr("SVG Preview"); }
    QString slug() const override { return QStringLiteral("svg_html"); }
    QStringList extensions() const override { return {QStringLiteral("html"), QStringLiteral("htm")}; }
    bool can_open() const override { return false; }
    bool can_save() const override { return true; }

protected:
    bool on_save(QIODevice& device, const QString& filename, model::Composition* composition,
                 const QVariantMap& settings) override;
};

} // namespace orvanth::io::svg
