/*
 * Keeps one nested draw count per thread, together with how many paintings are open there.
 */
#include "model/assets/nested_draws.hpp"

namespace orvanth::model {

namespace {

struct ThreadPainting
{
    NestedDraws draws;
    int open = 0;
};

thread_local ThreadPainting painting;

} // namespace

NestedDraws::Painting::Painting()
{
    // Only the step from 0 to 1 resets the count.
    if ( painting.open++ == 0 )
        painting.draws = NestedDraws();
}

NestedDraws::Painting::~Painting()
{
    painting.open--;
}

NestedDraws& NestedDraws::Painting::draws() const
{
    return painting.draws;
}

} // namespace orvanth::model
