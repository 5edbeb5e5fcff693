// The colour panel: which signals each kind of edit gives, and what the widgets then show.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include "gui/widgets/color_selector.hpp"
#include "huebench/color_line_edit.hpp"
#include "huebench/color_wheel.hpp"
#include "style_panel_fixture.hpp"

using orvanth::gui::ColorSelector;

namespace {

// Edits the colour panel through its child widgets or its setters and counts the signals that
// follow. A "changed" signal accompanies each new colour, while "committed" waits for the end of a
// user's edit, such as a released slider; calls from code do not commit. The selector reads its
// colours from the settings when it is built, so the set-up prepares those first, and a second
// selector stands for a restarted program.
class ColorSelectorTest : public testing::Test
{
protected:
    void SetUp() override { orvanth::test::prepare_style_settings(); }

    // Finds a widget by object name, which ties these tests to the names used in the panel. EXPECT
    // is used because gtest's ASSERT macros need a function returning void; a missing child is
    // reported and comes back as null.
    template<class T>
    T* child(ColorSelector& selector, const char* name)
    {
        auto found = selector.findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }

    struct Spies
    {
        // Counting starts here, so colours set before the spies are made leave no trace in them.
        explicit Spies(ColorSelector& selector)
            : changed(&selector, &ColorSelector::current_color_changed),
              committed(&selector, &ColorSelector::current_color_committed),
              cleared(&selector, &ColorSelector::current_color_cleared),
              secondary(&selector, &ColorSelector::secondary_color_changed)
        {}
        QSignalSpy changed;
        QSignalSpy committed;
        QSignalSpy cleared;
        QSignalSpy secondary;
    };

