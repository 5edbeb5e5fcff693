#pragma once

#include <deque>
#include <unordered_map>

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include "app/settings/custom_settings_group_base.hpp"

class QMenu;

namespace app::settings {

/// One action whose shortcut the user may change.
struct ShortcutAction
{
    QIcon icon;
    QString label;
    QKeySequence shortcut;
    QKeySequence default_shortcut;
    /// The shortcut comes from the settings file or from the user and is saved.
    bool overridden = false;
    /// Empty for an entry only read from the settings file.
    QPointer<QAction> action;
    /// Key of the entry in the registry; kept here so entries without a live action can be removed.
    QString name;
    /// Keeps label and icon in step with the action; dropped when the entry is removed.
    QMetaObject::Connection follower;
};

/// The actions of one menu, in menu order.
struct ShortcutGroup
{
    QString label;
    std::vector<ShortcutAction*> actions;
};

/// Registry of the actions with changeable shortcuts, and the settings group keeping the user's changes.
class ShortcutSettings : public QObject, public CustomSettingsGroupBase
{
    Q_OBJECT

public:
    /// Groups never move once added: pages and menu followers keep their addresses.
    using GroupList = std::deque<ShortcutGroup>;
    /// Entries keep their addresses until removed, whatever is added meanwhile.
    using ActionMap = std::unordered_map<QString, ShortcutAction>;

    ShortcutSettings();
    ~ShortcutSettings() override;

    QString slug() const override;
    QString label() const override;
    QIcon icon() const override;
    void load(QSettings& settings) override;
    void save(QSettings& settings) override;
    QWidget* make_widget(QWidget* parent) override;

    void add_menu(QMenu* menu, const QString& prefix);
    ShortcutGroup* add_group(const QString& label);
    ShortcutAction* add_action(QAction* action, const QString& prefix);
    /// The entry of that name, made empty when absent.
    ShortcutAction* action(const QString& name);
    const GroupList& get_groups() const;
    const ActionMap& get_actions() const;
    /// The current shortcut of that name, empty for a name never seen.
    QKeySequence get_shortcut(const QString& name) const;
    ShortcutGroup* find_group(const QString& label);
    void remove_action(ShortcutAction* entry);

Q_SIGNALS:
    void begin_actions_change();
    void end_actions_change();

private:
    GroupList groups;
    ActionMap actions;
};

} // namespace app::settings
