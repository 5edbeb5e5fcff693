#pragma once

struct potrace_param_s;

namespace orvanth::utils::trace {

/// The potrace parameters a user can change; starts with potrace's defaults.
class TraceOptions
{
public:
    TraceOptions();
    TraceOptions(const TraceOptions& other);
    TraceOptions& operator=(const TraceOptions& other);
    ~TraceOptions();

    /// Area in pixels below which specks are dropped.
    int min_area() const;
    void set_min_area(int min_area);

    /// How round corners come out; potrace's corner threshold over its default scale.
    double smoothness() const;
    void set_smoothness(double smoothness);

    const potrace_param_s* params() const { return params_; }

private:
    potrace_param_s* params_;
};

} // namespace orvanth::utils::trace
