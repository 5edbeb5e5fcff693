#pragma once

#include <QSettings>
#include <QTemporaryDir>

namespace orvanth::test {

/// One section of a scratch INI file, read and written the way the settings store hands it to a group.
class IniSection
{
public:
    explicit IniSection(QString section) : section(std::move(section)) {}

    void write(const QVariantMap& values) const
    {
        QSettings settings(path(), QSettings::IniFormat);
        settings.beginGroup(section);
        for ( auto it = values.begin(); it != values.end(); ++it )
            settings.setValue(it.key(), it.value());
    }

    /// Every key as the file holds it, in its text form.
    QVariantMap read() const
    {
        QSettings settings(path(), QSettings::IniFormat);
        settings.beginGroup(section);
        QVariantMap values;
        const auto keys = settings.allKeys();
        for ( const auto& key : keys )
            values[key] = settings.value(key).toString();
        return values;
    }

    template<class Group>
    void load(Group& group) const
    {
        QSettings settings(path(), QSettings::IniFormat);
        settings.beginGroup(section);
        group.load(settings);
    }

    template<class Group>
    void save(Group& group) const
    {
        QSettings settings(path(), QSettings::IniFormat);
        settings.beginGroup(section);
        group.save(settings);
    }

private:
    QString path() const { return dir.filePath(QStringLiteral("settings.ini")); }

    QTemporaryDir dir;
    QString section;
};

} // namespace orvanth::test
