/*
 * Supplies a configurable ImportExport whose answers come from constructor arguments and public
 * fields, so a test can shape a format without a real file type. The wrappers of the base class
 * reach the protected hooks, and both hooks store what they received before they answer with the
 * preset result. The record holds only the latest call.
 */
#pragma once

// Small formats for the registry and wrapper tests: fixed texts, and a record
// of what the wrappers handed them.

#include <QIODevice>
#include <QStringList>

#include "io/base.hpp"

namespace orvanth::test {

class FakeFormat : public io::ImportExport
{
public:
    FakeFormat(QString slug, QStringList extensions, bool can_open = true, bool can_save = true,
               int priority = 0, QString name = {})
        : slug_(std::move(slug)), extensions_(std::move(extensions)), name_(std::move(name)),
          can_open_(can_open), can_save_(can_save), priority_(priority)
    {}

    // Falls back to the slug, so tests that do not care about the display name can omit it.
    QString name() const override { return name_.isEmpty() ? slug_ : name_; }
    QString slug() const override { return slug_; }
    QStringList extensions() const override { return extensions_; }
    bool can_open() const override { return can_open_; }
    bool can_save() const override { return can_save_; }
    int priority() const override { return priority_; }
    bool auto_open() const override { return auto_open_; }

    std::unique_ptr<app::settings::SettingsGroup> save_settings(model::Composition*) const override
    {
        // These defaults, 80 and "untitled", are what tests expect for options the caller left
        // out.
        return std::make_unique<app::settings::SettingsGroup>(std::vector<app::settings::Setting>{
            {"quality", "Quality", "", 80, 0, 100},
            {"name", "Name", "", "untitled"},
        });
    }

    // The public fields are read during the call, so set them before calling a wrapper.
    bool auto_open_ = true;
    QByteArray payload = "payload";
    bool result = true;
    QVariantMap last_options;
    bool device_was_open = false;
    QIODevice::OpenMode mode_seen = QIODevice::NotOpen;

protected:
    bool on_open(QIODevice& device, const QString&, model::Document*, const QVariantMap& options) override
    {
        // Recorded first, so a call that is set to fail leaves its trace too.
        record(device, options);
        return result;
    }

    bool on_save(QIODevice& device, const QString&, model::Composition*, const QVariantMap& options) override
    {
        record(device, options);
        // With auto_open_ off the device may arrive closed, and QIODevice refuses writes then.
        if ( device.isOpen() )
            device.write(payload); // unchecked on purpose, like many writers
        return result;
    }

private:
    void record(QIODevice& device, const QVariantMap& options)
    {
        last_options = options;
        device_was_open = device.isOpen();
        mode_seen = device.openMode();
    }

    QString slug_;
    QStringList extensions_;
    QString name_;
    bool can_open_;
    bool can_save_;
    int priority_;
};

} // namespace orvanth::test
