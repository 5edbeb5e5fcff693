/*
 * Parses path data and compares the resulting beziers with what SVG path commands should draw.
 * Plain commands are checked node by node against tables of expected sub-paths. Arcs are checked
 * by their end point and one point on the way, which leaves the number of segments open. The
 * remaining tests cover how an arc joins its neighbours, driving the parser's read loop from
 * outside, and minified arcs from corpus files, where two spellings of one arc must parse alike.
 */
#include "io/svg/detail/path_d_parser.hpp"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "support/corpus.hpp"

using orvanth::io::svg::detail::PathDParser;
using orvanth::math::bezier::Bezier;
using orvanth::math::bezier::MultiBezier;
using orvanth::math::bezier::Point;
using orvanth::math::bezier::PointType;

namespace {

// Each call uses a new parser, so no current point or repeated command carries over from another
// case.
MultiBezier parse(const char* d)
{
    return PathDParser(QString::fromUtf8(d)).parse();
}

/// A node as it is expected: position, handles and type.
struct Node
{
    QPointF pos;
    QPointF tan_in;
    QPointF tan_out;
    PointType type = orvanth::math::bezier::Corner;
};

// A node with both handles on its own position, as straight lines leave it.
Node corner(double x, double y)
{
    return {{x, y}, {x, y}, {x, y}};
}

struct SubPath
{
    std::vector<Node> nodes;
    bool closed = false;
};

struct PathCase
{
    const char* name;
    const char* d;
    std::vector<SubPath> expected;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name << ": " << c.d; }

// Leaves room for rounding in computed handles, such as the thirds of a converted quadratic.
constexpr double tolerance = 1e-9;

void expect_point(const QPointF& actual, const QPointF& expected, const char* what, int path, int node)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << what << ".x of node " << node << " in sub-path " << path;
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << what << ".y of node " << node << " in sub-path " << path;
}

// Compares counts before contents. The counts use ASSERT because the loops index the expected
// lists by the actual sizes, and a longer result would read past their end.
void expect_path(const MultiBezier& actual, const std::vector<SubPath>& expected)
{
    ASSERT_EQ(actual.size(), int(expected.size())) << "sub-paths";
    for ( int i = 0; i < actual.size(); i++ )
    {
        const Bezier& bez = actual.beziers()[i];
        const SubPath& want = expected[i];
        EXPECT_EQ(bez.closed(), want.closed) << "closed flag of sub-path " << i;
        ASSERT_EQ(bez.size(), int(want.nodes.size())) << "nodes of sub-path " << i;
        for ( int j = 0; j < bez.size(); j++ )
        {
            expect_point(bez[j].pos, want.nodes[j].pos, "pos", i, j);
            expect_point(bez[j].tan_in, want.nodes[j].tan_in, "tan_in", i, j);
            expect_point(bez[j].tan_out, want.nodes[j].tan_out, "tan_out", i, j);
            EXPECT_EQ(bez[j].type, want.nodes[j].type) << "type of node " << j << " in sub-path " << i;
        }
    }
}

// Two thirds of 10, the offset of a cubic handle made from a quadratic whose control point is 10
// away on that axis. For "M 0 0 Q 10 10 20 0" the first handle is 2/3 of the way from (0, 0) to
// (10, 10), and the second is at 20 - 20/3 across. The 10.0 keeps the division from being an
// integer one.
constexpr double third = 10.0 * 2 / 3;

} // namespace

class PathData : public ::testing::TestWithParam<PathCase> {};

// Rows follow the current point through the whole path. In "M 1 2 H 5 V 7 h -2 v -3 4" the last
// number repeats v, so (3, 4) moves on to (3, 8). In "M 5 5 C 1 2" the four missing numbers are
// zero: the first node's outgoing handle is (1, 2), and the new node and its handle fall on (0,
// 0).
TEST_P(PathData, BuildsTheExpectedSubPaths)
{
    expect_path(parse(GetParam().d), GetParam().expected);
}

