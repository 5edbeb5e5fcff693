// Paint and opacity values that cannot be read: the declaration is dropped, as CSS drops it,
// and what the element inherits or starts with is drawn instead.

#include "render_probe.hpp"

using namespace orvanth;
using test::ProbeCase;

namespace {

// A square over the whole picture inside a group that paints green, so a dropped fill shows
// the inherited green.
#define GREEN_GROUP_SQUARE(attributes) \
    "<g fill=\"green\"><rect width=\"100\" height=\"100\" " attributes "/></g>"

const std::vector<test::Probe> shown = {{50, 50, true}};

class UnreadableValue : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(UnreadableValue, LeavesTheInheritedOrInitialValue)
{
    test::expect_probes(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Declarations, UnreadableValue, ::testing::Values(
    ProbeCase{"PaintWithAnIccColour", GREEN_GROUP_SQUARE("fill=\"red icc-color(acmecmyk, 0.11, 0.48, 0.83, 0)\""), shown},
    ProbeCase{"FallbackWithAnIccColour",
              "<linearGradient id=\"g\"><stop stop-color=\"red\"/></linearGradient>"
              GREEN_GROUP_SQUARE("fill=\"url(#g) red icc-color(acmecmyk, 0.11, 0.48, 0.83, 0)\""),
              shown},
    ProbeCase{"HexWithANonDigit", GREEN_GROUP_SQUARE("fill=\"#f0z\""), shown},
    ProbeCase{"UnknownColourName", GREEN_GROUP_SQUARE("fill=\"reddish\""), shown},
    // Each level of the cascade drops its own declaration: the attribute below still holds.
    ProbeCase{"StyleAttributeOverAValidAttribute",
              "<rect width=\"100\" height=\"100\" fill=\"green\" style=\"fill:#0g0\"/>", shown},
    ProbeCase{"StyleSheetOverAValidAttribute",
              "<style>rect{fill:rgb(0,x,0)}</style><rect width=\"100\" height=\"100\" fill=\"green\"/>", shown},
    ProbeCase{"OpacityWithAUnit", "<rect width=\"100\" height=\"100\" fill=\"green\" opacity=\"0.1mm\"/>", shown},
    ProbeCase{"FillOpacityWithAUnit", "<rect width=\"100\" height=\"100\" fill=\"green\" fill-opacity=\"1px\"/>", shown},
    ProbeCase{"StrokeOpacityWithAUnit",
              "<rect x=\"20\" y=\"20\" width=\"60\" height=\"60\" fill=\"none\" stroke=\"green\" stroke-width=\"20\" "
              "stroke-opacity=\"0.1mm\"/>",
              {{20, 50, true}, {50, 50, false}}}
), test::probe_case_name);

class PaintReference : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(PaintReference, PaintsWhatTheReferenceGives)
{
    test::expect_probes(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Targets, PaintReference, ::testing::Values(
    ProbeCase{"MissingStrokeServerWithoutFallbackPaintsNothing",
              "<rect x=\"20\" y=\"20\" width=\"60\" height=\"60\" fill=\"none\" stroke=\"url(#missing)\" stroke-width=\"20\"/>",
              {{20, 50, false}, {80, 50, false}}},
    ProbeCase{"MissingFillServerWithoutFallbackPaintsNothing",
              "<rect width=\"100\" height=\"100\" fill=\"url(#missing)\"/>", {{50, 50, false}}},
    ProbeCase{"MissingServerWithAFallbackColour",
              "<rect width=\"100\" height=\"100\" fill=\"url(#missing) green\"/>", shown}
), test::probe_case_name);

} // namespace

// However a presentation attribute is written, and whichever way the reader looks for it.
class PresentationAttribute : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(PresentationAttribute, IsReadAsWritten)
{
    test::expect_probes(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Spellings, PresentationAttribute, ::testing::Values(
    ProbeCase{"SpacesAroundTheEquals", "<rect width=\"100\" height=\"100\" fill = \"green\"/>", shown},
    ProbeCase{"LineBreaksAroundTheEquals", "<rect width=\"100\" height=\"100\" fill\n=\n'green'/>", shown},
    ProbeCase{"PrefixedNameIsNoPaint", GREEN_GROUP_SQUARE("xmlns:x=\"urn:x\" x:fill=\"red\""), shown},
    ProbeCase{"ValueFromACharacterReference", "<rect width=\"100\" height=\"100\" fill=\"&#103;reen\"/>", shown},
    // The text names many more presentation attributes than the square has attributes.
    ProbeCase{"ManyNamesInTheText",
              "<g fill=\"green\" stroke=\"none\" stroke-width=\"1\" opacity=\"1\" fill-opacity=\"1\" "
              "stroke-opacity=\"1\" stroke-linecap=\"butt\" stroke-linejoin=\"miter\" visibility=\"visible\" "
              "display=\"inline\"><rect width=\"100\" height=\"100\" stroke-dasharray=\"none\"/></g>",
              shown}
), test::probe_case_name);

// A default the document type declares is an attribute the text never spells out.
TEST(PresentationAttribute, DefaultFromTheDocumentTypeIsRead)
{
    auto svg = test::import_svg(
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE svg [<!ATTLIST rect fill CDATA \"green\">]>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
        "<rect width=\"100\" height=\"100\"/></svg>"
    );
    ASSERT_TRUE(svg->ok) << svg->errors.join('\n').toStdString();
    const QColor pixel = svg->composition()->render_image(0, QSize(100, 100)).pixelColor(50, 50);
    EXPECT_EQ(pixel, QColor(0, 128, 0)) << pixel.name(QColor::HexArgb).toStdString();
}
