/*
 * Checks that drawn_in_pool runs a drawing on a global pool thread and hands its picture, or its
 * exception, back to the caller.
 */
#include <gtest/gtest.h>

#include <future>
#include <stdexcept>

#include <QThread>
#include <QThreadPool>

#include "model/render/drawn_in_pool.hpp"

using namespace orvanth::model;

namespace {

bool on_pool_thread()
{
    return QThreadPool::globalInstance()->contains(QThread::currentThread());
}

QImage small_picture()
{
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    // The colour records the drawing thread: green in the pool, red elsewhere.
    image.fill(on_pool_thread() ? Qt::green : Qt::red);
    return image;
}

} // namespace

TEST(DrawnInPool, EveryCallerGetsAPictureDrawnOnAPoolThread)
{
    // Were the test itself on a pool thread, green would not prove a handover.
    ASSERT_FALSE(on_pool_thread());
    EXPECT_EQ(drawn_in_pool(small_picture).pixelColor(0, 0), QColor(Qt::green));

    std::promise<QImage> from_pool;
    // Here the caller already occupies a pool thread; get() below blocks until its picture is set.
    QThreadPool::globalInstance()->start([&from_pool] { from_pool.set_value(drawn_in_pool(small_picture)); });
    EXPECT_EQ(from_pool.get_future().get().pixelColor(0, 0), QColor(Qt::green));
}

TEST(DrawnInPool, WhatTheDrawingThrowsReachesTheCallerAndTheNextDrawingStillRuns)
{
    ASSERT_FALSE(on_pool_thread());
    const auto failing = []() -> QImage { throw std::runtime_error("out of pictures"); };
    try
    {
        drawn_in_pool(failing);
        // FAIL() returns from the test, so the last check runs only after a throw.
        FAIL() << "the failure was not handed back";
    }
    catch ( const std::runtime_error& error )
    {
        EXPECT_STREQ(error.what(), "out of pictures");
    }
    EXPECT_EQ(drawn_in_pool(small_picture).pixelColor(0, 0), QColor(Qt::green));
}
