// The progress maximum of a read: every element the reader has a handler for, at any
// depth and in any namespace prefix, counted once; other elements not at all.

#include <gtest/gtest.h>

#include <QBuffer>

#include "svg_import_support.hpp"

using namespace orvanth;

TEST(SvgProgress, MaximumCountsEveryElementWithAHandler)
{
    const QByteArray text = test::svg_doc(
        "<g><rect width=\"1\" height=\"1\"/><g><circle r=\"1\"/></g></g>"
        "<defs><path d=\"M 0 0 L 1 1\"/><linearGradient id=\"l\"/></defs>"
        "<title>drawn</title><desc/>"
        "<svg:rect xmlns:svg=\"http://www.w3.org/2000/svg\" width=\"1\" height=\"1\"/>"
        "<a><text>word</text></a>");
    model::Document document;
    io::svg::SvgFormat format;
    std::vector<int> maxima;
    QObject::connect(&format, &io::ImportExport::progress_max_changed, [&maxima](int max) { maxima.push_back(max); });
    QBuffer buffer;
    buffer.setData(text);
    ASSERT_TRUE(format.open(buffer, QStringLiteral("drawing.svg"), &document, {}));
    // The root svg, two g, rect, circle, path, the prefixed rect, a and text.
    EXPECT_EQ(maxima, std::vector<int>{9});
}
