#pragma once

#include <map>
#include <memory>

#include <QDialog>
#include <QDir>
#include <QIcon>
#include <QUiLoader>
#include <QVariant>

class QIODevice;

namespace orvanth::gui {

/// A form loader that also makes the colour widgets plugin forms may name.
class ColoredUiLoader : public QUiLoader
{
public:
    using QUiLoader::QUiLoader;

    /// Makes one widget class.
    class CtorBase
    {
    public:
        virtual ~CtorBase() = default;
        virtual QWidget* create(QWidget* parent) const = 0;
    };

    template<class T>
    class Ctor : public CtorBase
    {
    public:
        QWidget* create(QWidget* parent) const override { return new T(parent); }
    };

    /// The makers by meta-object class name, built on first use.
    static const std::map<QString, std::unique_ptr<CtorBase>>& ctors();

    QWidget* createWidget(const QString& class_name, QWidget* parent = nullptr, const QString& name = {}) override;
};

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
