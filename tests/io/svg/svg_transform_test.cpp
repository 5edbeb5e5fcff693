/*
 * Feeds SVG transform lists to svg_transform and checks the result by mapping one point through
 * the returned matrix, so a wrong order or centre shows up as a wrong position. Table cases and
 * single tests share the read helper, which turns the warning callback into a string list. One
 * table holds lists that must parse silently, the other holds items that must give one warning and
 * be skipped. The last test checks the number splitter on its own.
 */
#include "io/svg/detail/svg_transform.hpp"

#include <gtest/gtest.h>

#include <QStringList>

#include <ostream>

#include "io/svg/detail/number_list.hpp"

using orvanth::io::svg::detail::double_args;
using orvanth::io::svg::detail::ParsedTransform;
using orvanth::io::svg::detail::svg_transform;

namespace {

struct MapCase
{
    const char* name;
    const char* text;
    QPointF from;
    QPointF to;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter when a
// case fails, so it has to stay in the same namespace as MapCase.
void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name << ": " << c.text; }

// The callback holds a copy of the pointer, so the list must outlive the call. With a null pointer
// the messages are dropped, which suits tests that look only at the matrix.
ParsedTransform read(const char* text, QStringList* warnings = nullptr, const QTransform& start = {})
{
    return svg_transform(QString::fromUtf8(text), start, [warnings](const QString& message) {
        if ( warnings )
            warnings->push_back(message);
    });
}

} // namespace

class TransformList : public ::testing::TestWithParam<MapCase> {};

TEST_P(TransformList, MapsThePoint)
{
    QStringList warnings;
    QPointF mapped = read(GetParam().text, &warnings).matrix.map(GetParam().from);
    // A tolerance is needed because rotations and skews involve trigonometry, so a coordinate such
    // as the 0 of rotate(90) may come out as a tiny non-zero value.
    EXPECT_NEAR(mapped.x(), GetParam().to.x(), 1e-9);
    EXPECT_NEAR(mapped.y(), GetParam().to.y(), 1e-9);
    // Noise, stray commas and an unclosed last item are in the table too, so they have to be
    // passed over without any message.
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QStringLiteral("; ")).toStdString();
}

// The rightmost item acts on the point first. With "translate(10,20) scale(2)", (1,1) becomes
// (2,2) and then (12,22); swapped, it becomes (11,21) and then (22,42). In "scale(2) rotate(90 5
// 5)", (10,5) lies (5,0) from the centre, turns to (0,5), giving (5,10), and doubles to (10,20).
INSTANTIATE_TEST_SUITE_P(Items, TransformList, ::testing::Values(
    MapCase{"Empty", "", {3, 4}, {3, 4}},
    MapCase{"TranslateThenScale", "translate(10,20) scale(2)", {1, 1}, {12, 22}},
    MapCase{"ScaleThenTranslate", "scale(2) translate(10,20)", {1, 1}, {22, 42}},
    MapCase{"TranslateOneNumber", "translate(5)", {1, 1}, {6, 1}},
    MapCase{"ScaleOneNumber", "scale(3)", {1, 2}, {3, 6}},
    MapCase{"ScaleTwoNumbers", "scale(2 -1)", {1, 2}, {2, -2}},
    MapCase{"Rotate", "rotate(90)", {1, 0}, {0, 1}},
    MapCase{"RotateAboutCentre", "rotate(90, 10, 10)", {20, 10}, {10, 20}},
    // The centre is part of the matrix wherever the rotation stands in the list.
    MapCase{"ScaleThenRotateAboutCentre", "scale(2) rotate(90 5 5)", {10, 5}, {10, 20}},
    MapCase{"SkewX", "skewX(45)", {0, 1}, {1, 1}},
    MapCase{"SkewY", "skewY(45)", {1, 0}, {1, 1}},
    MapCase{"Matrix", "matrix(1,0,0,1,5,5)", {0, 0}, {5, 5}},
    MapCase{"MatrixComposedInListOrder", "scale(2) matrix(1 0 0 1 5 5)", {0, 0}, {10, 10}},
    MapCase{"FullMatrix", "matrix(0 1 -1 0 3 4)", {1, 2}, {1, 5}},
    MapCase{"SeparatorsAndNoiseBetweenItems", "translate(1,1),, junk scale( 2 )", {1, 1}, {3, 3}},
    MapCase{"WhiteSpaceBeforeTheParenthesis", "translate \t\n (5 6)", {0, 0}, {5, 6}},
    MapCase{"NameRightAfterANumber", "2scale(2)", {1, 1}, {2, 2}},
    MapCase{"NameWithoutParenthesisIsNoise", "scale 2 translate(1)", {1, 1}, {2, 1}},
    MapCase{"UnclosedItemIsDropped", "scale(2) translate(5 6", {1, 1}, {2, 2}}
), [](const auto& info) { return std::string(info.param.name); });

