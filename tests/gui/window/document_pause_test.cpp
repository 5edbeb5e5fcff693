/*
 * Exercises the holding back of work while a document is paused, and the running of a task on a
 * pool thread under such a pause. Pauses are counted, so each needs its own resume, and held work
 * starts with the last one. A pooled task keeps the GUI thread's events running while it waits,
 * which is what lets timers and posted calls through before the result returns.
 */
#include <gtest/gtest.h>

#include <atomic>

#include <QSemaphore>
#include <QSignalSpy>
#include <QTimer>

#include "gui/window/document_pause.hpp"
#include "gui/window/pooled_task.hpp"

using orvanth::gui::DocumentPause;
using orvanth::gui::run_pooled_task;

TEST(DocumentPauseTest, HeldWorkRunsInOrderOnceTheLastPauseEnds)
{
    DocumentPause pause;
    QObject context;
    std::vector<int> ran;
    pause.pause();
    pause.pause();
    pause.when_resumed(&context, [&ran] { ran.push_back(1); });
    pause.when_resumed(nullptr, [&ran] { ran.push_back(2); });
    pause.resume();
    EXPECT_TRUE(ran.empty()) << "one pause is still held";
    pause.resume();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_FALSE(pause.paused());

    pause.when_resumed(&context, [&ran] { ran.push_back(3); });
    EXPECT_EQ(ran.back(), 3) << "not paused: the work runs at once";
}

TEST(DocumentPauseTest, WorkOfAGoneContextIsDropped)
{
    DocumentPause pause;
    bool ran = false;
    {
        DocumentPause::Hold hold(&pause);
        // Declared after the hold, so it is destroyed first: the context is already gone when the
        // hold's end resumes the work.
        auto context = std::make_unique<QObject>();
        pause.when_resumed(context.get(), [&ran] { ran = true; });
    }
    EXPECT_FALSE(ran);
}

TEST(DocumentPauseTest, WorkThatPausesAgainLeavesTheRestForThatPause)
{
    DocumentPause pause;
    QObject context;
    std::vector<int> ran;
    pause.pause();
    pause.when_resumed(&context, [&] {
        ran.push_back(1);
        // Pauses from inside the running resume, so the second piece of work must wait for the
        // resume that matches this pause.
        pause.pause();
    });
    pause.when_resumed(&context, [&ran] { ran.push_back(2); });
    pause.resume();
    EXPECT_EQ(ran, (std::vector<int>{1}));
    pause.resume();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(PooledTaskTest, TimersRunWhileTheTaskWaitsAndSeeTheDocumentPaused)
{
    DocumentPause pause;
    QSignalSpy changes(&pause, &DocumentPause::paused_changed);
    QSemaphore released;
    std::atomic<bool> paused_in_timer{false};
    // The task can only end once a timer ran on the GUI thread during the wait.
    QTimer::singleShot(0, [&] {
        paused_in_timer = pause.paused();
        released.release();
    });
    int result = run_pooled_task(&pause, [&released] {
        // Blocks the pool thread until the timer has run; a wait that handled no events would hang
        // here.
        released.acquire();
        return 42;
    });
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(paused_in_timer);
    EXPECT_FALSE(pause.paused());
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[0][0].toBool(), true);
    EXPECT_EQ(changes[1][0].toBool(), false);
}

// A task may end before the wait begins: what it posted to the GUI thread (a format's
// messages for the status dialog) must still have arrived when the result comes back.
TEST(PooledTaskTest, WhatTheTaskPostedHasArrivedWhenItReturns)
{
    DocumentPause pause;
    QObject receiver;
    // Whether the task ends before the wait begins depends on timing, so many runs are needed to
    // meet both orders.
    for ( int run = 0; run < 200; run++ )
    {
        bool delivered = false;
        run_pooled_task(&pause, [&receiver, &delivered] {
            // The queued call runs on the receiver's thread, not the pool's. It writes to a local
            // of this loop, so it must arrive before the iteration ends.
            QMetaObject::invokeMethod(&receiver, [&delivered] { delivered = true; }, Qt::QueuedConnection);
            return 0;
        });
        ASSERT_TRUE(delivered) << "run " << run;
    }
}
