#pragma once

#include <QString>

namespace orvanth::editor {

/// Points the embedded interpreter at the shipped Python when the user set none:
/// when "PYTHONHOME" is empty it becomes `python_home`, and `python_lib` joins
/// "PYTHONPATH" with the platform's list separator. Empty paths are never added,
/// since Python reads an empty entry as the current folder.
void setup_python_environment(const QString& python_home, const QString& python_lib);

} // namespace orvanth::editor