// Every command in both forms, the implicit repeats and malformed data.
INSTANTIATE_TEST_SUITE_P(Commands, PathData, ::testing::Values(
    PathCase{"Empty", "", {}},
    PathCase{"OnlySeparators", " ,\t\n", {}},
    PathCase{"MoveAndLineWithoutSeparators", "M10,20L30,40", {{{corner(10, 20), corner(30, 40)}}}},
    PathCase{"NumbersAfterMoveAreLines", "M 0 0 10 0 10 10", {{{corner(0, 0), corner(10, 0), corner(10, 10)}}}},
    PathCase{"NumbersAfterRelativeMoveAreRelativeLines", "m 10 10 20 0", {{{corner(10, 10), corner(30, 10)}}}},
    PathCase{"NumbersBeforeAnyLetterMoveThenDrawLines", "10 20 30 40", {{{corner(10, 20), corner(30, 40)}}}},
    PathCase{"SecondMoveStartsSubPath", "M 0 0 L 1 0 m 5 5 l 1 0",
             {{{corner(0, 0), corner(1, 0)}}, {{corner(6, 5), corner(7, 5)}}}},
    PathCase{"HorizontalAndVertical", "M 1 2 H 5 V 7 h -2 v -3 4",
             {{{corner(1, 2), corner(5, 2), corner(5, 7), corner(3, 7), corner(3, 4), corner(3, 8)}}}},
    PathCase{"Cubic", "M 0 0 C 0 10 10 10 10 0",
             {{{{{0, 0}, {0, 0}, {0, 10}}, {{10, 0}, {10, 10}, {10, 0}}}}}},
    PathCase{"RelativeCubicIsOffsetFromItsStart", "M 5 5 c 0 10 10 10 10 0",
             {{{{{5, 5}, {5, 5}, {5, 15}}, {{15, 5}, {15, 15}, {15, 5}}}}}},
    PathCase{"ImplicitCubicRepeat", "M 0 0 C 0 1 1 1 1 0 2 1 2 1 2 0",
             {{{{{0, 0}, {0, 0}, {0, 1}}, {{1, 0}, {1, 1}, {2, 1}}, {{2, 0}, {2, 1}, {2, 0}}}}}},
    PathCase{"SmoothCubicReflectsAndMarksSymmetrical", "M 0 0 C 0 10 10 10 10 0 S 20 -10 20 0",
             {{{{{0, 0}, {0, 0}, {0, 10}},
                {{10, 0}, {10, 10}, {10, -10}, orvanth::math::bezier::Symmetrical},
                {{20, 0}, {20, -10}, {20, 0}}}}}},
    PathCase{"SmoothCubicAfterLineStartsOnTheNode", "M 0 0 L 10 0 s 10 10 10 0",
             {{{corner(0, 0), {{10, 0}, {10, 0}, {10, 0}, orvanth::math::bezier::Symmetrical},
                {{20, 0}, {20, 10}, {20, 0}}}}}},
    PathCase{"QuadraticBecomesCubic", "M 0 0 Q 10 10 20 0",
             {{{{{0, 0}, {0, 0}, {third, third}}, {{20, 0}, {20 - third, third}, {20, 0}}}}}},
    PathCase{"RelativeQuadratic", "M 10 0 q 10 10 20 0",
             {{{{{10, 0}, {10, 0}, {10 + third, third}}, {{30, 0}, {30 - third, third}, {30, 0}}}}}},
    // T mirrors the previous quadratic control point (10, 10) to (30, -10).
    PathCase{"SmoothQuadraticReflectsTheControlPoint", "M 0 0 Q 10 10 20 0 T 40 0",
             {{{{{0, 0}, {0, 0}, {third, third}},
                {{20, 0}, {20 - third, third}, {20 + third, -third}, orvanth::math::bezier::Symmetrical},
                {{40, 0}, {40 - third, -third}, {40, 0}}}}}},
    PathCase{"SmoothQuadraticAfterLineUsesTheCurrentPoint", "M 0 0 L 10 0 T 20 0",
             {{{corner(0, 0), corner(10, 0), {{20, 0}, {20 - third, 0}, {20, 0}}}}}},
    PathCase{"CloseThenLineStartsAtTheClosedStart", "M 0 0 L 10 0 L 10 10 Z L 20 20",
             {{{corner(0, 0), corner(10, 0), corner(10, 10)}, true}, {{corner(0, 0), corner(20, 20)}}}},
    PathCase{"CloseThenRelativeLine", "M 0 0 L 10 0 L 10 10 Z l 5 5",
             {{{corner(0, 0), corner(10, 0), corner(10, 10)}, true}, {{corner(0, 0), corner(5, 5)}}}},
    PathCase{"NumbersAfterCloseRepeatTheCommandBefore", "M 0 0 L 10 0 z 5 5",
             {{{corner(0, 0), corner(10, 0)}, true}, {{corner(0, 0), corner(5, 5)}}}},
    PathCase{"CloseOnEmptyPathThenLineStartsFresh", "Z L 5 5", {{{corner(5, 5)}}}},
    PathCase{"NumberGrammar", "M 1.5.5 L10-5 L1e3 .5 L 40.",
             {{{corner(1.5, 0.5), corner(10, -5), corner(1000, 0.5), corner(40, 0)}}}},
    PathCase{"UnicodeSpacesSeparate", "M\u00a01\u20032\u0085L\u30003 4", {{{corner(1, 2), corner(3, 4)}}}},
    PathCase{"StrayCharactersAreSkipped", "M 1 # 2 L 3 $4", {{{corner(1, 2), corner(3, 4)}}}},
    PathCase{"BadNumbersReadAsZero", "M - 1e L e5 + ", {{{corner(0, 0), corner(0, 0)}}}},
    PathCase{"CommandAtTheEndAddsNothing", "M 1 1 L 2 2 H", {{{corner(1, 1), corner(2, 2)}}}},
    PathCase{"MissingArgumentsReadAsZero", "M 5 5 C 1 2",
             {{{{{5, 5}, {5, 5}, {1, 2}}, {{0, 0}, {0, 0}, {0, 0}}}}}},
    // A letter where the first number belongs is swallowed with no other effect.
    PathCase{"CommandWithoutArgumentsSwallowsTheNextLetter", "M 0 0 H V 5 L 1 1",
             {{{corner(0, 0), corner(5, 0), corner(1, 1)}}}},
    PathCase{"ArcWithZeroRadiusIsALine", "M 0 0 A 0 5 0 0 1 10 0", {{{corner(0, 0), corner(10, 0)}}}},
    PathCase{"ArcToTheCurrentPointIsOmitted", "M 3 3 A 5 5 0 0 1 3 3", {{{corner(3, 3)}}}},
    PathCase{"ArcAsFirstCommandIsIgnored", "A 5 5 0 0 1 10 0 L 1 1", {{{corner(1, 1)}}}}
), [](const auto& info) { return std::string(info.param.name); });

