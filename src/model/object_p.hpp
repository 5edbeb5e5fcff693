#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "model/object.hpp"
#include "model/property/property_layout.hpp"

namespace orvanth::model {

class Object::Private
{
public:
    /// The property named @p name among @p properties; the last one added wins. Objects hold
    /// a few dozen properties at most: a scan is as quick as a hash table, and a table per
    /// object was over a quarter of the memory of a large imported drawing.
    static BaseProperty* find(const PropertyList& properties, const QString& name);
    const std::vector<std::ptrdiff_t>& offsets() const { return own_offsets ? *own_offsets : layout->offsets(); }

    /// Shared with every object of the same class.
    const detail::PropertyLayout* layout = detail::PropertyLayout::empty();
    /// Only for properties that are not members of the object (see PropertyLayout).
    std::unique_ptr<std::vector<std::ptrdiff_t>> own_offsets;
    Document* document = nullptr;
    FrameTime current_time = 0;
};

} // namespace orvanth::model
