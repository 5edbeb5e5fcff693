// Filter effects are not drawn: an element with a usable filter shows unfiltered, one whose
// filter leaves nothing to show is not drawn.

#include "render_probe.hpp"

using namespace orvanth;
using test::ProbeCase;

namespace {

// The argument must be a string literal, since adjacent literals are joined at compile time. Cases
// put the filter definitions in front of the square.
#define SQUARE_WITH(attributes) "<rect width=\"100\" height=\"100\" fill=\"green\" " attributes "/>"

// One probe at the square's centre is enough: the filter decides about the whole element, so the
// point is either painted or empty.
const std::vector<test::Probe> shown = {{50, 50, true}};
const std::vector<test::Probe> hidden = {{50, 50, false}};

class FilteredElement : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(FilteredElement, IsDrawnOrHidden)
{
    test::expect_probes(GetParam());
}

// A filter without effects of its own may take them from the filter it links to. In
// LinksWithoutEffectsHide the two filters link to each other, so following the links must end and
// count as having found no effects.
INSTANTIATE_TEST_SUITE_P(References, FilteredElement, ::testing::Values(
    ProbeCase{"WithEffectsDrawsUnfiltered", "<filter id=\"f\"><feOffset dx=\"0\"/></filter>" SQUARE_WITH("filter=\"url(#f)\""), shown},
    ProbeCase{"EffectsThroughALinkDraw",
              "<filter id=\"a\"><feOffset dx=\"0\"/></filter><filter id=\"f\" xlink:href=\"#a\"/>" SQUARE_WITH("filter=\"url(#f)\""),
              shown},
    ProbeCase{"FilterFunctionDrawsUnfiltered", SQUARE_WITH("style=\"filter:blur(0)\""), shown},
    ProbeCase{"MissingFilterHides", SQUARE_WITH("filter=\"url(#missing)\""), hidden},
    ProbeCase{"MissingFilterInStyleHides", SQUARE_WITH("style=\"fill:green;filter:url(#missing)\""), hidden},
    ProbeCase{"FilterWithoutEffectsHides", "<filter id=\"f\"/>" SQUARE_WITH("filter=\"url(#f)\""), hidden},
    ProbeCase{"LinksWithoutEffectsHide",
              "<filter id=\"a\" xlink:href=\"#f\"/><filter id=\"f\" xlink:href=\"#a\"/>" SQUARE_WITH("filter=\"url(#f)\""), hidden},
    ProbeCase{"ReferenceToAShapeHides", "<defs><rect id=\"r\" width=\"1\" height=\"1\"/></defs>" SQUARE_WITH("filter=\"url(#r)\""),
              hidden}
), test::probe_case_name);

} // namespace
