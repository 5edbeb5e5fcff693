#pragma once

#include "io/lottie/lottie_format.hpp"

namespace orvanth::io::lottie {

/// Telegram animated stickers: gzip-compressed compact Lottie, checked against the sticker limits on save.
class TgsFormat : public LottieFormat
{
    Q_OBJECT

public:
    QString name() const override { return tr("Telegram Animated Sticker"); }
    QString slug() const override { return QStringLiteral("tgs"); }
    QStringList extensions() const override { return {QStringLiteral("tgs")}; }
    std::unique_ptr<app::settings::SettingsGroup> save_settings(model::Composition*) const override { return {}; }
    bool can_open() const override { return true; }
    bool can_save() const override { return true; }

    /// Reports through this format what keeps @p composition from being a valid sticker.
    void validate(model::Document* document, model::Composition* composition);

protected:
    bool on_open(QIODevice& device, const QString& filename, model::Document* document,
                 const QVariantMap& options) override;
    bool on_save(QIODevice& device, const QString& filename, model::Composition* composition,
                 const QVariantMap& options) override;
};

/// Reports through @p format what keeps @p composition from being a valid Discord sticker.
void validate_discord(model::Document* document, model::Composition* composition, LottieFormat* format);

} // namespace orvanth::io::lottie
