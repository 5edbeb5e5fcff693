#pragma once

namespace orvanth::gui::settings {

/// Names every clipboard serialiser of the format registry for the clipboard
/// settings; run once the built-in formats are registered.
void name_registered_serializers();

} // namespace orvanth::gui::settings
