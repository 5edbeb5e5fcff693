#pragma once

#include <memory>

#include <QByteArray>
#include <QIODevice>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include "app/log/log_line.hpp"
#include "app/settings/settings_group.hpp"

namespace orvanth::model {
class Composition;
class Document;
} // namespace orvanth::model

namespace orvanth::io {

/// Base of every file format: what it is called, which files it handles, the
/// options it takes, and the reading of a device into a document or the writing
/// of a composition to a device.
///
/// Instances have no QObject parent: the registry owns them.
class ImportExport : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QString name READ name)
    Q_PROPERTY(QString slug READ slug)
    Q_PROPERTY(QStringList extensions READ extensions)
    Q_PROPERTY(bool can_open READ can_open)
    Q_PROPERTY(bool can_save READ can_save)

public:
    enum Direction
    {
        Import = 0,
        Export = 1,
    };
    Q_ENUM(Direction)

    ImportExport() = default;
    ~ImportExport() override = default;

    virtual QString name() const = 0;
    virtual QString slug() const = 0;
    /// Without the dot; the first one is the preferred.
    virtual QStringList extensions() const = 0;
    /// Option declarations for opening; null when the format takes none.
    virtual std::unique_ptr<app::settings::SettingsGroup> open_settings() const { return {}; }
    /// Option declarations for saving `composition`; null when the format takes none.
    virtual std::unique_ptr<app::settings::SettingsGroup> save_settings(model::Composition* /*composition*/) const
    {
        return {};
    }
    virtual bool can_open() const = 0;
    virtual bool can_save() const = 0;
    virtual int priority() const { return 0; }
    /// Whether the open and save wrappers open a device that is not open yet.
    virtual bool auto_open() const { return true; }

    Q_INVOKABLE bool can_handle(::orvanth::io::ImportExport::Direction direction) const;
    /// Case-sensitive.
    Q_INVOKABLE virtual bool can_handle_extension(const QString& extension,
                                                  ::orvanth::io::ImportExport::Direction direction) const;
    /// Looks the name up by its complete suffix ("tar.gz" for "a.tar.gz"), then,
    /// when that is not handled, by its last suffix, so "anim.v2.json" is still JSON.
    Q_INVOKABLE bool can_handle_filename(const QString& filename,
                                         ::orvanth::io::ImportExport::Direction direction) const;
    /// "Name (*.ext1 *.ext2)"; empty when there are no extensions.
    Q_INVOKABLE QString name_filter() const;

    /// Opens the device read-only when needed and allowed, then reads it.
    /// Returns false, emitting nothing, when the device cannot be opened.
    bool open(QIODevice& device, const QString& filename, model::Document* document,
              const QVariantMap& options);
    /// Opens the device write-only when needed and allowed, then writes it.
    /// A write the device refused counts as a failure even when the format ignored it.
    bool save(QIODevice& device, const QString& filename, model::Composition* composition,
              const QVariantMap& options);
    /// Saves the document's first composition; false, emitting nothing, when it has none.
    bool save(QIODevice& device, const QString& filename, model::Document* document,
              const QVariantMap& options);

    /// The saved bytes, with the options completed from the save settings' defaults;
    /// empty on failure.
    Q_INVOKABLE QByteArray save(::orvanth::model::Composition* comp, const QVariantMap& setting_values = {},
                                const QString& filename = QStringLiteral("data"));
    /// Reads the bytes, with the options completed from the open settings' defaults.
    Q_INVOKABLE bool load(::orvanth::model::Document* document, const QByteArray& data,
                          const QVariantMap& setting_values = {},
                          const QString& filename = QStringLiteral("data"));

    /// Each setting's value in `options`, or its default; other entries of `options` are kept.
    static QVariantMap completed_options(const app::settings::SettingsGroup* settings,
                                         const QVariantMap& options);

public Q_SLOTS:
    void warning(const QString& message) { Q_EMIT this->message(message, app::log::Warning); }
    void information(const QString& message) { Q_EMIT this->message(message, app::log::Info); }
    void error(const QString& message) { Q_EMIT this->message(message, app::log::Error); }

Q_SIGNALS:
    void message(const QString& message, app::log::Severity severity);
    void progress_max_changed(int max);
    void progress(int value);
    void completed(bool success);

protected:
    virtual bool on_open(QIODevice& /*device*/, const QString& /*filename*/, model::Document* /*document*/,
                         const QVariantMap& /*options*/)
    {
        return false;
    }
    virtual bool on_save(QIODevice& /*device*/, const QString& /*filename*/, model::Composition* /*composition*/,
                         const QVariantMap& /*options*/)
    {
        return false;
    }

private:
    bool run_save(QIODevice& device, const QString& filename, model::Composition* composition,
                  const QVariantMap& options);
};

} // namespace orvanth::io
