// A shape styled from the docks with real X input only: picked in the layer view, its
// fill colour typed as hex in the colour selector, its stroke width set in the spin
// box, a linear gradient applied from the gradient panel, and a layer hidden with its
// eye and shown again with it; the eye leaves no undo step, so one undo then takes back
// the gradient. The saved files are read with the model.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "io/io_registry.hpp"
#include "io/registration.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/gradient.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/stroke.hpp"
#include "real_window_support.hpp"

using namespace orvanth;

namespace {

struct Styled
{
    model::Group* shape = nullptr;
    model::Layer* back = nullptr;
    model::Fill* fill = nullptr;
    model::Stroke* stroke = nullptr;
};

/// The styled group, the back layer and the group's fill and stroke, when the
/// document still has the shape and the compositions the test wrote.
Styled find_styled(model::Document* document)
{
    Styled found;
    if ( !document || document->assets()->compositions->values.size() != 2 )
        return found;
    auto comp = document->assets()->compositions->values[0];
    if ( comp->shapes.size() != 2 )
        return found;
    found.back = qobject_cast<model::Layer*>(comp->shapes[0]);
    found.shape = qobject_cast<model::Group*>(comp->shapes[1]);
    if ( !found.shape )
        return found;
    for ( const auto& element : found.shape->shapes )
    {
        if ( auto fill = qobject_cast<model::Fill*>(element.get()) )
            found.fill = fill;
        else if ( auto stroke = qobject_cast<model::Stroke*>(element.get()) )
            found.stroke = stroke;
    }
    return found;
}

template<class T>
T* add(model::ShapeListProperty& shapes, model::Document* document)
{
    return static_cast<T*>(shapes.insert(std::make_unique<T>(document)));
}

bool write_styled_document(const QString& path)
{
    model::Document document(path);
    auto comp = document.assets()->add_comp_no_undo();
    comp->animation->last_frame.set(60);
    auto back = add<model::Layer>(comp->shapes, &document);
    back->name.set(QStringLiteral("Back"));
    // A layer shows only inside its frame range.
    back->animation->last_frame.set(60);
    add<model::Fill>(back->shapes, &document)->color.set(QColor(0x80, 0x80, 0x80));
    auto floor = add<model::Rect>(back->shapes, &document);
    floor->position.set(QPointF(256, 400));
    floor->size.set(QSizeF(400, 100));

    auto shape = add<model::Group>(comp->shapes, &document);
    shape->name.set(QStringLiteral("Shape"));
    add<model::Fill>(shape->shapes, &document)->color.set(QColor(0xff, 0, 0));
    auto stroke = add<model::Stroke>(shape->shapes, &document);
    stroke->color.set(QColor(0, 0, 0));
    stroke->width.set(2);
    auto rect = add<model::Rect>(shape->shapes, &document);
    rect->position.set(QPointF(256, 200));
    rect->size.set(QSizeF(200, 120));

    // A second composition puts the composition tab bar on screen too.
    document.assets()->add_comp_no_undo()->name.set(QStringLiteral("Second"));

    QFile file(path);
    return file.open(QIODevice::WriteOnly)
           && io::IoRegistry::instance().from_slug(QStringLiteral("orvanth"))->save(file, path, &document, {});
}

TEST(RealWindow, ShapeStyledFromTheDocksAndALayerHiddenThenShownByItsEye)
{
    if ( test::x_tools_missing() )
        GTEST_SKIP() << test::x_tools_skip_message;

    io::register_builtin_formats();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    QString path = scratch.filePath(QStringLiteral("styled.rawr"));
    ASSERT_TRUE(write_styled_document(path));

    test::ScriptRun run = test::run_script("style_docks_edit.sh", scratch.path(),
                                           test::screenshot_dir(QStringLiteral("style_docks_edit")));
    std::string output = run.output.toStdString();
    ASSERT_TRUE(test::ran_and_printed(run, {"SAVED", "CLOSED 0"}));

    // Saved with the layer hidden: every edit.
    auto hidden = test::read_document(scratch.filePath(QStringLiteral("hidden.rawr")), "orvanth");
    Styled before = find_styled(hidden.get());
    ASSERT_TRUE(before.back && before.fill && before.stroke) << output;
    EXPECT_FALSE(before.back->visible.get());
    EXPECT_TRUE(before.shape->visible.get());
    EXPECT_EQ(before.fill->color.get(), QColor(0x00, 0xc0, 0x40));
    EXPECT_FLOAT_EQ(before.stroke->width.get(), 7);
    auto gradient = qobject_cast<model::Gradient*>(before.fill->use.get());
    ASSERT_NE(gradient, nullptr) << output;
    EXPECT_EQ(gradient->type.get(), model::Gradient::Linear);
    ASSERT_NE(gradient->colors.get(), nullptr);
    // The stroke keeps its plain colour: only the fill row's button was pressed.
    EXPECT_EQ(before.stroke->use.get(), nullptr);
    EXPECT_EQ(before.stroke->color.get(), QColor(0, 0, 0));

    // Shown again by the eye; the undo after it took back the gradient, not the eye.
    auto saved = test::read_document(path, "orvanth");
    Styled after = find_styled(saved.get());
    ASSERT_TRUE(after.back && after.fill && after.stroke) << output;
    EXPECT_TRUE(after.back->visible.get());
    EXPECT_EQ(after.fill->use.get(), nullptr);
    EXPECT_EQ(after.fill->color.get(), QColor(0x00, 0xc0, 0x40));
    EXPECT_FLOAT_EQ(after.stroke->width.get(), 7);
    EXPECT_EQ(after.stroke->use.get(), nullptr);
    EXPECT_EQ(after.stroke->color.get(), QColor(0, 0, 0));
}

} // namespace