// Two points can be joined by several arcs with the same radii. The end point alone can't tell
// them apart, so through names a point that lies on the wanted one.
struct ArcCase
{
    const char* name;
    const char* d;
    QPointF end;
    QPointF through;
    // Digits reads each flag as one character; Numbers also accepts spellings such as 1.000000.
    PathDParser::ArcFlags flags = PathDParser::ArcFlags::Digits;
};

void PrintTo(const ArcCase& c, std::ostream* os) { *os << c.name << ": " << c.d; }

class PathArc : public ::testing::TestWithParam<ArcCase> {};

TEST_P(PathArc, EndsExactlyAndPassesThroughTheArc)
{
    MultiBezier path = PathDParser(QString::fromUtf8(GetParam().d), GetParam().flags).parse();
    ASSERT_EQ(path.size(), 1);
    const Bezier& bez = path.beziers()[0];
    ASSERT_GE(bez.size(), 2);
    EXPECT_EQ(bez.back().pos, GetParam().end);
    // QPointF compares with a tolerance, so the coordinates are checked again one by one for exact
    // equality.
    EXPECT_EQ(bez.back().pos.x(), GetParam().end.x());
    EXPECT_EQ(bez.back().pos.y(), GetParam().end.y());

    bool found = false;
    for ( int i = 0; i < bez.segment_count() && !found; i++ )
    {
        auto seg = bez.segment(i);
        // A step of 1/64 is exact in binary, so t reaches 1 and the end of each segment is sampled
        // too.
        for ( double t = 0; t <= 1 && !found; t += 1.0 / 64 )
        {
            double u = 1 - t;
            // The cubic Bezier formula: seg[0] and seg[3] are the ends, seg[1] and seg[2] the
            // handles.
            QPointF at = u * u * u * seg[0] + 3 * u * u * t * seg[1] + 3 * u * t * t * seg[2] + t * t * t * seg[3];
            // A quarter circle of radius 10 is about 15.7 long, so its samples lie about 0.25
            // apart, wider than this tolerance. A through point in a new row should therefore fall
            // on a sample, such as a node or the middle of a segment.
            found = std::hypot(at.x() - GetParam().through.x(), at.y() - GetParam().through.y()) < 0.05;
        }
    }
    EXPECT_TRUE(found) << "the arc misses (" << GetParam().through.x() << ", " << GetParam().through.y() << ")";
    // Starts at 1 because node 0 comes from the move, not from the arc.
    for ( int i = 1; i < bez.size(); i++ )
        EXPECT_EQ(bez[i].type, orvanth::math::bezier::Symmetrical) << "arc node " << i;
}

