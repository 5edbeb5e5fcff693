#pragma once

/*
 * Designer forms are read by Qt's UiTools, which brings the OpenGL widget libraries with
 * it: a module of the program's own (gui/program_module.hpp), opened when a plugin first
 * shows a form.
 */

#include <functional>

#include <QString>

class QDir;
class QIODevice;
class QWidget;

namespace orvanth::gui::form_loader {

/// Makes a widget of a class the form names, or gives null for the loader's own classes.
using WidgetMaker = std::function<QWidget*(const QString& class_name, QWidget* parent, const QString& name)>;

/**
 * The module's entry: the widget of @p form, whose relative paths resolve in @p folder;
 * null with @p error set when it could not be read.
 */
using LoadForm = QWidget* (*)(QIODevice& form, const QDir& folder, const WidgetMaker& maker, QString& error);

/// The name of the module's LoadForm.
constexpr const char* load_form_symbol = "orvanth_load_form";

} // namespace orvanth::gui::form_loader
