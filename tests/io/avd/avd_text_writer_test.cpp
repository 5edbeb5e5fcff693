// The drawable writer's text: element by element, laid out as dom_text() lays out a QDom tree.

#include <QBuffer>
#include <QDomDocument>

#include <gtest/gtest.h>

#include "avd_support.hpp"
#include "io/avd/avd_element.hpp"
#include "io/avd/avd_text_writer.hpp"
#include "io/dom_text.hpp"

using namespace orvanth;
using io::avd::Element;

namespace {

/// The same element as QDom holds it, for dom_text().
QDomElement to_dom(QDomDocument& dom, const Element& element)
{
    QDomElement out = dom.createElement(element.tag());
    for ( const auto& [name, value] : element.attributes() )
        out.setAttribute(name, value);
    for ( const auto& child : element.children() )
        out.appendChild(to_dom(dom, *child));
    return out;
}

// Builds the reference text from a QDom copy of the tree, without touching TextWriter, so a test
// that compares the two checks the writer against separate code.
QByteArray dom_layout(const Element& root)
{
    QDomDocument dom;
    dom.appendChild(to_dom(dom, root));
    return io::dom_text(dom, 4);
}

// The buffer is read only after finish(), since the writer may still hold text until then.
QByteArray written(const Element& root)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    io::avd::TextWriter writer(buffer);
    writer.write(root);
    EXPECT_TRUE(writer.finish());
    return buffer.data();
}

/// Every case of a drawable's layout: nesting, empty elements, attributes out of order,
/// set again and taken away, a child put first, and the characters that are escaped.
Element layout_tree()
{
    Element root(QStringLiteral("animated-vector"));
    // The names are deliberately unsorted, and each value is the last three characters of its
    // name: "android:width" gets "dth", "xmlns" gets "lns".
    for ( const char* name : {"xmlns:android", "android:width", "xmlns", "android:height", "xmlns:aapt"} )
        root.set_attribute(QString::fromLatin1(name), QString::fromLatin1(name).right(3));
    Element& group = root.append(QStringLiteral("group"));
    group.set_attribute(QStringLiteral("android:name"), QStringLiteral("first"));
    group.set_attribute(QStringLiteral("android:scaleX"), QStringLiteral("2"));
    // Replaces "first" under the same name. The value mixes markup characters, line breaks, a tab
    // and text beyond ASCII, the emoji being two UTF-16 units in a QString.
    group.set_attribute(QStringLiteral("android:name"), QStringLiteral("<&\"]]>\n\t\r' é 😀"));
    group.remove_attribute(QStringLiteral("android:scaleX"));
    Element& path = group.append(QStringLiteral("path"));
    // append() returns the new element, so the chain nests: gradient inside aapt:attr inside path.
    // The path gets its own attribute only after it has a child.
    path.append(QStringLiteral("aapt:attr")).append(QStringLiteral("gradient")).set_attribute(QStringLiteral("android:type"), QStringLiteral("linear"));
    path.set_attribute(QStringLiteral("android:fillType"), QStringLiteral("nonZero"));
    group.append(QStringLiteral("path"));
    auto clip = std::make_unique<Element>(QStringLiteral("clip-path"));
    clip->set_attribute(QStringLiteral("android:pathData"), QStringLiteral("M 0,0 Z"));
    group.prepend(std::move(clip));
    root.append(QStringLiteral("target")).append(QStringLiteral("aapt:attr")).append(QStringLiteral("set"));
    return root;
}

} // namespace

TEST(AvdTextWriterTest, WritesWhatDomTextWritesOfTheSameTree)
{
    const Element root = layout_tree();
    EXPECT_EQ(written(root).toStdString(), dom_layout(root).toStdString());
}

TEST(AvdTextWriterTest, ElementsOpenedAndClosedAreLaidOutAsAWholeTree)
{
    const Element root = layout_tree();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    io::avd::TextWriter writer(buffer);
    writer.begin(root);
    for ( const auto& child : root.children() )
    {
        // begin() must leave the children out, as the loops write them; otherwise they would
        // appear twice. Each begin() is closed by its own end(), parents last.
        writer.begin(*child);
        for ( const auto& grandchild : child->children() )
            writer.write(*grandchild);
        writer.end();
    }
    writer.end();
    EXPECT_TRUE(writer.finish());
    EXPECT_EQ(buffer.data().toStdString(), dom_layout(root).toStdString());
}

// A file is not held whole: it goes to the device in blocks, between elements.
TEST(AvdTextWriterTest, TextGoesOutInBlocksWhileItIsWritten)
{
    Element root(QStringLiteral("set"));
    // The "é" takes two bytes in UTF-8, so sizes counted in characters would differ from the bytes
    // written.
    for ( int i = 0; i < 20000; i++ )
        root.append(QStringLiteral("objectAnimator")).set_attribute(QStringLiteral("android:valueFrom"), QStringLiteral("é%1").arg(i));

    test::WriteLog device;
    io::avd::TextWriter writer(device);
    writer.write(root);
    // Counted before finish(), so that a writer which kept everything for one last flush would
    // fail here.
    const std::size_t before_finish = device.writes.size();
    EXPECT_TRUE(writer.finish());

    const QByteArray expected = dom_layout(root);
    EXPECT_GT(before_finish, 4u);
    for ( const QByteArray& block : device.writes )
    {
        EXPECT_LT(block.size(), expected.size() / 4);
        // A block that ends in a newline was not cut inside a tag or a value.
        EXPECT_TRUE(block.endsWith('\n'));
    }
    EXPECT_EQ(device.all().toStdString(), expected.toStdString());
}

TEST(AvdTextWriterTest, ARefusedWriteFailsTheFinish)
{
    QBuffer buffer;
    // QBuffer refuses writes when opened read-only. write() reports nothing here, so the failure
    // has to be remembered until finish().
    buffer.open(QIODevice::ReadOnly);
    io::avd::TextWriter writer(buffer);
    writer.write(layout_tree());
    EXPECT_FALSE(writer.finish());
}