TEST(TransformList, ComposesOntoTheStartMatrix)
{
    QTransform start;
    start.translate(100, 0);
    // The list is applied before the start matrix: (1,1) scales to (2,2), then shifts by 100. The
    // opposite order would give 202 for x.
    QPointF mapped = read("scale(2)", nullptr, start).matrix.map(QPointF(1, 1));
    EXPECT_EQ(mapped, QPointF(102, 2));
}

TEST(TransformList, ReportsTheLastRotationCentre)
{
    ParsedTransform plain = read("rotate(30) translate(4 5)");
    EXPECT_FALSE(plain.has_center);

    // The translate between the rotations does not clear the centre, and the expected value is the
    // raw argument pair of the last rotate, not a point moved by the items before it.
    ParsedTransform centred = read("rotate(10 1 2) translate(3) rotate(90, 10, 20)");
    EXPECT_TRUE(centred.has_center);
    EXPECT_EQ(centred.center, QPointF(10, 20));
}

struct WarningCase
{
    const char* name;
    const char* text;
    const char* warning;
};

void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.name << ": " << c.text; }

class TransformWarning : public ::testing::TestWithParam<WarningCase> {};

TEST_P(TransformWarning, SkipsTheFaultyItemAndKeepsTheRest)
{
    QStringList warnings;
    // The faulty item sits between two good ones, which shows that parsing goes on after it: (1,1)
    // doubles to (2,2) and then moves to (3,4).
    std::string text = std::string("translate(1 2) ") + GetParam().text + " scale(2)";
    ParsedTransform result = read(text.c_str(), &warnings);
    // Comparing whole lists also fails on a second or repeated warning, not just on a wrong text.
    EXPECT_EQ(warnings, QStringList{QString::fromUtf8(GetParam().warning)});
    EXPECT_EQ(result.matrix.map(QPointF(1, 1)), QPointF(3, 4));
}

INSTANTIATE_TEST_SUITE_P(Faults, TransformWarning, ::testing::Values(
    WarningCase{"MatrixWithFourNumbers", "matrix(1,0,0,1)", "Wrong translation matrix"},
    WarningCase{"UnknownName", "spin(3)", "Unknown transformation spin"},
    WarningCase{"NoParameters", "rotate()", "Missing transformation parameters"},
    WarningCase{"CaseMatters", "Scale(4)", "Unknown transformation Scale"},
    WarningCase{"LettersBeforeANameArePartOfIt", "xtranslate(4)", "Unknown transformation xtranslate"}
), [](const auto& info) { return std::string(info.param.name); });

TEST(TransformList, WarningsWithoutCallbackAreDropped)
{
    // The unknown item forces a warning while no callback is passed, so this covers the default
    // for that argument. The origin then moves by the translate alone.
    ParsedTransform result = svg_transform(QStringLiteral("spin(3) translate(2)"), {});
    EXPECT_EQ(result.matrix.map(QPointF()), QPointF(2, 0));
}

TEST(NumberList, SplitsOnCommasAndWhiteSpace)
{
    EXPECT_EQ(double_args(QStringLiteral("1, 2 3,,4")), (QVector<double>{1, 2, 3, 4}));
    // A word that is no number still takes a place in the result, as 0, while spaces at either end
    // add nothing.
    EXPECT_EQ(double_args(QStringLiteral(" -1.5e1\t x 7 ")), (QVector<double>{-15, 0, 7}));
    EXPECT_TRUE(double_args(QString()).isEmpty());
}
