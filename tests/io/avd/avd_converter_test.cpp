// Drawables made from SVG by an independent converter (npm svg2vectordrawable) render
// like the SVG itself drawn by rsvg-convert.

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "../lottie/lottie_tools.hpp"
#include "../svg/external_tools.hpp"
#include "avd_support.hpp"

using namespace orvanth;

namespace {

// Writes each SVG to a temporary folder, turns it into a drawable with the converter and into a
// PNG with rsvg-convert, then imports the drawable and compares its rendering with the PNG. Both
// pictures come from the same source file, so a difference points at the import or the rendering,
// unless the converter itself changed the drawing. The table at the end supplies the SVGs, and a
// missing converter script skips the test.
struct ConverterCase
{
    const char* name;
    QByteArray svg;
};

class AvdConverterTest : public ::testing::TestWithParam<ConverterCase> {};

TEST_P(AvdConverterTest, ImportRendersLikeTheSvg)
{
    ORVANTH_REQUIRE_TOOL("node", "nodejs");
    ORVANTH_REQUIRE_TOOL("rsvg-convert", "librsvg2-bin");
    const QString converter = test::npm_module_file(QStringLiteral("svg2vectordrawable/bin/svg2vectordrawable"));
    if ( !QFileInfo::exists(converter) )
        GTEST_SKIP() << "svg2vectordrawable is not installed under build/npm (scripts/setup.sh installs it); skipping";

    // The folder and the files in it are deleted when this goes out of scope, also when an
    // assertion leaves the test early.
    QTemporaryDir dir;
    const QString svg = dir.filePath(QStringLiteral("in.svg"));
    const QString xml = dir.filePath(QStringLiteral("out.xml"));
    const QString png = dir.filePath(QStringLiteral("svg.png"));
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().svg);
    // Closing flushes the buffered text to disk; the tools run as separate processes and could
    // otherwise read an empty or partial file.
    file.close();

    auto converted = test::run_tool(QStringLiteral("node"), {converter, QStringLiteral("-i"), svg, QStringLiteral("-o"), xml});
    ASSERT_EQ(converted.exit_code, 0) << converted.err.toStdString();
    auto rendered = test::run_tool(QStringLiteral("rsvg-convert"), {QStringLiteral("-o"), png, svg});
    ASSERT_EQ(rendered.exit_code, 0) << rendered.err.toStdString();

    auto avd = test::import_avd_file(xml);
    ASSERT_TRUE(avd->ok);
    EXPECT_TRUE(avd->warnings.isEmpty()) << avd->warnings.join('\n').toStdString();
    const QImage expected(png);
    // Drawn at the PNG's own size and on a transparent background, because rsvg-convert leaves
    // unpainted areas transparent too.
    const QImage ours = avd->composition()->render_image(0, expected.size(), Qt::transparent);
    EXPECT_LT(test::image_difference(ours, expected), 0.02);
}

// In the second case both squares are drawn in the same direction, so only the even-odd rule
// leaves the hole from 35 to 65; with the nonzero rule it would be filled.
INSTANTIATE_TEST_SUITE_P(Svgs, AvdConverterTest, ::testing::Values(
    ConverterCase{"FilledStrokedAndTranslucentPaths",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"96\" height=\"96\" viewBox=\"0 0 24 24\"><g transform=\"translate(2 2)\">"
                  "<path d=\"M2 2h10v8H2z\" fill=\"#f00\"/><path d=\"M9 14a5 5 0 1 0 10 0a5 5 0 1 0 -10 0\" fill=\"none\" stroke=\"#00f\" stroke-width=\"2\"/>"
                  "<path d=\"M2 18 L8 22 L2 22 Z\" fill=\"#0a0\" fill-opacity=\"0.5\"/></g></svg>"},
    ConverterCase{"RotatedGroupEvenOddAndRoundCap",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">"
                  "<g transform=\"rotate(30 50 50)\"><path d=\"M20 20 H80 V80 H20 Z M35 35 H65 V65 H35 Z\" fill=\"#123456\" fill-rule=\"evenodd\"/></g>"
                  "<path d=\"M10 90 Q50 40 90 90\" fill=\"none\" stroke=\"#c0c\" stroke-width=\"6\" stroke-linecap=\"round\"/></svg>"}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace
