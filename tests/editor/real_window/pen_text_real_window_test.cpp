// The Bezier pen and the text tool in the built editor, chosen by their shortcuts and
// driven with real X input; the saved file is read back with the model.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <QTemporaryDir>

#include "io/registration.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/stroke.hpp"
#include "model/shapes/text_shape.hpp"
#include "real_window_support.hpp"

using namespace orvanth;

namespace {

/// Every shape of @p list and of the groups inside it, depth first.
void walk(const model::ShapeListProperty& list, const std::function<void(model::ShapeElement*)>& visit)
{
    for ( const auto& shape : list )
    {
        visit(shape.get());
        if ( auto group = qobject_cast<model::Group*>(shape.get()) )
            walk(group->shapes, visit);
    }
}

/// The visible fill and stroke beside @p shape in its group, if it has them.
std::pair<model::Fill*, model::Stroke*> styles_of(model::ShapeElement* shape)
{
    model::Fill* fill = nullptr;
    model::Stroke* stroke = nullptr;
    for ( const auto& sibling : *shape->owner() )
    {
        if ( auto f = qobject_cast<model::Fill*>(sibling.get()); f && f->visible.get() )
            fill = f;
        if ( auto s = qobject_cast<model::Stroke*>(sibling.get()); s && s->visible.get() )
            stroke = s;
    }
    return {fill, stroke};
}

TEST(RealWindow, RectanglePenPathAndTypedTextAreSavedWhereTheyWereDrawn)
{
    if ( test::x_tools_missing() )
        GTEST_SKIP() << test::x_tools_skip_message;

    io::register_builtin_formats();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // Qt's own file dialog, which X key presses can drive.
    ASSERT_TRUE(test::write_settings(scratch.path(), "[open_save]\nnative_dialog=false\n"));

    test::ScriptRun run = test::run_script("draw_tools.sh", scratch.path(), test::screenshot_dir(QStringLiteral("draw_tools")));
    std::string output = run.output.toStdString();
    ASSERT_TRUE(test::ran_and_printed(run, {"SAVED", "CLOSED 0"}));
    QList<double> clicks = test::tagged_numbers(run.output, QStringLiteral("NODES"));
    QList<double> text_click = test::tagged_numbers(run.output, QStringLiteral("TEXT"));
    QList<double> drag = test::tagged_numbers(run.output, QStringLiteral("RECT"));
    ASSERT_EQ(clicks.size(), 6) << output;
    ASSERT_EQ(text_click.size(), 2) << output;
    ASSERT_EQ(drag.size(), 4) << output;

    auto document = test::read_document(scratch.filePath(QStringLiteral("drawn.rawr")), "orvanth");
    ASSERT_TRUE(document) << output;
    ASSERT_EQ(document->assets()->compositions->values.size(), 1);
    auto comp = document->assets()->compositions->values[0];

    model::Path* path = nullptr;
    model::TextShape* text = nullptr;
    model::Rect* rect = nullptr;
    walk(comp->shapes, [&](model::ShapeElement* shape) {
        if ( auto p = qobject_cast<model::Path*>(shape) )
            path = p;
        if ( auto r = qobject_cast<model::Rect*>(shape) )
            rect = r;
        if ( auto t = qobject_cast<model::TextShape*>(shape) )
            text = t;
    });
    ASSERT_TRUE(path) << output;
    ASSERT_TRUE(text) << output;
    ASSERT_TRUE(rect) << output;

    // Scene positions of the nodes; their spacing gives the canvas zoom, which must map
    // every click the same way.
    const auto& bez = path->shape.get();
    ASSERT_EQ(bez.size(), 3);
    EXPECT_TRUE(bez.closed());
    EXPECT_TRUE(path->closed.get());
    QTransform to_scene = path->transform_matrix(path->time());
    std::vector<QPointF> nodes;
    for ( const auto& p : bez.points() )
        nodes.push_back(to_scene.map(p.pos));
    QPointF screen_ab(clicks[2] - clicks[0], clicks[3] - clicks[1]);
    QPointF scene_ab = nodes[1] - nodes[0];
    double zoom = std::hypot(screen_ab.x(), screen_ab.y()) / std::hypot(scene_ab.x(), scene_ab.y());
    ASSERT_GT(zoom, 0.1) << output;
    auto expect_at = [&](QPointF scene, double sx, double sy) {
        QPointF expected = nodes[0] + QPointF(sx - clicks[0], sy - clicks[1]) / zoom;
        EXPECT_NEAR(scene.x(), expected.x(), 1.5 / zoom) << output;
        EXPECT_NEAR(scene.y(), expected.y(), 1.5 / zoom) << output;
    };
    expect_at(nodes[1], clicks[2], clicks[3]);
    expect_at(nodes[2], clicks[4], clicks[5]);

    EXPECT_EQ(text->text.get(), QStringLiteral("Hi"));
    expect_at(text->transform_matrix(text->time()).map(text->position.get()), text_click[0], text_click[1]);

    // The rectangle spans the drag, corner to corner.
    QSizeF size = rect->size.get();
    QRectF drawn = rect->transform_matrix(rect->time()).mapRect(QRectF(rect->position.get() - QPointF(size.width() / 2, size.height() / 2), size));
    expect_at(drawn.topLeft(), drag[0], drag[1]);
    expect_at(drawn.bottomRight(), drag[2], drag[3]);

    // New shapes arrive in a group with the window's fill and stroke.
    for ( model::ShapeElement* shape : {static_cast<model::ShapeElement*>(rect), static_cast<model::ShapeElement*>(path),
                                        static_cast<model::ShapeElement*>(text)} )
    {
        auto [fill, stroke] = styles_of(shape);
        ASSERT_TRUE(fill) << shape->name.get().toStdString();
        ASSERT_TRUE(stroke) << shape->name.get().toStdString();
        EXPECT_TRUE(fill->color.get().isValid());
        EXPECT_GT(stroke->width.get(), 0);
    }
}

} // namespace
