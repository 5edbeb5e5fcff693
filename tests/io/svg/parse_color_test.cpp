/*
 * Runs colour texts through two readers and font weights through WeightConverter. parse_color is
 * the strict reader; parse_css_color takes more spellings and clamps more, yet refuses some texts
 * the strict one accepts. Both feed the same row type and the same comparison, with a tolerance
 * that fits how each keeps its channels. The weight tests convert in both directions, first
 * between the css and qt tables and then against a table with a different scale.
 */
#include "io/svg/parse_color.hpp"

#include <gtest/gtest.h>

#include <QFont>

#include <ostream>

#include "io/svg/detail/weight_converter.hpp"

using orvanth::io::svg::parse_color;
using orvanth::io::svg::parse_css_color;
using orvanth::io::svg::WeightConverter;

namespace {

// Channels are fractions from 0 to 1, so a byte value is written as 128.0 / 255. They are ignored
// when valid is false.
struct ColorCase
{
    const char* name;
    const char* text;
    bool valid;
    double r, g, b, a;
};

void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.name << ": \"" << c.text << '"'; }

// Builds a row for text that must give an invalid QColor; the zeros are fillers that expect_colour
// does not reach.
ColorCase invalid(const char* name, const char* text)
{
    return {name, text, false, 0, 0, 0, 0};
}

// QColor keeps 16 bits a channel.
constexpr double channel_tolerance = 1.0 / 65535;

void expect_colour(const QColor& color, const ColorCase& c, double tolerance)
{
    // An ASSERT in a helper leaves just the helper, so the calling test still runs its remaining
    // checks.
    ASSERT_EQ(color.isValid(), c.valid) << color.name(QColor::HexArgb).toStdString();
    if ( !c.valid )
        return;
    // Converting to RGB lets a colour held as HSL be compared by the same four channels.
    QColor rgb = color.toRgb();
    EXPECT_NEAR(rgb.redF(), c.r, tolerance) << "red";
    EXPECT_NEAR(rgb.greenF(), c.g, tolerance) << "green";
    EXPECT_NEAR(rgb.blueF(), c.b, tolerance) << "blue";
    EXPECT_NEAR(rgb.alphaF(), c.a, tolerance) << "alpha";
}

} // namespace

class ColorText : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ColorText, GivesTheColour)
{
    const ColorCase& c = GetParam();
    QColor color = parse_color(QString::fromUtf8(c.text));
    expect_colour(color, c, channel_tolerance);
    // Checked on the colour itself, since expect_colour compares a converted copy. An invalid
    // colour has a spec of its own and passes.
    EXPECT_NE(color.spec(), QColor::ExtendedRgb);
}

