#pragma once

#include <functional>
#include <ostream>

#include <gtest/gtest.h>

#include <QImage>
#include <QPointF>

namespace orvanth::model::test {

/// An edit of a scene that keeps a ShapeScene as `scene` and draws frames with render(t).
template<class Scene>
struct SceneEdit
{
    const char* name;
    std::function<void(Scene&)> edit;
    /// Whether the edit is undone before the frame is drawn again.
    bool undone = false;
};

template<class Scene>
void PrintTo(const SceneEdit<Scene>& c, std::ostream* os)
{
    *os << c.name;
}

/// Drawn after frames that filled the caches, an edited scene looks exactly as the same
/// scene drawn by one that never drew before, and an undone edit as before it.
template<class Scene>
void expect_next_frame_matches_fresh(const SceneEdit<Scene>& c)
{
    Scene drawn;
    const QImage before = drawn.render(0);
    QImage blank(before.size(), before.format());
    blank.fill(Qt::transparent);
    ASSERT_NE(before, blank);
    drawn.render(1);

    c.edit(drawn);
    if ( c.undone )
    {
        drawn.scene.document.undo_stack().undo();
        EXPECT_EQ(drawn.render(5), before);
        return;
    }
    Scene fresh;
    c.edit(fresh);
    const QImage after = drawn.render(5);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, fresh.render(5));
}

/// A keyframe of the position that @p position finds in a scene, edited at a frame already
/// drawn: the same time shows the new value, as a scene that never drew it shows it.
template<class Scene, class Position>
void expect_edited_keyframe_matches_fresh(Position position, const QPointF& start, const QPointF& end)
{
    Scene drawn;
    position(drawn).set_keyframe(0, start);
    position(drawn).set_keyframe(10, end);
    const QImage before = drawn.render(5);
    position(drawn).set_keyframe(10, start);

    Scene fresh;
    position(fresh).set_keyframe(0, start);
    position(fresh).set_keyframe(10, start);
    const QImage after = drawn.render(5);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, fresh.render(5));
}

} // namespace orvanth::model::test
