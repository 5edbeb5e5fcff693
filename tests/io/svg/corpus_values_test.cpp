// Every path, transform, colour and style sheet of the SVG conformance corpus goes through
// the parsers: nothing may crash, hang or trip the sanitizers, and geometry stays finite.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QXmlStreamReader>

#include <cmath>
#include <vector>

#include "io/svg/detail/css_parser.hpp"
#include "io/svg/detail/path_d_parser.hpp"
#include "io/svg/detail/svg_transform.hpp"
#include "io/svg/parse_color.hpp"
#include "support/corpus.hpp"

using namespace orvanth::io::svg;
using namespace orvanth::io::svg::detail;

namespace {

// Both overloads accept a value only if no component is NaN or infinite, so one bad coordinate is
// enough to fail the sweep.
bool finite(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

bool finite(const QTransform& t)
{
    for ( double v : {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()} )
        if ( !std::isfinite(v) )
            return false;
    return true;
}

struct Totals
{
    int files = 0;
    int paths = 0;
    int transforms = 0;
    int colours = 0;
    int style_sheets = 0;
};

// ASSERT_TRUE needs a void function and returns only from this one. The caller therefore has to
// ask HasFatalFailure() before going on to the next file.
void read_file(const QString& file_name, Totals& totals)
{
    QFile file(file_name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file_name.toStdString();
    totals.files++;

    QXmlStreamReader xml(&file);
    std::vector<CssStyleBlock> blocks;
    // The parser writes into blocks, so blocks is declared first and outlives it. One parser takes
    // all the CSS of a file, and its records pile up there.
    CssParser css(blocks);
    bool in_style = false;
    // Malformed XML also ends this loop, because atEnd() turns true after a reader error. What was
    // read before the error has been checked, and the error itself is no failure.
    while ( !xml.atEnd() )
    {
        xml.readNext();
        if ( xml.isStartElement() )
        {
            in_style = xml.name() == QLatin1String("style");
            for ( const QXmlStreamAttribute& attribute : xml.attributes() )
            {
                QStringView name = attribute.name();
                QString value = attribute.value().toString();
                if ( name == QLatin1String("d") || name == QLatin1String("path") )
                {
                    totals.paths++;
                    auto path = PathDParser(value).parse();
                    for ( const auto& bez : path.beziers() )
                        for ( const auto& point : bez.points() )
                            ASSERT_TRUE(finite(point.pos) && finite(point.tan_in) && finite(point.tan_out))
                                << file_name.toStdString() << ": " << value.toStdString();
                }
                else if ( name.endsWith(QLatin1String("ransform")) )
                {
                    // The suffix without its first letter matches both "transform" and
                    // "gradientTransform", whose T differs in case.
                    totals.transforms++;
                    ASSERT_TRUE(finite(svg_transform(value, {}).matrix)) << file_name.toStdString() << ": " << value.toStdString();
                }
                else if ( name == QLatin1String("fill") || name == QLatin1String("stroke")
                          || name == QLatin1String("stop-color") || name == QLatin1String("color") )
                {
                    totals.colours++;
                    // The result is dropped on purpose: an unreadable colour is fine here, a crash
                    // or a sanitizer report is not.
                    parse_color(value);
                }
                else if ( name == QLatin1String("style") )
                {
                    // A style attribute holds bare declarations, so they get a dummy selector to
                    // form a rule: "fill:red" is parsed as "x{fill:red}". These do not count as
                    // style sheets.
                    css.parse(QStringLiteral("x{%1}").arg(value));
                }
            }
        }
        else if ( xml.isCharacters() && in_style )
        {
            // CDATA sections arrive here as well. The counter goes up for each run of text,
            // whitespace included, not for each style element.
            totals.style_sheets++;
            css.parse(xml.text().toString());
        }
        else if ( xml.isEndElement() )
        {
            in_style = false;
        }
    }
}

} // namespace

TEST(SvgCorpusValues, ReadWithoutFault)
{
    ORVANTH_REQUIRE_CORPUS("svg/resvg/tests");
    Totals totals;
    QDirIterator files(orvanth::test::corpus_dir(QStringLiteral("svg/resvg/tests")), {QStringLiteral("*.svg")},
                       QDir::Files, QDirIterator::Subdirectories);
    while ( files.hasNext() )
    {
        read_file(files.next(), totals);
        // Stops at the first file with a fatal failure, whose message names the file and the
        // value.
        if ( HasFatalFailure() )
            return;
    }
    // The corpus exercises every parser; an empty sweep would prove nothing.
    EXPECT_GT(totals.files, 0);
    EXPECT_GT(totals.paths, 0);
    EXPECT_GT(totals.transforms, 0);
    EXPECT_GT(totals.colours, 0);
    EXPECT_GT(totals.style_sheets, 0);
}
