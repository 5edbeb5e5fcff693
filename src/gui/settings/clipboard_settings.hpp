#pragma once

#include <vector>

#include <QIcon>

#include "app/settings/custom_settings_group_base.hpp"

namespace orvanth::gui::settings {

/// Which clipboard serialisers copy and paste use, in the order they are tried.
class ClipboardSettings : public app::settings::CustomSettingsGroupBase
{
public:
    struct MimeSettings
    {
        /// Registry slug of the serialiser; also its settings key.
        QString slug;
        bool enabled = false;
        QIcon icon;

        /// The serialiser's display name.
        QString name() const;
        /// Whether the serialiser is registered in this build; copy and paste skip it otherwise.
        bool available() const;
        /// Copy and paste use it.
        bool in_use() const;
    };

    /// The native form: always in use, never stored.
    static constexpr const char* native_slug = "orvanth";

    ~ClipboardSettings() override;

    /// Every entry in the order copy writes and paste tries them.
    static const std::vector<MimeSettings>& mime_types();

    QString slug() const override;
    QString label() const override;
    QIcon icon() const override;
    void load(QSettings& settings) override;
    void save(QSettings& settings) override;
    QWidget* make_widget(QWidget* parent) override;
};

} // namespace orvanth::gui::settings
