// Gradient colour data: stops from the property list, midpoints and alpha merged into
// the stops the document keeps.

#include <gtest/gtest.h>

#include "io/aep/aep_parser.hpp"
#include "io/aep/gradient.hpp"

using namespace orvanth::io::aep;

namespace {

// Checks gradient data at two levels. Gradients built by hand from offset, midpoint and value go
// through to_qt(), which merges colour and alpha stops into one Qt list. Property list text goes
// through parse_gradient_xml(), and smaller pieces of it through xml_value() and cos_color(), to
// pin down order, value types and the errors raised for damaged input.
GradientStop<QColor> color_stop(double offset, QColor color, double midpoint = 0.5)
{
    return {offset, midpoint, color};
}

// The midpoint stays at 0.5, so these stops never ask for a stop between them.
GradientStop<double> alpha_stop(double offset, double alpha)
{
    return {offset, 0.5, alpha};
}

TEST(AepGradientStopsTest, UnevenMidpointGetsAStopOfItsOwn)
{
    Gradient gradient;
    // Two stops go in and three come out: a midpoint of 0.25 on the span from 0 to 1 lands at
    // offset 0.25.
    gradient.color_stops.push_back(color_stop(0, Qt::black, 0.25));
    gradient.color_stops.push_back(color_stop(1, Qt::white));
    const QGradientStops stops = gradient.to_qt();
    ASSERT_EQ(stops.size(), 3);
    EXPECT_DOUBLE_EQ(stops[1].first, 0.25);
    // The tolerance is one step of an 8-bit channel, as colours do not keep a double exactly.
    EXPECT_NEAR(stops[1].second.redF(), 0.25, 1.0 / 255);
    EXPECT_NEAR(stops[1].second.blueF(), 0.25, 1.0 / 255);
    EXPECT_EQ(stops[2].second, QColor(Qt::white));
    // Without alpha stops the colours come out opaque.
    EXPECT_EQ(stops[0].second.alpha(), 255);
}

TEST(AepGradientStopsTest, AlphaIsInterpolatedAtEachColourStop)
{
    Gradient gradient;
    gradient.color_stops.push_back(color_stop(0, Qt::red));
    gradient.color_stops.push_back(color_stop(0.5, Qt::green));
    gradient.color_stops.push_back(color_stop(1, Qt::blue));
    // Alpha falls from 1 to 0 over the whole span, so the green stop at 0.5 gets 0.5 and the blue
    // one at 1 gets 0. No stop is added, since the alpha offsets coincide with colour offsets.
    gradient.alpha_stops.push_back(alpha_stop(0, 1));
    gradient.alpha_stops.push_back(alpha_stop(1, 0));
    const QGradientStops stops = gradient.to_qt();
    ASSERT_EQ(stops.size(), 3);
    EXPECT_NEAR(stops[1].second.alphaF(), 0.5, 1.0 / 255);
    EXPECT_EQ(stops[2].second.alpha(), 0);

    GradientStops<double> late;
    late.push_back(alpha_stop(0.2, 0.3));
    late.push_back(alpha_stop(0.8, 0.9));
    // Both calls below share this index while their offsets rise; it goes back to 0 before another
    // list is asked.
    int index = 0;
    // Outside the stops the nearest value holds and nothing is extrapolated: 0.1 lies before the
    // first stop at 0.2, 0.9 after the last at 0.8.
    EXPECT_DOUBLE_EQ(late.value_at(0.1, index), 0.3);
    EXPECT_DOUBLE_EQ(late.value_at(0.9, index), 0.9);
    index = 0;
    // An empty list means full opacity.
    EXPECT_DOUBLE_EQ(GradientStops<double>().value_at(0.5, index), 1);
}

TEST(AepGradientStopsTest, PropertyListIsReadAndSorted)
{
    // Builds one entry of the stops list. Its numbers are the offset, the midpoint 0.5 and three
    // colour channels; the array.type element only describes the array and is not a value.
    auto stop = [](const char* key, double offset) {
        return QStringLiteral("<prop.pair><key>%1</key><prop.list><prop.pair><key>Stops Color</key><array>"
                              "<array.type><float/></array.type><float>%2</float><float>0.5</float>"
                              "<float>1</float><float>1</float><float>1</float></array></prop.pair></prop.list></prop.pair>")
            .arg(QLatin1String(key)).arg(offset);
    };
    // The blanks before the root and the newline after it belong to the input, and the parser has
    // to accept them.
    const QString xml = QStringLiteral("  <prop.map><prop.list><prop.pair><key>Gradient Color Data</key><prop.list>"
                                       "<prop.pair><key>Color Stops</key><prop.list><prop.pair><key>Stops List</key><prop.list>")
                        + stop("a", 0.7) + stop("b", 0.1) + stop("c", 0.4)
                        + QStringLiteral("</prop.list></prop.pair></prop.list></prop.pair>"
                                         "<prop.pair><key>Alpha Stops</key><prop.list><prop.pair><key>Stops List</key>"
                                         "<prop.list></prop.list></prop.pair></prop.list></prop.pair>"
                                         "</prop.list></prop.pair></prop.list></prop.map>\n");
    const Gradient gradient = parse_gradient_xml(xml);
    // Document order is 0.7, 0.1, 0.4 and key order is the same, so only sorting by offset gives
    // the order expected here.
    ASSERT_EQ(gradient.color_stops.size(), 3u);
    EXPECT_DOUBLE_EQ(gradient.color_stops[0].offset, 0.1);
    EXPECT_DOUBLE_EQ(gradient.color_stops[1].offset, 0.4);
    EXPECT_DOUBLE_EQ(gradient.color_stops[2].offset, 0.7);
    EXPECT_TRUE(gradient.alpha_stops.empty());
}

TEST(AepGradientStopsTest, DamagedDataRaisesCosErrors)
{
    // Callers recover from COS errors only, so every shape of damage must be one.
    EXPECT_THROW(parse_gradient_xml(QStringLiteral("not xml")), CosError);
    // Well-formed XML can still lack the path to the gradient data, which is reported as a path
    // error.
    EXPECT_THROW(parse_gradient_xml(QStringLiteral("<prop.map><prop.list></prop.list></prop.map>")), CosPathError);
    // Three numbers are too few for a colour: cos_color() wants four, alpha first, as the last
    // check shows with opaque red.
    EXPECT_THROW(AepParser::cos_color(CosParser("[1 1 1]").parse()), CosError);
    // 100000 open elements, none of them closed, must end in an ordinary error and not exhaust the
    // stack.
    EXPECT_THROW(parse_gradient_xml(QString(QStringLiteral("<array>")).repeated(100000)), CosError);
    EXPECT_EQ(AepParser::cos_color(CosParser("[1 1 0 0]").parse()), QColor(255, 0, 0));
}

TEST(AepGradientStopsTest, PropertyListValues)
{
    QDomDocument dom;
    dom.setContent(QStringLiteral("<prop.map><prop.list><prop.pair><key>a</key><float>2.5</float></prop.pair>"
                                  "<prop.pair><key>b</key><array><array.type/><int>3</int><string>x</string></array></prop.pair>"
                                  "</prop.list></prop.map>"));
    // The root element is converted, not the document. Pairs become entries found by key, and
    // array items are found by position.
    const CosValue value = xml_value(dom.documentElement());
    EXPECT_EQ(get(value, "a").get<CosValue::Index::Number>(), 2.5);
    EXPECT_EQ(get(value, "b", 0).get<CosValue::Index::Number>(), 3);
    EXPECT_EQ(get(value, "b", 1).get<CosValue::Index::String>(), QStringLiteral("x"));
    // The array has three child elements but two values: array.type is skipped, so index 0 is the
    // number 3.
    EXPECT_EQ(get(value, "b").get<CosValue::Index::Array>().size(), 2u);
}

} // namespace
