#pragma once

#include "io/base.hpp"

namespace orvanth::plugin {

class IoService;

/// The format of a plugin's format service: everything it tells comes from the service,
/// and its reading and writing run the service's scripts.
class IoFormat : public io::ImportExport
{
    Q_OBJECT

public:
    explicit IoFormat(IoService* service);

    QString name() const override;
    QString slug() const override;
    QStringList extensions() const override;
    std::unique_ptr<app::settings::SettingsGroup> open_settings() const override;
    std::unique_ptr<app::settings::SettingsGroup> save_settings(model::Composition* composition) const override;
    bool can_open() const override;
    bool can_save() const override;
    bool auto_open() const override;

protected:
    bool on_open(QIODevice& file, const QString& filename, model::Document* document,
                 const QVariantMap& settings) override;
    bool on_save(QIODevice& file, const QString& filename, model::Composition* composition,
                 const QVariantMap& settings) override;

private:
    IoService* service;
};

} // namespace orvanth::plugin

Q_DECLARE_METATYPE(orvanth::plugin::IoFormat*)
