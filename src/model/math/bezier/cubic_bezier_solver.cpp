#include "model/math/bezier/cubic_bezier_solver.hpp"

namespace orvanth::math::bezier {

// The only instance the program uses, compiled once here.
template class CubicBezierSolver<QPointF>;

} // namespace orvanth::math::bezier
