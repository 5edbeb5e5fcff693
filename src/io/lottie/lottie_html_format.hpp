#pragma once

#include "io/base.hpp"

namespace orvanth::io::lottie {

/// A web page that plays a composition with the lottie-web player.
class LottieHtmlFormat : public ImportExport
{
    Q_OBJECT

public:
    QString name() const override { return tr("Lottie HTML Preview"); }
    QString slug() const override { return QStringLiteral("lottie_html"); }
    QStringList extensions() const override { return {QStringLiteral("html"), QStringLiteral("htm")}; }
    bool can_open() const override { return false; }
    bool can_save() const override { return true; }

    /// Scheme and host of the script host serving the player (no trailing slash).
    static QString player_base_url();
    static void set_player_base_url(const QString& url);
    /// Full address of the player script.
    static QString player_url();

    /**
     * The page head: an animation box of the composition's size, titled with its name and
     * @p format's name (both escaped), with @p extra_head (markup) at its end.
     */
    static QByteArray html_head(ImportExport* format, model::Composition* composition, const QString& extra_head);

protected:
    bool on_save(QIODevice& device, const QString& filename, model::Composition* composition,
                 const QVariantMap& options) override;
};

} // namespace orvanth::io::lottie
