#pragma once

#include <QString>

#include <optional>

namespace orvanth::utils::tar {

/// The path of an archive entry as a relative path with '/' separators, or nothing when
/// it could leave the folder it is extracted to: absolute paths (either separator),
/// drive letters and ".." components are refused on every platform, since archives
/// come from anywhere and the editor runs on Windows too. A path made of "." parts only
/// gives an empty path: the folder itself.
std::optional<QString> safe_relative_path(const QString& entry_path);

} // namespace orvanth::utils::tar
