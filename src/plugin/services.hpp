#pragma once

#include <vector>

#include <QIcon>
#include <QObject>
#include <QStringList>

#include "plugin/plugin.hpp"

class QAction;

namespace orvanth::plugin {

class IoFormat;

/// What a plugin adds while it is enabled.
class PluginService : public QObject
{
public:
    enum class ServiceType
    {
        Action = 0,
        Format = 1,
    };

    virtual ServiceType type() const = 0;
    virtual QString name() const = 0;
    virtual void enable() = 0;
    virtual void disable() = 0;
    virtual QIcon service_icon() const = 0;

    Plugin* plugin = nullptr;
};

/// A menu action that runs a script.
class ActionService : public PluginService
{
    Q_OBJECT

public:
    ServiceType type() const override { return ServiceType::Action; }
    QString name() const override { return label; }
    QIcon service_icon() const override;
    void enable() override;
    void disable() override;

    QString label;
    QString tooltip;
    QString icon;
    PluginScript script;

public Q_SLOTS:
    /// Asks for the script's settings, when it has any, and runs it.
    void trigger() const;

Q_SIGNALS:
    void disabled();
};

/// A file format whose import and export are scripts.
class IoService : public PluginService
{
public:
    ~IoService() override;

    ServiceType type() const override { return ServiceType::Format; }
    QString name() const override { return format_name; }
    QIcon service_icon() const override;
    void enable() override;
    void disable() override;

    QString slug;
    QString format_name;
    QStringList extensions;
    PluginScript open;
    PluginScript save;
    bool auto_open = true;
    /// The format registered for this service while it is enabled; owned by the format registry.
    IoFormat* format = nullptr;
};

/// The enabled plugin actions, in menu order: by plugin id, then by label.
class PluginActionRegistry : public QObject
{
    Q_OBJECT

public:
    static PluginActionRegistry& instance();

    const std::vector<ActionService*>& enabled() const { return enabled_; }
    void add_action(ActionService* action);
    void remove_action(ActionService* action);

    static bool compare(const ActionService* a, const ActionService* b);

    /// A menu entry for the action; it deletes itself when the action is disabled.
    static QAction* make_qaction(ActionService* action);
    /// The object name of the action's menu entries. It keys the user's shortcut for the
    /// action, so it must stay the same between runs.
    static QString action_name(const ActionService* action);

Q_SIGNALS:
    /// `sibling_before` is the action now after `action` in the menu, or null at the end.
    void action_added(orvanth::plugin::ActionService* action, orvanth::plugin::ActionService* sibling_before);
    void action_removed(orvanth::plugin::ActionService* action);

private:
    PluginActionRegistry() = default;
    std::vector<ActionService*>::iterator find(const ActionService* action);

    std::vector<ActionService*> enabled_;
};

} // namespace orvanth::plugin

Q_DECLARE_METATYPE(orvanth::plugin::ActionService*)
