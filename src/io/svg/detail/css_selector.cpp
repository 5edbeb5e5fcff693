/*
 * Tests one simple selector against a DOM element: each part that is set must agree, and a
 * selector with no part matches any element.
 */
#include "io/svg/detail/css_selector.hpp"

namespace orvanth::io::svg::detail {

bool CssSelector::empty() const
{
    return tag.isEmpty() && id.isEmpty() && classes.isEmpty() && at_rule.isEmpty();
}

bool CssSelector::match(const QDomElement& element, const QSet<QString>& element_classes) const
{
    if ( !at_rule.isEmpty() )
        return false;

    if ( !tag.isEmpty() && tag != QLatin1String("*") )
    {
        // Without namespace processing a DOM element only has its qualified name.
        QString name = element.localName().isEmpty() ? element.tagName() : element.localName();
        if ( tag != name )
            return false;
    }

    if ( !id.isEmpty() && id != element.attribute(QStringLiteral("id")) )
        return false;

    // All classes must be present, in any order: ".a.b" matches an element with classes "b a c"
    // but not one with only "a".
    for ( const QString& name : classes )
        if ( !element_classes.contains(name) )
            return false;

    return true;
}

} // namespace orvanth::io::svg::detail
