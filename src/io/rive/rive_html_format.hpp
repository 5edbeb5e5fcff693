#pragma once

#include "io/base.hpp"

namespace orvanth::io::rive {

/// A web page that plays the document as a Rive export through the Rive web runtime.
class RiveHtmlFormat : public ImportExport
{
    Q_OBJECT

public:
    QString name() const override { return tr("RIVE HTML Preview"); }
    QString slug() const override { return QStringLiteral("rive_html"); }
    QStringList extensions() const override { return {QStringLiteral("html"), QStringLiteral("htm")}; }
    bool can_open() const override { return false; }
    bool can_save() const override { return true; }

    /// Where the page loads the runtime package from: a CDN, or a local mirror of it.
    static QString runtime_base_url();
    static void set_runtime_base_url(const QString& url);
    /// The address of the runtime the page loads.
    static QString runtime_url();

protected:
    bool on_save(QIODevice& device, const QString& filename, model::Composition* composition,
                 const QVariantMap& options) override;
};

} // namespace orvanth::io::rive
