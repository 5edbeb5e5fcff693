#include "model/property/property_layout.hpp"

#include <functional>
#include <memory>

#include "model/property/lasting_set.hpp"

namespace orvanth::model::detail {

namespace {

/// More layouts after one than the classes of the model could give: past it, the
/// properties are not members of their object.
constexpr std::size_t most_next = 256;

} // namespace

const PropertyLayout* PropertyLayout::empty()
{
    static const PropertyLayout* root = new PropertyLayout();
    return root;
}

const PropertyLayout* PropertyLayout::followed_by(std::ptrdiff_t offset) const
{
    static auto* steps = new LastingSet<PropertyLayout>();
    const std::size_t key = std::hash<const void*>()(this) * 31 + std::hash<std::ptrdiff_t>()(offset);
    return steps->find(
        key,
        [this, offset](const PropertyLayout& next) { return next.before_ == this && next.offsets_.back() == offset; },
        [this, offset]() -> std::unique_ptr<PropertyLayout> {
            if ( followers_ >= most_next )
                return nullptr;
            ++followers_;
            std::unique_ptr<PropertyLayout> made(new PropertyLayout());
            made->before_ = this;
            made->offsets_.reserve(offsets_.size() + 1);
            made->offsets_.assign(offsets_.begin(), offsets_.end());
            made->offsets_.push_back(offset);
            return made;
        }
    );
}

} // namespace orvanth::model::detail
