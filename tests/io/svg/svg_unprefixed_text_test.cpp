// A text with no prefixed name is read without resolving namespaces: it must give the
// drawing the same text gives once a prefix is declared, and an undeclared prefix must
// still be an error.

#include <gtest/gtest.h>

#include <QImage>

#include "svg_import_support.hpp"

namespace {

using orvanth::test::import_svg;

QByteArray drawing(const char* body, const char* more_root_attributes = "")
{
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\"") +
           more_root_attributes + ">" + body + "</svg>";
}

QImage rendered(const QByteArray& text)
{
    auto svg = import_svg(text);
    EXPECT_TRUE(svg->ok) << svg->errors.join('\n').toStdString();
    if ( !svg->ok )
        return {};
    return svg->composition()->render_image(0, QSize(100, 100));
}

struct BodyCase
{
    friend void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    const char* body;
};

std::string body_case_name(const ::testing::TestParamInfo<BodyCase>& info)
{
    return info.param.name;
}

/// The bodies paint the middle green.
class UnprefixedText : public ::testing::TestWithParam<BodyCase> {};

TEST_P(UnprefixedText, DrawsAsWithADeclaredPrefix)
{
    const QImage plain = rendered(drawing(GetParam().body));
    const QImage declared = rendered(drawing(GetParam().body, " xmlns:x=\"urn:x\""));
    ASSERT_FALSE(plain.isNull());
    EXPECT_EQ(plain.pixelColor(50, 50), QColor(0, 128, 0)) << plain.pixelColor(50, 50).name(QColor::HexArgb).toStdString();
    EXPECT_EQ(plain, declared);
}

INSTANTIATE_TEST_SUITE_P(Bodies, UnprefixedText, ::testing::Values(
    BodyCase{"PlainHref", "<defs><rect id=\"r\" width=\"100\" height=\"100\" fill=\"green\"/></defs>"
             "<use href=\"#r\"/>"},
    BodyCase{"GradientTakingStopsByHref",
             "<linearGradient id=\"a\"><stop offset=\"0\" stop-color=\"green\"/></linearGradient>"
             "<linearGradient id=\"b\" href=\"#a\"/><rect width=\"100\" height=\"100\" fill=\"url(#b)\"/>"},
    BodyCase{"TypeSelector", "<style>rect { fill: green }</style><rect width=\"100\" height=\"100\" fill=\"red\"/>"},
    // Colons in values and text are no prefixes.
    BodyCase{"ColonsOutsideNames", "<title>a:b</title><rect width=\"100\" height=\"100\" style=\"fill: green\"/>"}
), body_case_name);

class UndeclaredPrefix : public ::testing::TestWithParam<BodyCase> {};

TEST_P(UndeclaredPrefix, IsAnError)
{
    auto svg = import_svg(drawing(GetParam().body));
    EXPECT_FALSE(svg->ok);
}

INSTANTIATE_TEST_SUITE_P(Names, UndeclaredPrefix, ::testing::Values(
    BodyCase{"OnAnAttribute", "<rect width=\"100\" height=\"100\" x:fill=\"green\"/>"},
    BodyCase{"OnAnElement", "<x:rect width=\"100\" height=\"100\"/>"}
), body_case_name);

} // namespace
