#pragma once

#include <QDialog>
#include <QDir>
#include <QIcon>
#include <QVariant>

class QIODevice;

namespace orvanth::gui {

/**
 * A dialog built from a form file of a plugin's folder, whose widgets a script reads
 * and writes by object name.
 */
class PluginUiDialog : public QDialog
{
    Q_OBJECT

public:
    /**
     * @p form is an open form file; relative paths inside it resolve in @p folder; the
     * plugin's @p name and @p icon stand in for a form without title or icon.
     */
    PluginUiDialog(QIODevice& form, const QDir& folder, const QString& name, const QIcon& icon, QWidget* parent);

    Q_INVOKABLE QVariant get_value(const QString& widget, const QString& property);
    Q_INVOKABLE bool set_value(const QString& widget, const QString& property, const QVariant& value);
};

} // namespace orvanth::gui
