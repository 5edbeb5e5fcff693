/*
 * Checks the resize dialog by working its real widgets and then reading the composition and the
 * undo stack. A helper opens the dialog, runs a callback on its widgets and ends it by accepting
 * or rejecting. Accepting must turn the edits into one undo step, and rejecting must leave no
 * trace. Depending on two check boxes, a resize may also wrap the existing shapes in a scaled
 * layer.
 */
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>

#include "dialog_support.hpp"
#include "gui/dialogs/resize_dialog.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/rect.hpp"

using namespace orvanth;
using test::child;

namespace {

/// Opens the dialog over @p comp, lets @p edit work on it, then accepts or cancels.
void run_resize(model::Composition* comp, std::function<void(QDialog*)> edit, bool accept)
{
    gui::ResizeDialog dialog(nullptr);
    // The answer is prepared first, because resize_composition blocks until the dialog closes. The
    // caller's locals may be captured by reference, since the callback runs before this function
    // returns.
    test::answer_modal<QDialog>([edit, accept](QDialog* shown) {
        edit(shown);
        if ( accept )
            shown->accept();
        else
            shown->reject();
    });
    dialog.resize_composition(comp);
}

TEST(ResizeDialog, LockedSidesFollowTheCompositionRatio)
{
    test::DialogDocument doc(1920, 1080);
    int height_after_width = 0, width_after_height = 0, relocked_height = 0;
    run_resize(doc.composition, [&](QDialog* dialog) {
        auto width = child<QSpinBox>(dialog, "spin_width");
        auto height = child<QSpinBox>(dialog, "spin_height");
        auto lock = child<QPushButton>(dialog, "check_aspect");
        EXPECT_TRUE(lock->isChecked());
        width->setValue(960);
        height_after_width = height->value();
        // The width this sets must not in turn recompute the height: 177 * 1080 / 1920 would make
        // it 99, and the check for 100 further down would fail.
        height->setValue(100);
        width_after_height = width->value();

        // Unlocked, the sides move apart; relocking uses the composition's ratio, not theirs.
        lock->click();
        width->setValue(1000);
        EXPECT_EQ(height->value(), 100);
        lock->click();
        relocked_height = height->value();
    }, false);
    // Fractions are dropped: 960 * 1080 / 1920 is 540, 100 * 1920 / 1080 is 177.8 and gives 177,
    // and 1000 * 1080 / 1920 is 562.5 and gives 562.
    EXPECT_EQ(height_after_width, 540);
    EXPECT_EQ(width_after_height, 177);
    EXPECT_EQ(relocked_height, 562);
    EXPECT_EQ(doc.composition->width.get(), 1920);
    EXPECT_EQ(doc.document->undo_stack().count(), 0);
}

TEST(ResizeDialog, SidesNeverGoBelowOne)
{
    test::DialogDocument doc(100, 100);
    run_resize(doc.composition, [](QDialog* dialog) {
        // Unlocks the sides first, so that each reaches 1 by its own limit and not by following
        // the other.
        child<QPushButton>(dialog, "check_aspect")->click();
        child<QSpinBox>(dialog, "spin_width")->setValue(0);
        child<QSpinBox>(dialog, "spin_height")->setValue(-5);
    }, true);
    EXPECT_EQ(doc.composition->width.get(), 1);
    EXPECT_EQ(doc.composition->height.get(), 1);
}

// The two check box states and whether there are shapes, followed by the expected outcome. scale
// is looked at only when wrapped is true.
struct ScaleCase
{
    const char* name;
    bool scale_layers;
    bool keep_ratio;
    bool has_shapes;
    bool wrapped;
    QVector2D scale;
};

class ResizeScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ResizeScale, IsOneUndoStep)
{
    const ScaleCase& c = GetParam();
    test::DialogDocument doc(512, 512);
    if ( c.has_shapes )
    {
        for ( int i = 0; i < 2; i++ )
        {
            auto rect = std::make_unique<model::Rect>(doc.document.get());
            // Distinct names let the test see that wrapping keeps the order of the shapes.
            rect->name.set(QStringLiteral("r%1").arg(i));
            doc.composition->shapes.insert(std::move(rect));
        }
    }
    // Taken once the shapes are in place, so that undo has to bring back exactly this state, byte
    // for byte.
    QByteArray before = doc.native();

    run_resize(doc.composition, [&c](QDialog* dialog) {
        // The ratio is unlocked before the width changes; otherwise the height would follow to
        // 1024 and both sides would grow alike.
        child<QPushButton>(dialog, "check_aspect")->click();
        child<QSpinBox>(dialog, "spin_width")->setValue(1024);
        child<QCheckBox>(dialog, "check_scale_layers")->setChecked(c.scale_layers);
        child<QCheckBox>(dialog, "check_layer_ratio")->setChecked(c.keep_ratio);
    }, true);

    EXPECT_EQ(doc.composition->width.get(), 1024);
    EXPECT_EQ(doc.composition->height.get(), 512);
    ASSERT_EQ(doc.document->undo_stack().count(), 1);
    EXPECT_EQ(doc.document->undo_stack().text(0), "Resize Document");
    if ( c.wrapped )
    {
        ASSERT_EQ(doc.composition->shapes.size(), 1);
        auto layer = qobject_cast<model::Layer*>(doc.composition->shapes[0]);
        ASSERT_TRUE(layer);
        EXPECT_TRUE(layer->name.get().startsWith("Resize"));
        ASSERT_EQ(layer->shapes.size(), 2);
        EXPECT_EQ(layer->shapes[0]->name.get(), "r0");
        EXPECT_EQ(layer->shapes[1]->name.get(), "r1");
        EXPECT_EQ(layer->transform->scale.get(), c.scale);
        // The new layer must last as long as the composition, or the wrapped shapes would vanish
        // before its end.
        EXPECT_EQ(layer->animation->last_frame.get(), doc.composition->animation->last_frame.get());
    }
    else
    {
        EXPECT_EQ(doc.composition->shapes.size(), c.has_shapes ? 2 : 0);
    }

    QByteArray after = doc.native();
    doc.document->undo_stack().undo();
    EXPECT_EQ(doc.native(), before);
    doc.document->undo_stack().redo();
    EXPECT_EQ(doc.native(), after);
}

// Going from 512x512 to 1024x512 gives factors of 2 and 1. A free ratio uses both, (2, 1), while a
// kept ratio stays at (1, 1) so that the content still fits the height. With scaling off, or with
// no shapes to scale, no layer is made.
INSTANTIATE_TEST_SUITE_P(Cases, ResizeScale, ::testing::Values(
    ScaleCase{"KeepRatio", true, true, true, true, QVector2D(1, 1)},
    ScaleCase{"FreeRatio", true, false, true, true, QVector2D(2, 1)},
    ScaleCase{"NoScaling", false, true, true, false, {}},
    ScaleCase{"EmptyComposition", true, true, false, false, {}}
), [](const auto& info) { return std::string(info.param.name); });

// The composition holds a shape and both scaling and resizing could touch it, so the whole
// document is compared and not just the width.
TEST(ResizeDialog, CancelLeavesTheCompositionAlone)
{
    test::DialogDocument doc(512, 512);
    doc.composition->shapes.insert(std::make_unique<model::Rect>(doc.document.get()));
    QByteArray before = doc.native();
    run_resize(doc.composition, [](QDialog* dialog) { child<QSpinBox>(dialog, "spin_width")->setValue(20); }, false);
    EXPECT_EQ(doc.native(), before);
    EXPECT_EQ(doc.document->undo_stack().count(), 0);
}

} // namespace
