/*
 * Owns one potrace parameter block per object and exposes two of its fields. A copy allocates its
 * own block and then takes over the values, so each destructor frees a different one.
 */
#include "utils/trace/trace_options.hpp"

#include <potracelib.h>

namespace orvanth::utils::trace {

namespace {
// potrace's corner threshold for a smoothness of 1.
constexpr double alphamax_per_smoothness = 1.3334;
} // namespace

TraceOptions::TraceOptions()
    : params_(potrace_param_default())
{}

TraceOptions::TraceOptions(const TraceOptions& other)
    : params_(potrace_param_default())
{
    *params_ = *other.params_;
}

TraceOptions& TraceOptions::operator=(const TraceOptions& other)
{
    *params_ = *other.params_;
    return *this;
}

TraceOptions::~TraceOptions()
{
    potrace_param_free(params_);
}

int TraceOptions::min_area() const
{
    return params_->turdsize;
}

void TraceOptions::set_min_area(int min_area)
{
    params_->turdsize = min_area;
}

double TraceOptions::smoothness() const
{
    return params_->alphamax / alphamax_per_smoothness;
}

void TraceOptions::set_smoothness(double smoothness)
{
    // Scaled so that smoothness() gives the same value back: 0.5 is stored as 0.6667.
    params_->alphamax = smoothness * alphamax_per_smoothness;
}

} // namespace orvanth::utils::trace
