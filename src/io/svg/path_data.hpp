#pragma once

#include <utility>

#include <QString>

#include "model/math/bezier/multi_bezier.hpp"

namespace orvanth::io::svg {

/// SVG path data ("d") of @p shapes and the matching Sodipodi node types ("sodipodi:nodetypes").
std::pair<QString, QString> path_data(const math::bezier::MultiBezier& shapes);

} // namespace orvanth::io::svg
