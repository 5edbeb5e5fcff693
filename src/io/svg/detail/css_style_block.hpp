#pragma once

#include <QMap>
#include <QString>

#include "io/svg/detail/css_selector.hpp"

namespace orvanth::io::svg::detail {

/// One selector of a CSS rule with the rule's declarations.
struct CssStyleBlock
{
    CssSelector selector;
    /// Property name (as written) to value (trimmed, quotes kept).
    QMap<QString, QString> style;
};

} // namespace orvanth::io::svg::detail
