#pragma once

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QStringList>

namespace app {

/// Base of the programs' application classes: data folders, the settings file,
/// the start-up hooks, and event delivery that survives standard exceptions.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    /// A fresh QSettings over "settings.ini" in the writable data folder.
    virtual QSettings qsettings() const;
    /// The first existing `name` among the data roots; empty when none has it.
    virtual QString data_file(const QString& name) const;

    /// Roots searched for data: the standard application-data locations,
    /// then share/<organisation>/<application> beside the executable and one level up.
    QList<QDir> data_roots() const;
    QStringList data_paths(const QString& name) const;
    QStringList data_paths_unchecked(const QString& name) const;
    QString writable_data_path(const QString& name) const;

    /// Runs the start-up hooks in order, then loads the settings.
    void initialize();

Q_SIGNALS:
    void icon_theme_changed(const QString& theme_name);

protected:
    virtual void on_initialize();
    virtual void on_initialize_translations();
    virtual void on_initialize_settings();
};

} // namespace app
