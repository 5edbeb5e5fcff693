// The keyframe clipboard format: its exact bytes, and what a paste accepts.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDataStream>
#include <QGuiApplication>
#include <QMimeData>

#include "gui/timeline/keyframe_clipboard.hpp"
#include "model/document.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/fill.hpp"

namespace {

using namespace orvanth;

// Puts raw bytes under the keyframe format, so that a test can offer payloads the writing side
// would not produce. A temporary result lives until the end of the full expression, long enough
// for a read in the same statement.
std::unique_ptr<QMimeData> mime_of(const QByteArray& bytes)
{
    auto mime = std::make_unique<QMimeData>();
    mime->setData(gui::keyframe_mime_type(), bytes);
    return mime;
}

class KeyframeClipboardTest : public ::testing::Test
{
protected:
    // Declared first because the nodes below are constructed with its address; it is also
    // destroyed after them.
    model::Document document;
    model::Group group{&document};
    model::Fill fill{&document};
    model::Path path{&document};
};

// Pins the layout byte for byte. A different order, integer width or variant encoding fails here
// even if copying and pasting still agree with each other.
TEST_F(KeyframeClipboardTest, WritesTypeCodeThenTheVariant)
{
    QByteArray bytes = gui::keyframe_clipboard_data(&group.transform->position, QPointF(1, 2));
    EXPECT_EQ(bytes.toHex(' '), QByteArray("00 00 00 06 00 00 00 1a 00 3f f0 00 00 00 00 00 00 "
                                           "40 00 00 00 00 00 00 00"));
}

TEST_F(KeyframeClipboardTest, CopyThenPasteThroughTheClipboard)
{
    gui::copy_keyframe_value(&group.transform->position, QPointF(3, 4));
    // Owned by the clipboard, so the test does not delete it.
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime);
    auto value = gui::read_keyframe_value(mime, &group.transform->position);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->toPointF(), QPointF(3, 4));
    // A colour is no position.
    EXPECT_FALSE(gui::read_keyframe_value(mime, &fill.color));
}

TEST_F(KeyframeClipboardTest, RefusesAnotherTypeBeforeReadingTheValue)
{
    // The type code says colour; what follows is no value at all.
    QByteArray bytes;
    // Written as qint32 to match the four-byte type code of the real format.
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << qint32(7) << quint32(0xffffffff);
    EXPECT_FALSE(gui::read_keyframe_value(mime_of(bytes).get(), &group.transform->position));
}

struct BrokenCase
{
    const char* name;
    QByteArray bytes;
};

class KeyframeClipboardBroken : public KeyframeClipboardTest, public ::testing::WithParamInterface<BrokenCase>
{
};

TEST_P(KeyframeClipboardBroken, OffersNothing)
{
    EXPECT_FALSE(gui::read_keyframe_value(mime_of(GetParam().bytes).get(), &group.transform->position));
}

// Each payload breaks at a different stage: no bytes, three of the four bytes of the type code, a
// value that stops after 14 of 25 bytes, and a matching type code followed by a variant that is
// not a point. The last one shows that the code alone does not suffice: the value read has to fit
// too.
INSTANTIATE_TEST_SUITE_P(Payloads, KeyframeClipboardBroken,
    ::testing::Values(BrokenCase{"Empty", {}}, BrokenCase{"TypeCodeCut", QByteArray::fromHex("000000")},
                      BrokenCase{"ValueCut", QByteArray::fromHex("000000060000001a003ff0000000")},
                      BrokenCase{"RightCodeWrongValue",
                                 QByteArray::fromHex("00000006000000020000000005")}),
    [](const auto& info) { return std::string(info.param.name); });

// Text that looks like a point is not parsed, and a null mime pointer is valid input that yields
// nothing.
TEST_F(KeyframeClipboardTest, NothingWithoutTheFormat)
{
    QMimeData mime;
    mime.setText(QStringLiteral("1, 2"));
    EXPECT_FALSE(gui::read_keyframe_value(&mime, &group.transform->position));
    EXPECT_FALSE(gui::read_keyframe_value(nullptr, &group.transform->position));
}

// A path is a custom type inside the variant, so it needs stream operators of its own to come
// through. The points differ in tangents and kind, which gives the comparison more to catch than
// positions. The same data is then refused for a position.
TEST_F(KeyframeClipboardTest, PathValuesSurvive)
{
    math::bezier::Bezier bezier({math::bezier::Point({0, 0}, {-1, 0}, {1, 0}, math::bezier::Symmetrical),
                                 math::bezier::Point({10, 5}, {9, 4}, {11, 6}, math::bezier::Smooth),
                                 math::bezier::Point({3, 8})},
                                true);
    auto mime = mime_of(gui::keyframe_clipboard_data(&path.shape, QVariant::fromValue(bezier)));
    auto value = gui::read_keyframe_value(mime.get(), &path.shape);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->value<math::bezier::Bezier>(), bezier);
    EXPECT_FALSE(gui::read_keyframe_value(mime.get(), &group.transform->position));
}

} // namespace