// The y axis points down, so sweep 1 from (0, 0) to (20, 0) passes above, through (10, -10). Radii
// too short to span the ends grow until they do: 1 becomes 10 for a chord of 20. For "a1 1 0 0110
// 10" they grow to about 7.07 around (5, 5), and the arc passes (10, 0).
INSTANTIATE_TEST_SUITE_P(Arcs, PathArc, ::testing::Values(
    ArcCase{"HalfCircleSweep", "M 0 0 A 10 10 0 0 1 20 0", {20, 0}, {10, -10}},
    ArcCase{"HalfCircleNoSweep", "M 0 0 A 10 10 0 0 0 20 0", {20, 0}, {10, 10}},
    ArcCase{"RelativeArc", "M 5 5 a 10 10 0 0 1 20 0", {25, 5}, {15, -5}},
    ArcCase{"RadiiTooSmallAreEnlarged", "M 0 0 A 1 1 0 0 1 20 0", {20, 0}, {10, -10}},
    ArcCase{"HundredAndTwentyDegrees", "M 10 0 A 10 10 0 0 1 -5 8.660254037844386", {-5, 8.660254037844386}, {0, 10}},
    // Minified data runs the flags into the coordinates (corpus shapes/path/no-commawsp).
    ArcCase{"FlagsWithoutSeparators", "M 25 0 a 25 25 0 10 -25 25", {0, 25}, {-25, 0}},
    // Flags are one character each, so 0110 is large-arc 0, sweep 1 and x 10.
    ArcCase{"FlagsRunTogether", "M 0 0 a1 1 0 0110 10", {10, 10}, {10, 0}},
    ArcCase{"FlagsRunIntoTheCoordinate", "M 0 0 a10 10 0 0120 0", {20, 0}, {10, -10}},
    ArcCase{"ImplicitArcRepeatKeepsReadingFlags", "M 0 0 a10 10 0 0 1 20 0 10 10 0 0120 0", {40, 0}, {30, -10}},
    // Drawables may write flags as numbers, which Android reads whole; run-together digits still split.
    ArcCase{"FlagsAsNumbers", "M 10 0 A 10 10 0 0.000000 1.000000 -5 8.660254037844386", {-5, 8.660254037844386},
            {0, 10}, PathDParser::ArcFlags::Numbers},
    ArcCase{"LargeFlagAsNumber", "M 10 0 A 10 10 0 1.0 0 -5 8.660254037844386", {-5, 8.660254037844386},
            {0, -10}, PathDParser::ArcFlags::Numbers},
    ArcCase{"FlagsRunTogetherAsNumbersToo", "M 0 0 a1 1 0 0110 10", {10, 10}, {10, 0}, PathDParser::ArcFlags::Numbers}
), [](const auto& info) { return std::string(info.param.name); });

// The line to (0, 0) adds a second node at the start, so bez[1] is the node the arc leaves from
// and a line comes before it. The arc has to set that node's outgoing handle without adding
// another node there.
TEST(PathData, ArcJoinsThePreviousNodeWithItsFirstHandle)
{
    MultiBezier path = parse("M 0 0 L 0 0 A 10 10 0 0 1 20 0 L 30 0");
    ASSERT_EQ(path.size(), 1);
    const Bezier& bez = path.beziers()[0];
    // The node before the arc leaves upwards along the circle; the line after it starts on (20, 0).
    EXPECT_NEAR(bez[1].tan_out.x(), 0, 1e-9);
    EXPECT_LT(bez[1].tan_out.y(), 0);
    EXPECT_EQ(bez.back().pos, QPointF(30, 0));
    // The second node from the end is the end of the arc, which the following line shares.
    EXPECT_EQ(bez[bez.size() - 2].pos, QPointF(20, 0));
}

