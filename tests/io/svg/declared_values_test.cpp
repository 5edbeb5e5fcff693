// A paint is kept as declared exactly when it reads as a colour (or a keyword or a reference).

#include <gtest/gtest.h>

#include "io/svg/detail/declared_values.hpp"
#include "io/svg/parse_color.hpp"

namespace {

using orvanth::io::svg::parse_css_color;
using orvanth::io::svg::detail::valid_declaration;

TEST(DeclaredPaint, HexColoursAreKeptWhenTheyReadAsColours)
{
    for ( const char* text : {"#abc", "#AbCd", "#a1b2c3", "#a1b2c3d4", "#0f0f0f", "#ab", "#abcde", "#a1b2c3d",
                              "#a1b2c3d4e", "#ggg", "#12345g", "# abc", " #abc", "#abc ", "#", "#abc\u00e9",
                              "#\uff10\uff10\uff10"} )
    {
        const QString value = QString::fromUtf8(text);
        EXPECT_EQ(valid_declaration(QStringLiteral("fill"), value), parse_css_color(value).isValid()) << text;
        EXPECT_EQ(valid_declaration(QStringLiteral("stroke"), value), parse_css_color(value).isValid()) << text;
    }
}

} // namespace
