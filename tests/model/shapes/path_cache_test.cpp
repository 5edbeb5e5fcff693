/*
 * Checks when a cached painter path counts as dirty: before anything is set, at another time,
 * after invalidate() or release(), and, for the transformed cache, under another transform. The
 * tests drive a cache through set(), is_dirty() and get(), with squares of different sides as
 * recognisable contents.
 */
#include <gtest/gtest.h>

#include <QPainterPath>

#include "model/shapes/path_cache.hpp"

using namespace orvanth::model;

namespace {

QPainterPath square(double side)
{
    QPainterPath path;
    path.addRect(0, 0, side, side);
    return path;
}

} // namespace

TEST(PathCache, NeverSetIsDirtyAtEveryTimeAndEmpty)
{
    PathCache<QPainterPath> cache;
    for ( FrameTime t : {0.0, 1.0} )
        for ( bool time_independent : {false, true} )
        {
            SCOPED_TRACE(testing::Message() << "t " << t << ", time independent " << time_independent);
            EXPECT_TRUE(cache.is_dirty(t, time_independent));
        }
    cache.invalidate();
    EXPECT_TRUE(cache.is_dirty(0, true));
    EXPECT_TRUE(cache.get().isEmpty());

    TransformedPathCache<QPainterPath> transformed;
    EXPECT_TRUE(transformed.is_dirty(0, QTransform(), true));
    EXPECT_TRUE(transformed.get().isEmpty());
}

TEST(PathCache, CleanForTheTimeSetUntilInvalidatedOrReleased)
{
    struct Case
    {
        const char* name;
        bool set_independent;
        bool asked_independent;
        // True only when the stored value and the question are both time independent. Either flag
        // alone leaves the path tied to frame 2, so asking at frame 3 finds it dirty.
        bool clean_at_other_time;
    };
    const Case cases[] = {
        {"both time dependent", false, false, false},
        {"only the value time independent", true, false, false},
        {"only the question time independent", false, true, false},
        {"both time independent", true, true, true},
    };
    for ( const Case& c : cases )
    {
        SCOPED_TRACE(c.name);
        PathCache<QPainterPath> cache;
        cache.set(square(4), 2, c.set_independent);
        EXPECT_FALSE(cache.is_dirty(2, c.asked_independent));
        EXPECT_EQ(cache.is_dirty(3, c.asked_independent), !c.clean_at_other_time);
        EXPECT_EQ(cache.get(), square(4));

        cache.invalidate();
        EXPECT_TRUE(cache.is_dirty(2, c.asked_independent));
        cache.set(square(5), 2, c.set_independent);
        EXPECT_FALSE(cache.is_dirty(2, c.asked_independent));

        cache.release();
        // Asking as time independent is the most lenient question, so a dirty answer here shows
        // that release() leaves nothing to reuse, whatever the flag given to set().
        EXPECT_TRUE(cache.is_dirty(2, true));
        EXPECT_TRUE(cache.get().isEmpty());
    }
}

TEST(PathCache, TransformedIsDirtyUnderAnotherTransform)
{
    TransformedPathCache<QPainterPath> cache;
    const QTransform moved = QTransform::fromTranslate(5, 0);
    cache.set(square(4), 0, moved, true);
    EXPECT_FALSE(cache.is_dirty(1, moved, true));
    // Asked at the very frame that was set, so only the different transform can make it dirty.
    EXPECT_TRUE(cache.is_dirty(0, QTransform(), true));
    EXPECT_EQ(cache.get(), square(4));
    cache.release();
    EXPECT_TRUE(cache.is_dirty(0, moved, true));
}
