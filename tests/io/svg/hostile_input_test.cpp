// Random text built from the characters the grammars care about: the parsers must end,
// stay inside their input and keep geometry finite whatever the order.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include <QPointF>

#include "io/svg/detail/css_parser.hpp"
#include "io/svg/detail/path_d_parser.hpp"
#include "io/svg/detail/svg_transform.hpp"

using namespace orvanth::io::svg::detail;

namespace {

constexpr int samples = 3000;
constexpr int max_length = 80;

// Draws a length from 0 to max_length, both included, then that many characters. A character that
// stands twice in the alphabet is picked twice as often. The alphabet must not be empty, or the
// upper bound of pick would be -1, below its lower bound.
QString random_text(std::mt19937& random, const char* alphabet)
{
    std::uniform_int_distribution<int> length(0, max_length);
    std::uniform_int_distribution<int> pick(0, int(std::strlen(alphabet)) - 1);
    QString text;
    for ( int i = length(random); i > 0; i-- )
        text += QChar(alphabet[pick(random)]);
    return text;
}

bool finite(const QPointF& point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

} // namespace

TEST(HostileInput, PathData)
{
    // The fixed seed makes mt19937 give the same numbers on each run, so a failing text can be met
    // again.
    std::mt19937 random(20261221);
    for ( int i = 0; i < samples; i++ )
    {
        QString d = random_text(random, "MmLlHhVvCcSsQqTtAaZz0123456789011.-+eE ,#");
        auto path = PathDParser(d).parse();
        for ( const auto& bez : path.beziers() )
            for ( const auto& point : bez.points() )
                ASSERT_TRUE(finite(point.pos) && finite(point.tan_in) && finite(point.tan_out)) << d.toStdString();
    }
}

TEST(HostileInput, StyleSheets)
{
    std::mt19937 random(1221);
    std::vector<CssStyleBlock> blocks;
    // One parser and one list serve the whole series, so each later text meets a parser that has
    // already read broken comments, quotes and braces.
    CssParser parser(blocks);
    for ( int i = 0; i < samples; i++ )
        parser.parse(random_text(random, "{}{}:;;,.#*@ab- _/**/'\"\\\n"));
    for ( const CssStyleBlock& block : blocks )
        EXPECT_FALSE(block.selector.empty());
}

TEST(HostileInput, TransformLists)
{
    std::mt19937 random(7);
    for ( int i = 0; i < samples; i++ )
    {
        // The well-formed matrix at the end leaves a transform to read even when the random part
        // is empty.
        QString text = random_text(random, "()(),, 0129.-e") + QStringLiteral("matrix(1 0 0 1 2 3)");
        int warnings = 0;
        auto result = svg_transform(text, {}, [&warnings](const QString&) { warnings++; });
        EXPECT_TRUE(std::isfinite(result.matrix.dx()) && std::isfinite(result.matrix.m11())) << text.toStdString();
    }
}
