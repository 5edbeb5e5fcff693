#pragma once

#include <QSettings>
#include <QTemporaryDir>

namespace orvanth::test {

/// A scratch INI file opened inside one section, the way the settings store hands it to a group.
class IniFile
{
public:
    QString path() const
    {
        return dir.filePath(QStringLiteral("settings.ini"));
    }

    /// Writes raw keys of a section before a group reads them.
    void write(const QString& section, const QVariantMap& values) const
    {
        QSettings settings(path(), QSettings::IniFormat);
        settings.beginGroup(section);
        for ( auto it = values.begin(); it != values.end(); ++it )
            settings.setValue(it.key(), it.value());
    }

    /// Every key of a section as stored, after the group wrote it.
    QVariantMap read(const QString& section) const
    {
        QSettings settings(path(), QSettings::IniFormat);
        settings.beginGroup(section);
        QVariantMap values;
        const auto keys = settings.allKeys();
        for ( const auto& key : keys )
            values[key] = settings.value(key);
        return values;
    }

    template<class Group>
    void load(Group& group) const
    {
        QSettings settings(path(), QSettings::IniFormat);
        settings.beginGroup(group.slug());
        group.load(settings);
    }

    template<class Group>
    void save(Group& group) const
    {
        QSettings settings(path(), QSettings::IniFormat);
        settings.beginGroup(group.slug());
        group.save(settings);
    }

private:
    QTemporaryDir dir;
};

} // namespace orvanth::test
