/*
 * Exercises named colours as entries of a document's swatch: the icon and brush made from them,
 * undoable removal, and the signals of the list that holds them. Most cases insert a colour with
 * add_to_swatch, change it, then read the icon back as a pixel or count signals with a spy.
 * AssetUser stands for a fill that refers to a colour, so removal can be tried both while the
 * colour is in use and after. The last test destroys the fill and the document in either order
 * while the colour sits in the undo history.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QSignalSpy>

#include "model/assets/assets.hpp"
#include "model/assets/named_color.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/document.hpp"

#include "asset_user.hpp"

using namespace orvanth::model;
using orvanth::model::test::AssetUser;

namespace {

// One corner pixel is enough to tell the colour of an icon filled evenly; the opposite corner is
// checked once, for a new colour.
QColor icon_color(const BrushStyle& style)
{
    return style.instance_icon().pixmap(BrushStyle::icon_size).toImage().pixelColor(0, 0);
}

// The list takes ownership and the returned pointer only borrows. The insertion bypasses the undo
// stack, so tests that count undo steps start from zero.
NamedColor* add_to_swatch(Document& document, QColor color = Qt::black)
{
    auto named = std::make_unique<NamedColor>(&document);
    named->color.set(color);
    return document.assets()->colors->values.insert(std::move(named));
}

} // namespace

TEST(NamedColorTest, NewColorIsAnUnnamedBlack)
{
    Document document;
    NamedColor color(&document);
    EXPECT_EQ(color.color.get(), QColor(0, 0, 0, 255));
    EXPECT_TRUE(color.name.get().isEmpty());
    EXPECT_EQ(color.object_name(), "Unnamed Color");
    const QImage icon = color.instance_icon().pixmap(BrushStyle::icon_size).toImage();
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_EQ(icon.pixelColor(31, 31), QColor(Qt::black));
}

TEST(NamedColorTest, ColourChangeRedrawsTheIcon)
{
    Document document;
    NamedColor color(&document);
    // Reading the icon before the change matters: a picture kept from this read would show up
    // below as a stale black.
    ASSERT_EQ(icon_color(color), QColor(Qt::black));
    QSignalSpy changed(&color, &BrushStyle::style_changed);

    color.color.set(Qt::red);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(icon_color(color), QColor(Qt::red));
    // A plain colour gives the same brush whatever rectangle it is asked to fill.
    EXPECT_EQ(color.constrained_brush_style(0, QRectF(3, 4, 50, 60)), color.brush_style(0));
}

TEST(NamedColorTest, AnimatedColourBrushFollowsTimeAndIconShowsTheFirstFrame)
{
    Document document;
    NamedColor* color = add_to_swatch(document);
    color->color.set_keyframe(0, QColor(Qt::red));
    color->color.set_keyframe(10, QColor(Qt::blue));
    // The current time is moved to the blue keyframe so that the red icon expected at the end can
    // only come from time 0, not from the present value.
    document.set_current_time(10);

    EXPECT_EQ(color->brush_style(10).color(), QColor(Qt::blue));
    EXPECT_EQ(color->brush_style(0).color(), QColor(Qt::red));
    EXPECT_EQ(color->brush_style(10).style(), Qt::SolidPattern);
    EXPECT_EQ(icon_color(*color), QColor(Qt::red));
}

TEST(NamedColorTest, UsedColourStaysUntilItsUseIsCleared)
{
    Document document;
    NamedColor* color = add_to_swatch(document);
    AssetUser fill(&document);
    fill.use.set_ref(color);

    // While a fill refers to the colour, even true removes nothing and leaves no undo step.
    EXPECT_FALSE(color->remove_if_unused(true));
    EXPECT_EQ(document.undo_stack().count(), 0);

    fill.use.set_ref(nullptr);
    // With the use cleared, false still keeps the colour; the same call with true then removes it
    // as a single undo step.
    EXPECT_FALSE(color->remove_if_unused(false));
    EXPECT_TRUE(color->remove_if_unused(true));
    EXPECT_EQ(document.undo_stack().count(), 1);
    EXPECT_EQ(document.assets()->colors->values.size(), 0);
    document.undo_stack().undo();
    EXPECT_EQ(document.assets()->colors->values.size(), 1);
}

TEST(NamedColorTest, SwatchReportsColourChangesAtTheCurrentPosition)
{
    Document document;
    NamedColorList* swatch = document.assets()->colors.get();
    NamedColor* first = add_to_swatch(document);
    // Inserting at index 0 moves the first colour from 0 to 1, so the signal must carry its
    // position at the time of the change, not the one it was inserted at.
    swatch->values.insert(std::make_unique<NamedColor>(&document), 0);
    QSignalSpy changed(swatch, &NamedColorList::color_changed);

    first->color.set(Qt::green);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 1);
    EXPECT_EQ(changed[0][1].value<NamedColor*>(), first);

    QSignalSpy removed(swatch, &NamedColorList::color_removed);
    // Holding the removed colour keeps it alive for one more change, which the list must no longer
    // report: the count stays at 1.
    auto taken = swatch->values.remove(1);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed[0][0].toInt(), 1);
    taken->color.set(Qt::blue);
    EXPECT_EQ(changed.count(), 1);
}

/// A fill uses a colour that an undoable removal took away: whichever side is destroyed
/// first, the other must not touch it afterwards (run under AddressSanitizer).
class RemovedColourLifetimeTest : public ::testing::TestWithParam<bool> {};

TEST_P(RemovedColourLifetimeTest, ClosesCleanly)
{
    const bool fill_goes_first = GetParam();
    auto document = std::make_unique<Document>();
    NamedColor* color = add_to_swatch(*document, Qt::red);
    auto fill = std::make_unique<AssetUser>(document.get());
    fill->use.set_ref(color);

    QSignalSpy users_changed(color, &DocumentNode::users_changed);
    // The colour leaves the list but stays alive for undo. The fill reads null meanwhile, yet
    // remains among the colour's users and no signal is sent, so undo brings the reference back
    // without setting it again.
    document->push_command(new orvanth::command::RemoveObject<NamedColor>(color, &document->assets()->colors->values));
    EXPECT_EQ(fill->use.get(), nullptr);
    EXPECT_TRUE(color->users().contains(&fill->use));
    EXPECT_EQ(users_changed.count(), 0);

    document->undo_stack().undo();
    EXPECT_EQ(fill->use.get(), color);
    // Redo takes the colour out of the swatch again, so that both orders below start with it held
    // for undo only.
    document->undo_stack().redo();

    if ( fill_goes_first )
    {
        fill.reset();
        document.reset();
    }
    else
    {
        document.reset();
        EXPECT_EQ(fill->use.get(), nullptr);
        fill.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Order, RemovedColourLifetimeTest, ::testing::Bool(),
    [](const auto& info) { return info.param ? "FillDestroyedFirst" : "DocumentClosedFirst"; });
