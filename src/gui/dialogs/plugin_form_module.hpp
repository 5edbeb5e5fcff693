#pragma once

#include <QString>

#include "gui/form_loader/form_loader.hpp"

namespace orvanth::gui {

/// The form module's entry, opened on the first call; null with @p error set when it cannot be opened.
form_loader::LoadForm plugin_form_loader(QString& error);

} // namespace orvanth::gui
