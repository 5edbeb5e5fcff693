#pragma once

#include <optional>

#include <QString>

#include "model/shapes/group.hpp"

namespace orvanth::io::svg::detail {

/// The blend mode a CSS "mix-blend-mode" value names; none for values we do not know.
std::optional<model::Group::BlendMode> blend_mode_from_css(const QString& value);

/// The CSS "mix-blend-mode" value of @p mode.
QString blend_mode_css(model::Group::BlendMode mode);

} // namespace orvanth::io::svg::detail
