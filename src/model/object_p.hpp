#pragma once

#include <vector>

#include <QString>

#include "model/object.hpp"
#include "model/property/property_layout.hpp"
#include "model/property/tagged_pointer.hpp"

namespace orvanth::model {

class Object::Private
{
public:
    Private() = default;
    Private(const Private&) = delete;
    Private& operator=(const Private&) = delete;
    ~Private() { delete own_offsets(); }

    /// The property named @p name among @p properties; the last one added wins. Objects hold
    /// a few dozen properties at most: a scan is as quick as a hash table, and a table per
    /// object was over a quarter of the memory of a large imported drawing.
    static BaseProperty* find(const PropertyList& properties, const QString& name);
    const std::vector<std::ptrdiff_t>& offsets() const
    {
        const std::vector<std::ptrdiff_t>* own = own_offsets();
        return own ? *own : where.first()->offsets();
    }

    /// Adds the property at @p offset from the object.
    void add_offset(std::ptrdiff_t offset)
    {
        std::vector<std::ptrdiff_t>* own = own_offsets();
        if ( !own )
        {
            if ( const detail::PropertyLayout* next = where.first()->followed_by(offset) )
            {
                where.set(next);
                return;
            }
            own = new std::vector<std::ptrdiff_t>(where.first()->offsets());
            where.set(own);
        }
        own->push_back(offset);
    }

    Document* document = nullptr;
    FrameTime current_time = 0;

private:
    std::vector<std::ptrdiff_t>* own_offsets() const { return where.second(); }

    /**
     * The layout shared with every object of the same class, or offsets of the object's own
     * once it has properties that are not its members (see PropertyLayout). One word, so
     * that the part every object has fits the allocator's smallest size.
     */
    detail::EitherPointer<const detail::PropertyLayout, std::vector<std::ptrdiff_t>> where{
        detail::PropertyLayout::empty()};
};

} // namespace orvanth::model
