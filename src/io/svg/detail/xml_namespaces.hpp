#pragma once

#include <QString>

#include <map>

namespace orvanth::io::svg::detail {

/// Namespace of each prefix the SVG family uses, for the reader and the writer alike.
extern const std::map<QString, QString> xmlns;

} // namespace orvanth::io::svg::detail
