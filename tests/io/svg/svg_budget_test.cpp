// Files small to send that would cost the DOM without end: refused before it is built.

#include <gtest/gtest.h>

#include <QBuffer>

#include "app/log/logger.hpp"
#include "io/svg/detail/xml_budget.hpp"
#include "io/svg/svg_parse_error.hpp"
#include "io/svg/svg_mime.hpp"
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