// A short hex digit is doubled, so the alpha in "#f008" is 0x88, and 136/255 equals 8/15. A pair
// with a bad digit counts as zero as a whole: "1g" gives red 0, not 16. Alpha beside integer
// channels is truncated, as 0.5 * 255 = 127.5 becomes 127, whereas the percent form keeps 0.25 as
// it is. Hue wraps, so 480 is 480 - 360 = 120, green.
INSTANTIATE_TEST_SUITE_P(Notations, ColorText, ::testing::Values(
    invalid("Empty", ""),
    ColorCase{"HexShort", "#f00", true, 1, 0, 0, 1},
    ColorCase{"HexShortAlpha", "#f008", true, 1, 0, 0, 8.0 / 15},
    ColorCase{"HexLong", "#ff0000", true, 1, 0, 0, 1},
    ColorCase{"HexLongAlpha", "#ff000080", true, 1, 0, 0, 128.0 / 255},
    ColorCase{"HexMixedCase", "#00Ff7f", true, 0, 1, 127.0 / 255, 1},
    ColorCase{"HexNonDigitsReadAsZero", "#f0g", true, 1, 0, 0, 1},
    ColorCase{"HexNonDigitPairReadsAsZero", "#1gff00", true, 0, 1, 0, 1},
    invalid("HexFiveDigits", "#12345"),
    invalid("HexTwoDigits", "#12"),
    invalid("HexSevenDigits", "#1234567"),
    ColorCase{"Transparent", "transparent", true, 0, 0, 0, 0},
    ColorCase{"None", "none", true, 0, 0, 0, 0},
    invalid("CapitalisedNoneGoesToQt", "None"),
    ColorCase{"Keyword", "orange", true, 1, 165.0 / 255, 0, 1},
    ColorCase{"KeywordsIgnoreCase", "DarkGreen", true, 0, 100.0 / 255, 0, 1},
    invalid("UnknownName", "notacolour"),
    invalid("LeadingSpaceIsNoHexColour", " #fff"),
    ColorCase{"Rgb", "rgb(255, 0, 0)", true, 1, 0, 0, 1},
    ColorCase{"RgbWithoutSpaces", "rgb(0,128,255)", true, 0, 128.0 / 255, 1, 1},
    invalid("RgbChannelOutOfRange", "rgb(256, 0, 0)"),
    invalid("RgbBeyondIntIsOutOfRange", "rgb(99999999999, 0, 0)"),
    invalid("RgbSurroundingSpace", " rgb(1, 2, 3)"),
    ColorCase{"RgbaAlphaTruncated", "rgba(0, 0, 255, 0.5)", true, 0, 0, 1, 127.0 / 255},
    invalid("RgbaAlphaAboveOne", "rgba(0,0,0,1.5)"),
    invalid("RgbaHugeAlpha", "rgba(0,0,0,1e300)"),
    ColorCase{"RgbPercent", "rgb(100%, 50%, 0%)", true, 1, 0.5, 0, 1},
    ColorCase{"RgbaPercent", "rgba(0%, 0%, 100%, 0.25)", true, 0, 0, 1, 0.25},
    ColorCase{"PercentNotANumberReadsAsZero", "rgb(1e%, 100%, 100%)", true, 0, 1, 1, 1},
    // CSS clips out-of-range fractions; Qt alone would make an extended-range colour.
    ColorCase{"RgbPercentAboveHundredIsClipped", "rgb(150%, 0%, 0%)", true, 1, 0, 0, 1},
    ColorCase{"RgbaPercentAlphaAboveOneIsClipped", "rgba(0%, 100%, 0%, 2)", true, 0, 1, 0, 1},
    ColorCase{"Hsl", "hsl(120, 100%, 50%)", true, 0, 1, 0, 1},
    ColorCase{"Hsla", "hsla(240, 100%, 50%, 0.25)", true, 0, 0, 1, 0.25},
    ColorCase{"HslHueWrapsAround", "hsl(480, 100%, 50%)", true, 0, 1, 0, 1},
    ColorCase{"HslFullTurnIsRed", "hsl(360, 100%, 50%)", true, 1, 0, 0, 1},
    ColorCase{"HslSaturationAboveHundredIsClipped", "hsl(0, 200%, 50%)", true, 1, 0, 0, 1},
    ColorCase{"HslaAlphaAboveOneIsClipped", "hsla(0, 100%, 50%, 3)", true, 1, 0, 0, 1},
    invalid("FunctionNamesAreCaseSensitive", "RGB(1, 2, 3)")
), [](const auto& info) { return std::string(info.param.name); });

// A separate fixture keeps the two tables apart, because the readers disagree on some texts:
// "#1gff00" is green for parse_color and invalid here.
class CssColorText : public ::testing::TestWithParam<ColorCase> {};

// What the strict parser refuses but CSS and other SVG renderers accept in paint.
TEST_P(CssColorText, GivesTheColour)
{
    // Integer channels are kept as bytes.
    constexpr double byte = 0.5 / 255;
    // The tolerance is half a byte step, about 0.002. A channel rounded to the wrong byte is off
    // by 1/255, about 0.004, and still fails.
    expect_colour(parse_css_color(QString::fromUtf8(GetParam().text)), GetParam(), byte);
}