TEST(PathData, ReadLoopCanBeRunByTheCaller)
{
    // Other readers tokenize themselves and drive parse_command, starting from an implicit move.
    PathDParser parser(QStringLiteral("1 2 3 4"));
    // Adds to the tokens the constructor already made from the numbers, so the Z comes after them.
    parser.tokenize(QStringLiteral("Z"));
    while ( parser.index < int(parser.tokens.size()) )
    {
        // A number is left in place, since parse_command reads its own arguments from index. The
        // first pair, 1 2, is the implicit move; after that implicit is L, so 3 4 draws a line.
        if ( std::holds_alternative<double>(parser.tokens[parser.index]) )
        {
            parser.parse_command(parser.implicit);
        }
        else
        {
            // A letter is stepped over before the call, because it is passed as the argument
            // instead of being read from the tokens.
            ushort letter = std::get<ushort>(parser.tokens[parser.index++]);
            parser.parse_command(letter);
        }
    }
    ASSERT_EQ(parser.bez.size(), 1);
    EXPECT_TRUE(parser.bez.beziers()[0].closed());
    // Closing brings the current point back from (3, 4) to the start of the sub-path, and implicit
    // keeps the L.
    EXPECT_EQ(parser.p, QPointF(1, 2));
    EXPECT_EQ(parser.implicit, 'L');
}

// The parameter is the name of a corpus file without its .svg ending.
class MinifiedArcFlags : public ::testing::TestWithParam<const char*> {};

// Conformance files draw one arc twice, spelled out and minified; both spellings must agree.
TEST_P(MinifiedArcFlags, ReadLikeTheSpelledOutPath)
{
    ORVANTH_REQUIRE_CORPUS("svg/resvg/tests/shapes/path");
    QFile file(orvanth::test::corpus_dir(QStringLiteral("svg/resvg/tests/shapes/path/%1.svg").arg(GetParam())));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    QDomDocument dom;
    ASSERT_TRUE(dom.setContent(&file));

    // The spelled-out path has the id path1 and the minified one path2; other path elements are
    // passed over.
    QString spelled, minified;
    QDomNodeList paths = dom.elementsByTagName(QStringLiteral("path"));
    for ( int i = 0; i < paths.size(); i++ )
    {
        QDomElement path = paths.at(i).toElement();
        if ( path.attribute(QStringLiteral("id")) == QLatin1String("path1") )
            spelled = path.attribute(QStringLiteral("d"));
        else if ( path.attribute(QStringLiteral("id")) == QLatin1String("path2") )
            minified = path.attribute(QStringLiteral("d"));
    }
    // Two missing attributes would both be empty and compare equal, and two identical texts would
    // prove nothing, so these checks come before parsing.
    ASSERT_FALSE(spelled.isEmpty());
    ASSERT_FALSE(minified.isEmpty());
    ASSERT_NE(spelled, minified);

    MultiBezier expected = PathDParser(spelled).parse();
    MultiBezier actual = PathDParser(minified).parse();
    ASSERT_EQ(actual.size(), 1);
    // Guards against both spellings losing the arc in the same way, which the comparison below
    // would accept.
    EXPECT_GT(actual.beziers()[0].size(), 2) << "the arc was lost";
    EXPECT_EQ(actual.beziers(), expected.beziers());
}

INSTANTIATE_TEST_SUITE_P(Corpus, MinifiedArcFlags, ::testing::Values(
    "no-commawsp-after-sweep-flag",
    "no-commawsp-between-and-after-arc-flags",
    "no-commawsp-between-arc-flags"
), [](const auto& info) {
    // GoogleTest allows no hyphens in test names, so "no-commawsp-after-sweep-flag" becomes
    // "no_commawsp_after_sweep_flag". The copy leaves the parameter itself, which is the file
    // name, as it was.
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});
