/*
 * Feeds small PIL images to the module's trace and quantize functions from Python and checks path
 * counts, palettes and errors. The fixture defines the Python helpers that draw and trace a test
 * image, so PIL must be importable.
 */
#include <gtest/gtest.h>

#include "python_module_test.hpp"

using orvanth::test::PythonModuleTest;

namespace {

class TraceAndQuantize : public PythonModuleTest
{
protected:
    void SetUp() override
    {
        // Has to come first: it imports orvanth, which the script below builds on.
        PythonModuleTest::SetUp();
        // block paints x and y from 2 to 7, so 36 of the 144 pixels are coloured and 108 stay
        // transparent.
        run(QStringLiteral(
            "from PIL import Image\n"
            "from orvanth.utils import trace, quantize\n"
            "def block(colour):\n"
            "    image = Image.new('RGBA', (12, 12), (0, 0, 0, 0))\n"
            "    for x in range(2, 8):\n"
            "        for y in range(2, 8):\n"
            "            image.putpixel((x, y), colour)\n"
            "    return image\n"
            "def traced(colour, tolerance):\n"
            "    tracer = trace.Tracer(block(colour), trace.TraceOptions())\n"
            "    tracer.set_target_color(Color(100, 100, 100), tolerance)\n"
            "    return len(tracer.trace())\n"));
    }
};

TEST_F(TraceAndQuantize, ColourToleranceIsASquaredDistance)
{
    // 1 + 1 + 1 = 3 equals the tolerance, so the limit is inclusive.
    EXPECT_EQ(eval("traced((101, 101, 101, 255), 3) > 0"), QStringLiteral("True"));
    // One channel off by 2 gives 4, over the limit, though a plain sum of differences would pass.
    EXPECT_EQ(eval("traced((102, 100, 100, 255), 3)"), QStringLiteral("0"));
    EXPECT_EQ(eval("traced((100, 100, 100, 255), 0) > 0"), QStringLiteral("True"));
}

TEST_F(TraceAndQuantize, TracedPathsAreBezierValues)
{
    run(QStringLiteral("paths = trace.Tracer(block((5, 5, 5, 255)), trace.TraceOptions()).trace()"));
    EXPECT_EQ(eval("(len(paths) > 0, type(paths[0]).__name__, paths[0].closed)"), QStringLiteral("(True, 'Bezier', True)"));
    // Read from the class itself, so an instance property would fail here.
    EXPECT_EQ(eval("isinstance(trace.Tracer.potrace_version, str)"), QStringLiteral("True"));
}

TEST_F(TraceAndQuantize, APaletteTracesOneListPerColour)
{
    // A colour without a match keeps its place as an empty list.
    EXPECT_EQ(eval("[len(p) > 0 for p in trace.quantize_and_trace(block((255, 0, 0, 255)), trace.TraceOptions(), "
                   "[Color(255, 0, 0), Color(0, 0, 255)])]"),
              QStringLiteral("[True, False]"));
    EXPECT_EQ(eval("trace.quantize_and_trace(block((255, 0, 0, 255)), trace.TraceOptions(), [])"), QStringLiteral("[]"));
}

TEST_F(TraceAndQuantize, PaletteColoursComeBackOpaque)
{
    run(QStringLiteral("image = block((10, 20, 30, 128))"));
    // Red is 10 although transparent black pixels outnumber the block.
    EXPECT_EQ(eval("[(c.red, c.alpha) for c in quantize.k_modes(image, 1)]"), QStringLiteral("[(10, 255)]"));
    EXPECT_EQ(eval("len(quantize.k_means(image, 2, match=quantize.MatchType.Closest)) <= 2"), QStringLiteral("True"));
    EXPECT_EQ(eval("sorted(n for _, n in quantize.color_frequencies(image, 0))"), QStringLiteral("[36, 108]"));
    EXPECT_TRUE(error_of("quantize.octree(image, -1)").startsWith(QStringLiteral("ValueError")));
}

} // namespace
