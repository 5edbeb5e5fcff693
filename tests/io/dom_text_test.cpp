/*
 * Compares the project's DOM serializer with QDom's own output on a tree built to reach its layout
 * and escaping cases, then checks the one thing QDom cannot serve as reference for, the order of
 * attributes. The first test therefore needs a tree without competing attributes, while the second
 * spells out its expected text.
 */
#include "io/dom_text.hpp"

#include <gtest/gtest.h>

#include <QDomDocument>

using namespace orvanth;

namespace {

/// A tree with every layout case QDom has: nesting, empty elements, text alone, text
/// between elements, and the characters it escapes, each element holding at most one
/// attribute so that QDom's own order cannot differ.
QDomDocument layout_tree()
{
    QDomDocument dom;
    QDomElement root = dom.createElement(QStringLiteral("svg"));
    dom.appendChild(root);
    root.setAttribute(QStringLiteral("xmlns"), QStringLiteral("http://www.w3.org/2000/svg"));

    QDomElement title = dom.createElement(QStringLiteral("title"));
    root.appendChild(title);
    // Mixes markup characters, a CDATA end, a tab, a CR LF pair and a non-ASCII letter, so
    // escaping and encoding are both compared.
    title.appendChild(dom.createTextNode(QStringLiteral("a < b & \"c\" ]]> d\te\r\nf é")));

    QDomElement group = dom.createElement(QStringLiteral("g"));
    root.appendChild(group);
    // Holds both kinds of quote and the line breaks, which need other escapes in an attribute than
    // in text.
    group.setAttribute(QStringLiteral("data-x"), QStringLiteral("<&\"]]>\n\t\r'"));
    QDomElement empty = dom.createElement(QStringLiteral("rect"));
    group.appendChild(empty);
    empty.setAttribute(QStringLiteral("width"), QStringLiteral("4"));
    group.appendChild(dom.createElement(QStringLiteral("circle")));

    QDomElement text = dom.createElement(QStringLiteral("text"));
    root.appendChild(text);
    text.appendChild(dom.createTextNode(QStringLiteral("before ")));
    QDomElement span = dom.createElement(QStringLiteral("tspan"));
    text.appendChild(span);
    span.appendChild(dom.createTextNode(QStringLiteral("inside")));
    text.appendChild(dom.createTextNode(QStringLiteral(" after")));
    QDomElement last = dom.createElement(QStringLiteral("tspan"));
    text.appendChild(last);
    // An element whose only child is an element, inside a parent that also holds text: the
    // indentation rules of both meet here.
    last.appendChild(dom.createElement(QStringLiteral("a")));

    root.appendChild(dom.createElement(QStringLiteral("defs")));
    return dom;
}

// The parameter is the indent handed to both serializers.
class DomTextLayoutTest : public ::testing::TestWithParam<int>
{
};

} // namespace

TEST_P(DomTextLayoutTest, LaysTextOutAsQDom)
{
    const QDomDocument dom = layout_tree();
    EXPECT_EQ(io::dom_text(dom, GetParam()).toStdString(), dom.toByteArray(GetParam()).toStdString());
}

// For QDom -1 means no added whitespace at all, while 0 still breaks lines but does not indent
// them.
INSTANTIATE_TEST_SUITE_P(Indents, DomTextLayoutTest, ::testing::Values(-1, 0, 1, 4));

TEST(DomTextTest, AttributesComeDeclarationsFirstThenByName)
{
    QDomDocument dom;
    QDomElement root = dom.createElement(QStringLiteral("svg"));
    dom.appendChild(root);
    // Set in scrambled order, so insertion order cannot pass. Each value is the first two letters
    // of its name, which ties it to its attribute: viewBox gets "vi". By name, version precedes
    // viewBox because 'e' sorts before 'i'.
    for ( const char* name : {"width", "xmlns:xlink", "id", "xmlns", "viewBox", "height", "xmlns:dc", "version"} )
        root.setAttribute(QString::fromLatin1(name), QString::fromLatin1(name).left(2));
    QDomElement child = dom.createElement(QStringLiteral("rect"));
    root.appendChild(child);
    child.setAttribute(QStringLiteral("y"), QStringLiteral("2"));
    child.setAttribute(QStringLiteral("x"), QStringLiteral("1"));

    EXPECT_EQ(io::dom_text(dom, -1).toStdString(),
              R"(<svg xmlns="xm" xmlns:dc="xm" xmlns:xlink="xm" height="he" id="id" version="ve" viewBox="vi" width="wi">)"
              R"(<rect x="1" y="2"/></svg>)");
}