// Fractional channels round to the nearest byte: 0.8 gives 1, 127.5 gives 128 and 14.2 gives 14.
// The three channels must be either numbers or percentages throughout, but alpha may be a
// percentage beside number channels. A negative hue wraps upwards: -240 + 360 = 120. Where an
// icc-color follows a colour, the colour before it is the one used; alone it gives none.
INSTANTIATE_TEST_SUITE_P(Notations, CssColorText, ::testing::Values(
    ColorCase{"StrictFormsStillRead", "#f008", true, 1, 0, 0, 8.0 / 15},
    ColorCase{"UppercaseFunction", "RGB(0%, 50%, 0%)", true, 0, 0.5, 0, 1},
    ColorCase{"MixedCaseHsla", "HslA(120, 100%, 25%, 0.5)", true, 0, 0.5, 0, 0.5},
    ColorCase{"FractionalChannelsRound", "rgb(0.8, 127.5, 14.2)", true, 1.0 / 255, 128.0 / 255, 14.0 / 255, 1},
    ColorCase{"ChannelAboveRangeIsClamped", "rgb(300, 0, 0)", true, 1, 0, 0, 1},
    ColorCase{"NegativePercentIsClamped", "rgb(-10%, 50%, 120%)", true, 0, 0.5, 1, 1},
    ColorCase{"AlphaOnRgb", "rgb(0, 127, 0, 0.5)", true, 0, 127.0 / 255, 0, 0.5},
    ColorCase{"AlphaAboveOneIsClamped", "rgba(0, 127, 0, 2)", true, 0, 127.0 / 255, 0, 1},
    ColorCase{"NegativeAlphaIsClamped", "rgba(0, 127, 0, -1)", true, 0, 127.0 / 255, 0, 0},
    ColorCase{"PercentAlpha", "rgba(0, 127, 0, 50%)", true, 0, 127.0 / 255, 0, 0.5},
    ColorCase{"SpaceSeparated", "rgb(0 128 0)", true, 0, 128.0 / 255, 0, 1},
    ColorCase{"SlashBeforeAlpha", "rgb(0 128 0 / 25%)", true, 0, 128.0 / 255, 0, 0.25},
    ColorCase{"AlphaOnHsl", "hsl(120, 100%, 25%, 0.5)", true, 0, 0.5, 0, 0.5},
    ColorCase{"HueInDegrees", "hsl(120deg, 100%, 25%)", true, 0, 0.5, 0, 1},
    ColorCase{"NegativeHueWraps", "hsl(-240, 100%, 25%)", true, 0, 0.5, 0, 1},
    ColorCase{"SurroundingSpace", "  #008000 ", true, 0, 128.0 / 255, 0, 1},
    ColorCase{"IccColourAfterTheColour", "red icc-color(acmecmyk, 0.11, 0.48, 0.83, 0.00)", true, 1, 0, 0, 1},
    invalid("IccColourAlone", "icc-color(acmecmyk, 0.11, 0.48, 0.83, 0.00)"),
    ColorCase{"IccColourAfterAHexColour", "#f00 icc-color(acmecmyk, 0.11, 0.48, 0.83, 0.00)", true, 1, 0, 0, 1},
    // What the strict parser reads as zero digits is no colour to CSS.
    invalid("HexWithANonDigit", "#aaz"),
    invalid("HexPairWithANonDigit", "#1gff00"),
    invalid("HexSignAlone", "#"),
    invalid("NumbersAndPercentMixed", "rgba(0, 50%, 0, 0.5)"),
    invalid("HslWithoutPercent", "hsl(120, 100, 25)"),
    invalid("TwoChannels", "rgb(0, 128)"),
    invalid("NotANumber", "rgb(0, x, 0)"),
    invalid("Blank", "   ")
), [](const auto& info) { return std::string(info.param.name); });

// One expected value serves both directions, which works because the css and qt scales agree.
struct WeightCase
{
    const char* name;
    int value;
    int expected;
};

void PrintTo(const WeightCase& c, std::ostream* os) { *os << c.name << ": " << c.value; }

class FontWeight : public ::testing::TestWithParam<WeightCase> {};

// Qt 6 fonts take CSS weights: normal is 400, bold 700, in both directions.
TEST_P(FontWeight, CssAndQtAgree)
{
    EXPECT_EQ(WeightConverter::convert(GetParam().value, WeightConverter::css, WeightConverter::qt), GetParam().expected);
    EXPECT_EQ(WeightConverter::convert(GetParam().value, WeightConverter::qt, WeightConverter::css), GetParam().expected);
}

// Weights between or beyond the table entries come through unchanged, as 450 and 990 do, until
// they leave the range 1 to 1000: -20 becomes 1 and 5000 becomes 1000.
INSTANTIATE_TEST_SUITE_P(Weights, FontWeight, ::testing::Values(
    WeightCase{"Thin", 100, QFont::Thin},
    WeightCase{"Normal", 400, QFont::Normal},
    WeightCase{"Medium", 500, QFont::Medium},
    WeightCase{"Bold", 700, QFont::Bold},
    WeightCase{"ExtraBold", 800, QFont::ExtraBold},
    WeightCase{"Black", 900, QFont::Black},
    WeightCase{"BetweenSteps", 450, 450},
    WeightCase{"BelowTheTable", 50, 50},
    WeightCase{"AboveTheTable", 990, 990},
    WeightCase{"BelowTheRangeIsClamped", -20, 1},
    WeightCase{"AboveTheRangeIsClamped", 5000, 1000}
), [](const auto& info) { return std::string(info.param.name); });

// With forward set, value is a css weight and expected is on the legacy scale; otherwise the two
// swap roles.
struct TableCase
{
    const char* name;
    int value;
    bool forward;
    int expected;
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name << ": " << c.value; }

class WeightTables : public ::testing::TestWithParam<TableCase> {};

// The interpolation over tables that differ: the 0-87 scale some fonts and older files use.
TEST_P(WeightTables, InterpolatesAndExtrapolates)
{
    // Entries pair up by position with those of the css table, so their order matters: the fourth,
    // 50, belongs to css 400 and the seventh, 75, to css 700.
    static const WeightConverter::Table legacy = {0, 12, 25, 50, 57, 63, 75, 81, 87};
    const TableCase& c = GetParam();
    int result = c.forward ? WeightConverter::convert(c.value, WeightConverter::css, legacy)
                           : WeightConverter::convert(c.value, legacy, WeightConverter::css);
    EXPECT_EQ(result, c.expected);
}

// Results are rounded: 450 lies halfway between 50 and 57, and 53.5 becomes 54. Going back, 70 is
// 7/12 of the way from 63 to 75, so 600 + 58.3 gives 658. The last rows fit css entries of 900 for
// 81 and 950 for 87: 800 is then halfway from 75 to 81, which is 78, and 975 carries the last
// slope on to 87 + 3 = 90. Below the table the first slope runs on to -6, with no clamp at 1.
INSTANTIATE_TEST_SUITE_P(Legacy, WeightTables, ::testing::Values(
    TableCase{"ExactEntry", 400, true, 50},
    TableCase{"Between", 450, true, 54},
    TableCase{"WideSegment", 800, true, 78},
    TableCase{"FirstSegment", 150, true, 6},
    TableCase{"ExtrapolatedBelow", 50, true, -6},
    TableCase{"ExtrapolatedAbove", 975, true, 90},
    TableCase{"BackExact", 75, false, 700},
    TableCase{"BackBetween", 70, false, 658},
    TableCase{"BackHalfway", 60, false, 550},
    TableCase{"BackAboveTheTable", 90, false, 975}
), [](const auto& info) { return std::string(info.param.name); });
