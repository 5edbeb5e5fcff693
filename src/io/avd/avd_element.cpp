/*
 * Edits an element's attributes and children in place. A name occurs once in the list, because
 * set_attribute looks for it before adding, and a replaced value keeps its position.
 */
#include "io/avd/avd_element.hpp"

#include <algorithm>

namespace orvanth::io::avd {

void Element::set_attribute(const QString& name, const QString& value)
{
    // An element has a handful of attributes: looking through them beats a map's nodes.
    auto it = std::find_if(attributes_.begin(), attributes_.end(), [&name](const Attribute& a) { return a.first == name; });
    if ( it != attributes_.end() )
        it->second = value;
    else
        attributes_.emplace_back(name, value);
}

void Element::remove_attribute(const QString& name)
{
    attributes_.erase(std::remove_if(attributes_.begin(), attributes_.end(),
                                     [&name](const Attribute& a) { return a.first == name; }),
                      attributes_.end());
}

Element& Element::append(QString tag)
{
    // The list holds pointers, so when it grows the elements themselves do not move.
    children_.push_back(std::make_unique<Element>(std::move(tag)));
    return *children_.back();
}

void Element::prepend(std::unique_ptr<Element> child)
{
    children_.insert(children_.begin(), std::move(child));
}

} // namespace orvanth::io::avd