    static void mouse(QWidget* widget, QEvent::Type type, QPoint at)
    {
        // A release lists no held buttons, since the left one has just gone up.
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
};

TEST_F(ColorSelectorTest, GreyKeepsTheHueOfTheColourBefore)
{
    ColorSelector selector;
    Spies spies(selector);
    selector.set_current_color(Qt::blue);
    // Grey has no hue of its own, so the hue sliders keep the 240 of the blue before it.
    selector.set_current_color(QColor(128, 128, 128));
    EXPECT_EQ(spies.changed.count(), 2);
    EXPECT_EQ(spies.committed.count(), 0);
    EXPECT_EQ(child<QSlider>(selector, "slider_hsv_hue")->value(), 240);
    EXPECT_EQ(child<QSlider>(selector, "slider_hsl_hue")->value(), 240);
    EXPECT_EQ(selector.current_color(), QColor(128, 128, 128));

    orvanth::test::prepare_style_settings();
    // Stored before the selector is built, as it is read only then. With no earlier colour to
    // borrow from, the hue falls back to 0.
    app::settings::set(QStringLiteral("tools"), QStringLiteral("color_main"), QStringLiteral("#808080"));
    ColorSelector grey;
    EXPECT_EQ(grey.findChild<QSlider*>("slider_hsv_hue")->value(), 0);
}

TEST_F(ColorSelectorTest, TypedNameBringsItsAlphaAndCommits)
{
    ColorSelector selector;
    Spies spies(selector);
    auto line = child<huebench::ColorLineEdit>(selector, "color_line_edit");
    // Eight digits are read with alpha first: 80 is 128, then ff, 00, 00 for red, green and blue.
    line->setText("#80ff0000");
    // setText() does not emit this signal; sending it by hand stands for pressing Enter or leaving
    // the field.
    Q_EMIT line->editingFinished();
    ASSERT_EQ(spies.changed.count(), 1);
    ASSERT_EQ(spies.committed.count(), 1);
    EXPECT_EQ(selector.current_color(), QColor(255, 0, 0, 128));
    EXPECT_EQ(child<QSlider>(selector, "slider_alpha")->value(), 128);
    EXPECT_EQ(child<QSlider>(selector, "slider_rgb_r")->value(), 255);

    // A name that means nothing changes nothing.
    line->setText("#zz");
    Q_EMIT line->editingFinished();
    EXPECT_EQ(spies.changed.count(), 1);
    // The line goes back to the last valid colour instead of keeping the bad text.
    EXPECT_EQ(line->text(), "#80ff0000");
}

TEST_F(ColorSelectorTest, WheelDragKeepsAlphaAndCommitsAtTheEnd)
{
    ColorSelector selector;
    selector.resize(345, 447);
    // The wheel needs its laid-out size before its centre can be taken.
    selector.show();
    selector.set_current_color(QColor(10, 20, 30, 100));
    Spies spies(selector);
    auto wheel = child<huebench::ColorWheel>(selector, "color_hsv");
    const QPoint centre = wheel->rect().center();
    mouse(wheel, QEvent::MouseButtonPress, centre);
    mouse(wheel, QEvent::MouseMove, centre + QPoint(5, 5));
    // At least one change for the press and one for the move; further ones would be allowed.
    EXPECT_GE(spies.changed.count(), 2);
    EXPECT_EQ(spies.committed.count(), 0);
    // The wheel is dragged over a half-transparent colour, whose alpha of 100 has to survive each
    // change.
    EXPECT_EQ(selector.current_color().alpha(), 100);
    mouse(wheel, QEvent::MouseButtonRelease, centre + QPoint(5, 5));
    EXPECT_EQ(spies.committed.count(), 1);
    EXPECT_EQ(selector.current_color().alpha(), 100);
}

TEST_F(ColorSelectorTest, SliderEditsOneComponent)
{
    ColorSelector selector;
    selector.set_current_color(QColor(10, 20, 30));
    Spies spies(selector);
    child<QSlider>(selector, "slider_rgb_g")->setValue(200);
    EXPECT_EQ(selector.current_color(), QColor(10, 200, 30));
    // Updating the other sliders to match must not feed back as further changes.
    EXPECT_EQ(spies.changed.count(), 1);
    // setValue() changes the colour but does not end the edit; the release does.
    Q_EMIT child<QSlider>(selector, "slider_rgb_g")->sliderReleased();
    EXPECT_EQ(spies.committed.count(), 1);
}

TEST_F(ColorSelectorTest, NoneClearsAndAnotherModeCommits)
{
    ColorSelector selector;
    Spies spies(selector);
    auto combo = child<QComboBox>(selector, "combo_box");
    auto pages = child<QStackedWidget>(selector, "tab_6");
    // Emitted by hand because QComboBox sends activated() for a user's choice, not for
    // setCurrentIndex().
    Q_EMIT combo->activated(5);
    EXPECT_EQ(pages->currentIndex(), 5);
    EXPECT_EQ(spies.cleared.count(), 1);
    EXPECT_EQ(spies.committed.count(), 0);
    Q_EMIT combo->activated(0);
    EXPECT_EQ(pages->currentIndex(), 0);
    // Leaving the empty page commits a colour again, without a second clear.
    EXPECT_EQ(spies.committed.count(), 1);
    EXPECT_EQ(spies.cleared.count(), 1);

    child<QToolButton>(selector, "btn_clear")->click();
    EXPECT_EQ(spies.cleared.count(), 2);
}

TEST_F(ColorSelectorTest, SwappingTwiceRestoresWithoutCommitting)
{
    ColorSelector selector;
    selector.set_current_color(Qt::red);
    selector.set_secondary_color(Qt::green);
    Spies spies(selector);
    selector.color_swap();
    EXPECT_EQ(selector.current_color(), QColor(Qt::green));
    EXPECT_EQ(selector.secondary_color(), QColor(Qt::red));
    selector.color_swap();
    EXPECT_EQ(selector.current_color(), QColor(Qt::red));
    EXPECT_EQ(selector.secondary_color(), QColor(Qt::green));
    // Each swap signals both colours once, so two swaps give two of each.
    EXPECT_EQ(spies.changed.count(), 2);
    EXPECT_EQ(spies.secondary.count(), 2);
    EXPECT_EQ(spies.committed.count(), 0);
}

TEST_F(ColorSelectorTest, SavedColoursKeepTheirAlpha)
{
    {
        // This selector is gone before the next one is built, so the colours can only come back
        // through the settings.
        ColorSelector selector;
        selector.set_current_color(QColor(255, 0, 0, 128));
        selector.set_secondary_color(QColor(0, 0, 255, 64));
        selector.save_settings();
    }
    ColorSelector restarted;
    EXPECT_EQ(restarted.current_color(), QColor(255, 0, 0, 128));
    EXPECT_EQ(restarted.secondary_color(), QColor(0, 0, 255, 64));
}

TEST_F(ColorSelectorTest, OpaqueColoursAreSavedWithSixDigits)
{
    struct Case { QColor color; const char* saved; };
    // Full opacity drops the alpha digits. An alpha of 254, just short of it, keeps them in front:
    // fe, then 00, 10 and ff for 0, 16 and 255.
    for ( const Case& c : {Case{QColor(255, 0, 0), "#ff0000"}, Case{QColor(0, 16, 255, 254), "#fe0010ff"}} )
    {
        ColorSelector selector;
        selector.set_current_color(c.color);
        selector.save_settings();
        EXPECT_EQ(app::settings::get<QString>(QStringLiteral("tools"), QStringLiteral("color_main"), {}), c.saved);
        // The saved text, in either length, has to read back as the same colour.
        EXPECT_EQ(ColorSelector().current_color(), c.color);
    }
}

} // namespace
