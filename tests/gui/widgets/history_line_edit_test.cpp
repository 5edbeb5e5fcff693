// The console's input line: history browsing with keys and wheel, and word completion.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCompleter>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>
#include <QWheelEvent>

#include "gui/widgets/history_line_edit.hpp"

using orvanth::gui::HistoryLineEdit;

namespace {

// Feeds key and wheel events to HistoryLineEdit and checks the text, the cursor, the stored
// history and the lineExecuted signal. Events are delivered synchronously, so each result can be
// read on the next line. One table covers how the word before the cursor is found and how the
// prefix is stripped. The completion fixture adds a completer with six words and shows the line on
// screen, because its tests look at whether the popup is visible.
void wheel(HistoryLineEdit& line, int delta)
{
    // Only the vertical angle is set; 120 is one notch of an ordinary wheel, and a positive value
    // turns it away from the user.
    QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&line, &event);
}

TEST(HistoryLineEdit, EmptyHistoryIgnoresArrowsAndWheel)
{
    HistoryLineEdit line;
    line.setText("typed");
    line.setCursorPosition(2);
    QTest::keyClick(&line, Qt::Key_Up);
    QTest::keyClick(&line, Qt::Key_Down);
    wheel(line, 120);
    wheel(line, -120);
    EXPECT_EQ(line.text(), "typed");
    // The arrows would move the cursor if they reached the line edit
    EXPECT_EQ(line.cursorPosition(), 2);
}

TEST(HistoryLineEdit, RepeatedLineIsStoredOnceAndAnnouncedEachTime)
{
    HistoryLineEdit line;
    QSignalSpy executed(&line, &HistoryLineEdit::lineExecuted);
    for ( int i = 0; i < 2; ++i )
    {
        QTest::keyClicks(&line, "a");
        QTest::keyClick(&line, Qt::Key_Return);
    }
    // A line equal to the one before it is not stored again, but the signal is emitted for both.
    EXPECT_EQ(line.history(), QStringList{"a"});
    ASSERT_EQ(executed.size(), 2);
    EXPECT_EQ(executed[1][0].toString(), "a");
    EXPECT_TRUE(line.text().isEmpty());

    // An empty line counts as a line of its own, once
    QTest::keyClick(&line, Qt::Key_Return);
    QTest::keyClick(&line, Qt::Key_Return);
    EXPECT_EQ(line.history(), (QStringList{"a", ""}));
    EXPECT_EQ(executed.size(), 4);
    EXPECT_EQ(executed.back()[0].toString(), "");
}

TEST(HistoryLineEdit, BrowsingBackAndForthRestoresTheTypedLine)
{
    HistoryLineEdit line;
    line.setHistory({"a"});
    QTest::keyClicks(&line, "xy");

    QTest::keyClick(&line, Qt::Key_Up);
    EXPECT_EQ(line.text(), "a");
    // At the oldest entry a further Up has nowhere to go and does not wrap round.
    QTest::keyClick(&line, Qt::Key_Up);
    EXPECT_EQ(line.text(), "a") << "the first entry stays shown";
    QTest::keyClick(&line, Qt::Key_Down);
    EXPECT_EQ(line.text(), "xy");
    // Going down past the typed text gives an empty line.
    QTest::keyClick(&line, Qt::Key_Down);
    EXPECT_EQ(line.text(), "");
}

TEST(HistoryLineEdit, WheelAwayGoesBackTowardsGoesForward)
{
    HistoryLineEdit line;
    line.setHistory({"one", "two"});
    // Setting the history leaves the position after the newest entry, so the first step back shows
    // the last item, "two".
    wheel(line, 120);
    EXPECT_EQ(line.text(), "two");
    wheel(line, 120);
    EXPECT_EQ(line.text(), "one");
    wheel(line, -120);
    EXPECT_EQ(line.text(), "two");
}

