#pragma once

#include <QIcon>
#include <QString>

namespace orvanth::gui::style {

/// The icon in the data file @p name; empty when the program has no such file.
QIcon data_icon(const QString& name);

} // namespace orvanth::gui::style
