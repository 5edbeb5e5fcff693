/*
 * Implements lookup by match name in the property tree and the size measure of property values. A
 * failed lookup ends in one shared empty node whose own lookups fail the same way, so chained
 * subscripts never meet a null pointer.
 */
#include "io/aep/property.hpp"

#include <cmath>

namespace orvanth::io::aep {

const PropertyPair* PropertyBase::get_pair(const QString&) const
{
    return nullptr;
}

const PropertyBase& PropertyBase::null_property()
{
    static const PropertyBase empty;
    return empty;
}

const PropertyBase& PropertyBase::operator[](const QString& match_name) const
{
    const PropertyPair* pair = get_pair(match_name);
    if ( !pair || !pair->value )
        return null_property();
    return *pair->value;
}

const PropertyPair* PropertyGroup::get_pair(const QString& match_name) const
{
    // Linear search in stored order, so the first of several equal names wins.
    for ( const auto& pair : properties )
        if ( pair.match_name == match_name )
            return &pair;
    return nullptr;
}

double PropertyValue::magnitude() const
{
    switch ( type() )
    {
        case Point:
        {
            const QPointF& p = std::get<QPointF>(value);
            return std::sqrt(p.x() * p.x() + p.y() * p.y());
        }
        case Vector3D:
            return std::get<QVector3D>(value).length();
        case Color:
        {
            const QColor& c = std::get<QColor>(value);
            // Channels are integers from 0 to 255, so the sum is at most 4 * 65025 = 260100 and
            // fits an int.
            return std::sqrt(double(c.red() * c.red() + c.green() * c.green() + c.blue() * c.blue() + c.alpha() * c.alpha()));
        }
        case Number:
            return std::get<double>(value);
        default:
            return 0;
    }
}

} // namespace orvanth::io::aep