struct WordCase
{
    const char* name;
    const char* text;
    // Stripped when the word starts with it: "$ba" gives "ba", while "b$a" stays whole. An empty
    // prefix strips nothing.
    const char* prefix;
    const char* word;
};

class HistoryLineEditWord : public ::testing::TestWithParam<WordCase> {};

TEST_P(HistoryLineEditWord, CurrentWordEndsAtTheCursor)
{
    HistoryLineEdit line;
    line.setWordCompleterPrefix(GetParam().prefix);
    line.setText(GetParam().text);
    // The word is read up to the cursor, so its place is set here rather than left to setText.
    // After a trailing space the word is empty.
    line.setCursorPosition(line.text().size());
    EXPECT_EQ(line.current_word(), GetParam().word);
}

INSTANTIATE_TEST_SUITE_P(Cases, HistoryLineEditWord, ::testing::Values(
    WordCase{"SecondWord", "foo bar", "", "bar"},
    WordCase{"AfterThePrefix", "foo $ba", "$", "ba"},
    WordCase{"PrefixOnlyAtTheWordStart", "foo b$a", "$", "b$a"},
    WordCase{"SingleWord", "foo", "", "foo"},
    WordCase{"TrailingSpace", "foo ", "", ""}
), [](const auto& info) { return std::string(info.param.name); });

class HistoryLineEditCompletion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model.setStringList({"alpha", "alpine", "alps", "altitude", "alto", "always"});
        completer.setModel(&model);
        line.setWordCompleter(&completer);
        line.show();
        // A failure here ends the set-up and the test body is not run.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&line));
    }

    bool popup_shown() const { return completer.popup()->isVisible(); }

    // The model and completer come before the line, so they are destroyed after it; the line does
    // not own them.
    QStringListModel model;
    QCompleter completer;
    HistoryLineEdit line;
};

TEST_F(HistoryLineEditCompletion, MinimumLengthAndSuggestionCountHoldThePopupBack)
{
    line.setWordCompleterMinChars(3);
    // Two characters are below the minimum of three, so the popup stays closed whatever matches.
    QTest::keyClicks(&line, "al");
    EXPECT_FALSE(popup_shown());

    line.setWordCompleterMinChars(1);
    line.setWordCompleterMaxSuggestions(5);
    // Changing the limits does not reopen the popup by itself; typing a space and deleting it
    // brings back "al" with the new limits in force.
    QTest::keyClick(&line, Qt::Key_Space);
    QTest::keyClick(&line, Qt::Key_Backspace);
    EXPECT_FALSE(popup_shown()) << "six entries match, more than five";

    QTest::keyClicks(&line, "p");
    EXPECT_TRUE(popup_shown()) << "three entries match \"alp\"";
}

TEST_F(HistoryLineEditCompletion, ReturnWithThePopupOpenOnlyClosesIt)
{
    QSignalSpy executed(&line, &HistoryLineEdit::lineExecuted);
    // Completion works on the last word, so "x " in front does not stop "alp" from matching.
    QTest::keyClicks(&line, "x alp");
    ASSERT_TRUE(popup_shown());

    QTest::keyClick(&line, Qt::Key_Return);
    EXPECT_FALSE(popup_shown());
    EXPECT_TRUE(executed.isEmpty());

    // With the popup closed, the same key now executes the line.
    QTest::keyClick(&line, Qt::Key_Return);
    EXPECT_EQ(executed.size(), 1);
}

TEST_F(HistoryLineEditCompletion, CompletionReplacesOnlyTheCurrentWord)
{
    line.setText("print(alp rest");
    // Just behind "print(alp", which is 6 + 3 characters. The prefix "print(" is kept and "alp" is
    // replaced, so the cursor ends at 6 + 6 = 12 and " rest" is untouched.
    line.setCursorPosition(9);
    line.setWordCompleterPrefix("print(");
    line.autocomplete("alpine");
    EXPECT_EQ(line.text(), "print(alpine rest");
    EXPECT_EQ(line.cursorPosition(), 12);
}

} // namespace
