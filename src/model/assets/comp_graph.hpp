#pragma once

namespace orvanth::model {

/// Which composition contains which precomposition layers.
class CompGraph
{
public:
    CompGraph() = default;
    CompGraph(const CompGraph&) = delete;
    CompGraph& operator=(const CompGraph&) = delete;
};

} // namespace orvanth::model
