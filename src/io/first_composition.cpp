#include "io/first_composition.hpp"

#include <type_traits>

#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"

namespace orvanth::io {

namespace {

// The asset store gains its composition list with the compositions; until then a
// document holds none, and everything that needs one reports that plainly.
template<class AssetsT>
auto first_of(AssetsT* assets, int) -> decltype(assets->compositions->values[0], (model::Composition*)nullptr)
{
    return assets->compositions->values.empty() ? nullptr : assets->compositions->values[0];
}

template<class AssetsT>
model::Composition* first_of(AssetsT*, long)
{
    return nullptr;
}

} // namespace

model::Composition* first_composition(model::Document* document)
{
    if ( !document || !document->assets() )
        return nullptr;
    return first_of(document->assets(), 0);
}

} // namespace orvanth::io
