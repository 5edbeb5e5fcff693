// Files that would cost without end: refused before the DOM is built, or their texts cut to what can be drawn.

#include <gtest/gtest.h>

#include <algorithm>

#include <QBuffer>

#include <zlib.h>
// zlib spells its version function as this macro, which would hide ours.
#undef zlib_version

#include "app/log/logger.hpp"
#include "io/svg/detail/xml_budget.hpp"
#include "io/svg/svg_parse_error.hpp"
#include "io/svg/svg_mime.hpp"
#include "model/animation/keyframe.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/text_shape.hpp"
#include "svg_import_support.hpp"
#include "utils/gzip/gzip.hpp"

using namespace orvanth;
using io::svg::detail::XmlBudget;

namespace {

QByteArray nested_groups(int depth)
{
    return test::svg_doc(QByteArray("<g>").repeated(depth) + "<rect width=\"1\" height=\"1\"/>"
                         + QByteArray("</g>").repeated(depth));
}

struct DepthCase
{
    friend void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    /// Groups inside the root element.
    int groups;
};

class SvgNesting : public ::testing::TestWithParam<DepthCase> {};

TEST_P(SvgNesting, IsRefusedBeforeTheDomIsBuilt)
{
    auto result = test::import_svg(nested_groups(GetParam().groups));
    EXPECT_FALSE(result->ok);
    ASSERT_EQ(result->errors.size(), 1);
    EXPECT_TRUE(result->errors[0].contains(QLatin1String("nested more than 10000 deep"))) << result->errors[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Depths, SvgNesting, ::testing::Values(
    // The root, the groups and the rectangle: one level more than the DOM is built for.
    // Shallower nesting is read, its innermost part skipped (the reader's own tests).
    DepthCase{"OneOver", XmlBudget::max_depth - 1},
    DepthCase{"HundredThousand", 100000}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace

TEST(SvgBudget, DeepNestingOnTheClipboardIsRefused)
{
    io::svg::SvgMime mime;
    QStringList warnings;
    auto connection = QObject::connect(&app::log::Logger::instance(), &app::log::Logger::logged,
                                       [&warnings](const app::log::LogLine& line) { warnings.push_back(line.message); });
    const bool empty = mime.deserialize(nested_groups(100000)).empty();
    QObject::disconnect(connection);
    EXPECT_TRUE(empty);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QLatin1String("nested more than")));
}

TEST(SvgBudget, TooManyElementsInACompressedFileAreRefused)
{
    // Compresses to a few kilobytes; built, it would take gigabytes.
    const QByteArray text = test::svg_doc(QByteArray("<rect/>").repeated(XmlBudget::max_elements));
    QBuffer compressed;
    compressed.open(QIODevice::WriteOnly);
    ASSERT_TRUE(utils::gzip::compress(text, compressed, [](const QString&) {}));

    auto result = test::import_svg(compressed.data(), {}, QStringLiteral("drawing.svgz"));
    EXPECT_FALSE(result->ok);
    ASSERT_EQ(result->errors.size(), 1);
    EXPECT_TRUE(result->errors[0].contains(QStringLiteral("more than %1 elements").arg(XmlBudget::max_elements)))
        << result->errors[0].toStdString();
}

namespace {

/// Gzip data of an SVG whose comment inflates to @p spaces spaces, made without holding them.
QByteArray svgz_inflating_to(qint64 spaces)
{
    z_stream zs{};
    deflateInit2(&zs, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    QByteArray compressed;
    auto feed = [&zs, &compressed](const QByteArray& data, int flush) {
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
        zs.avail_in = uInt(data.size());
        char buffer[16384];
        do
        {
            zs.next_out = reinterpret_cast<Bytef*>(buffer);
            zs.avail_out = sizeof(buffer);
            deflate(&zs, flush);
            compressed.append(buffer, qsizetype(sizeof(buffer) - zs.avail_out));
        }
        while ( zs.avail_out == 0 );
    };
    feed("<svg xmlns=\"http://www.w3.org/2000/svg\"><!--", Z_NO_FLUSH);
    const QByteArray block(1 << 20, ' ');
    for ( qint64 done = 0; done < spaces; done += block.size() )
        feed(block, Z_NO_FLUSH);
    feed("--></svg>", Z_FINISH);
    deflateEnd(&zs);
    return compressed;
}

} // namespace

TEST(SvgBudget, CompressedFileInflatingPastTheLimitIsRefusedUnread)
{
    // A megabyte or so that inflates past the limit: refused once the limit is reached, for
    // that reason alone, without building a DOM of the part read.
    auto result = test::import_svg(svgz_inflating_to(utils::gzip::max_decompressed_size), {},
                                   QStringLiteral("drawing.svgz"));
    EXPECT_FALSE(result->ok);
    ASSERT_EQ(result->errors.size(), 1) << result->errors.join('\n').toStdString();
    EXPECT_EQ(result->errors[0].toStdString(),
              QStringLiteral("Decompressed data is larger than %1 bytes").arg(utils::gzip::max_decompressed_size).toStdString());
    EXPECT_TRUE(result->warnings.isEmpty()) << result->warnings.join('\n').toStdString();
}

namespace {

/// Key time @p index of @p count, bunched towards the start, as written in the file.
double bunched(int index, int count)
{
    const double k = double(index) / (count - 1);
    return QByteArray::number(k * k, 'g', 17).toDouble();
}

} // namespace

// Every entry of long values and keyTimes lists becomes a keyframe, at its own time.
TEST(SvgBudget, LongValueListsLoadEveryKeyframe)
{
    constexpr int count = 100'000;
    QByteArray values;
    QByteArray key_times;
    values.reserve(2 * count);
    for ( int i = 0; i < count; i++ )
    {
        values += i % 2 ? "1;" : "0;";
        key_times += QByteArray::number(bunched(i, count), 'g', 17) + ';';
    }
    auto svg = test::import_svg(test::svg_doc(
        "<rect width=\"10\" height=\"10\"><animate attributeName=\"x\" dur=\"10s\" values=\"" + values +
        "\" keyTimes=\"" + key_times + "\"/></rect>", "width=\"100\" height=\"100\""));
    ASSERT_TRUE(svg->ok);
    const auto rects = test::all_of<model::Rect>(*svg);
    ASSERT_EQ(rects.size(), 1u);
    const model::Rect* rect = rects[0];
    ASSERT_EQ(rect->position.keyframe_count(), count);
    for ( int i : {0, 1, 2, count / 2 + 1, count - 2, count - 1} )
    {
        EXPECT_DOUBLE_EQ(rect->position.keyframe(i)->time(), 600 * bunched(i, count)) << i;
        EXPECT_EQ(rect->position.keyframe(i)->get(), QPointF(i % 2 + 5, 5)) << i;
    }
}

TEST(SvgBudget, MalformedXmlIsStillReportedByTheParser)
{
    auto result = test::import_svg("<svg><g></svg>");
    EXPECT_FALSE(result->ok);
    ASSERT_EQ(result->errors.size(), 1);
    EXPECT_TRUE(result->errors[0].contains(QLatin1String("XML Parse Error")));
}

namespace {

struct BudgetCase
{
    friend void PrintTo(const BudgetCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    QByteArray xml;
    int elements;
    int depth;
    bool refused;
};

class XmlBudgetLimits : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(XmlBudgetLimits, CountsTheElementsTheReaderMeets)
{
    const BudgetCase& c = GetParam();
    bool refused = false;
    try
    {
        XmlBudget::check(c.xml, c.elements, c.depth);
    }
    catch ( const io::svg::SvgParseError& )
    {
        refused = true;
    }
    EXPECT_EQ(refused, c.refused);
}

// Markup that is not an element must not count, and what only looks like the end of a
// tag must not hide one: a limit of 3 elements or 3 levels, with the root counted.
INSTANTIATE_TEST_SUITE_P(Texts, XmlBudgetLimits, ::testing::Values(
    BudgetCase{"ExactlyAtTheLimits", "<svg><g><rect/></g></svg>", 3, 3, false},
    BudgetCase{"OneElementOver", "<svg><g/><g/><g/></svg>", 3, 3, true},
    BudgetCase{"OneLevelOver", "<svg><g><g><rect/></g></g></svg>", 4, 3, true},
    BudgetCase{"SiblingsAreNotNested", "<svg><g></g><g/><rect></rect></svg>", 4, 2, false},
    BudgetCase{"CommentsCharacterDataAndInstructions",
               "<?xml version=\"1.0\"?><?style a=\"<g>\"?><svg><!-- <g><g><g> --><![CDATA[<g><g><g>]]></svg>",
               1, 1, false},
    BudgetCase{"DocumentTypeWithoutDeclarations",
               "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">"
               "<svg><rect/></svg>", 2, 2, false},
    BudgetCase{"QuotedCloseIsNotSelfClosing",
               "<svg><g a='/>'><g b=\"x/>\"><rect/></g></g></svg>", 10, 3, true},
    BudgetCase{"QuotedBracketIsNotATag", "<svg a=\"<g>\"><g a='<g/>'/></svg>", 2, 2, false},
    BudgetCase{"ElementsFromAnEntity",
               "<!DOCTYPE svg [<!ENTITY e \"<g><g><g/></g></g>\">]><svg>&e;</svg>", 10, 3, true},
    BudgetCase{"Utf16", QByteArray("\xff\xfe") + QByteArray::fromRawData(
                   reinterpret_cast<const char*>(u"<svg><g><g><rect/></g></g></svg>"), 64), 10, 3, true}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

QByteArray letters(int count)
{
    return QByteArray(count, 'x');
}

struct TextCase
{
    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    QByteArray body;
    /// The length of each text as imported, in the drawing's order.
    std::vector<qsizetype> kept;
    bool cut;
};

class SvgTextBudget : public ::testing::TestWithParam<TextCase> {};

// Two million characters at 12 px took more than 4 GiB to draw (std::bad_alloc): the texts
// of a drawing share what they may cost, and what is over it is cut with a warning.
TEST_P(SvgTextBudget, CutsTextsThatWouldCostTooMuchToDraw)
{
    const TextCase& c = GetParam();
    auto result = test::import_svg(test::svg_doc(c.body));
    ASSERT_TRUE(result->ok) << result->errors.join(", ").toStdString();
    std::vector<qsizetype> kept;
    for ( const model::TextShape* text : test::all_of<model::TextShape>(*result) )
        kept.push_back(text->text.get().size());
    EXPECT_EQ(kept, c.kept);
    const auto cut = std::count_if(result->warnings.begin(), result->warnings.end(), [](const QString& text) {
        return text.contains(QLatin1String("is more than can be drawn"));
    });
    EXPECT_EQ(cut, c.cut ? 1 : 0) << result->warnings.join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Texts, SvgTextBudget, ::testing::Values(
    TextCase{"LongAtACommonSize", "<text font-size=\"12\">" + letters(400'000) + "</text>", {400'000}, false},
    TextCase{"TooLongAtACommonSize", "<text font-size=\"12\">" + letters(2'000'000) + "</text>", {400'000}, true},
    // Ten times the common size costs the square root of ten hundred a character.
    TextCase{"LongAtALargeSize", "<text font-size=\"6400\">" + letters(100'000) + "</text>", {40'000}, true},
    TextCase{"TwoTextsShareIt",
             "<text>" + letters(300'000) + "</text><text>" + letters(200'000) + "</text>", {300'000, 100'000}, true},
    // The parts of one text share it too; past the budget the spaces between them go as well,
    // and a part keeps none of its text, all with one warning.
    TextCase{"PartsOfOneText",
             "<text>" + letters(300'000) + " <tspan>" + letters(200'000) + "</tspan> <tspan>x</tspan></text>",
             {300'001, 99'999, 0}, true},
    // What a "use" draws again costs again.
    TextCase{"UsedTwice",
             "<defs><text id=\"t\">" + letters(300'000) + "</text></defs><use href=\"#t\"/><use href=\"#t\"/>",
             {300'000, 100'000}, true}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

/// The fill of every shape of @p svg, in the drawing's order.
std::vector<QColor> fills(const test::ImportedSvg& svg)
{
    std::vector<QColor> colors;
    for ( const model::Fill* fill : test::all_of<model::Fill>(svg) )
        colors.push_back(fill->color.get());
    return colors;
}

int style_sheet_warnings(const test::ImportedSvg& svg)
{
    return int(std::count_if(svg.warnings.begin(), svg.warnings.end(), [](const QString& text) {
        return text.contains(QLatin1String("style sheets are ignored"));
    }));
}

} // namespace

// A hundred thousand rules over twenty thousand elements, 2.5 MB of text, took minutes
// when every rule was tested on every element.
TEST(SvgBudget, RulesOfOtherClassesAreNotTested)
{
    constexpr int count = 20'000;
    QByteArray sheet;
    QByteArray shapes;
    for ( int i = 0; i < count; i++ )
    {
        sheet += ".c" + QByteArray::number(i) + "{fill:#0000" + QByteArray::number(i % 2 ? 255 : 128, 16) + "}";
        if ( i % 10 == 0 )
            shapes += "<rect class=\"c" + QByteArray::number(i + 1) + "\" width=\"1\" height=\"1\"/>";
    }
    auto result = test::import_svg(test::svg_doc("<style>" + sheet + "</style>" + shapes));
    ASSERT_TRUE(result->ok);
    EXPECT_EQ(style_sheet_warnings(*result), 0);
    EXPECT_EQ(fills(*result), std::vector<QColor>(count / 10, QColor(0, 0, 255)));
}

// Rules that all apply to all elements cost their product: past a budget the sheets are
// left out, with one warning, for the elements still to come.
TEST(SvgBudget, RulesOverEveryElementAreBounded)
{
    // Empty rules cost their tests only.
    const QByteArray sheet = "rect{fill:lime}" + QByteArray("rect{}").repeated(10'000);
    const QByteArray shapes = QByteArray("<rect width=\"1\" height=\"1\"/>").repeated(1'500);
    auto result = test::import_svg(test::svg_doc("<style>" + sheet + "</style>" + shapes));
    ASSERT_TRUE(result->ok);
    EXPECT_EQ(style_sheet_warnings(*result), 1) << result->warnings.join(", ").toStdString();
    const std::vector<QColor> colors = fills(*result);
    ASSERT_EQ(colors.size(), 1'500u);
    EXPECT_EQ(colors.front(), QColor(Qt::green));
    EXPECT_EQ(colors.back(), QColor(Qt::black));
}
