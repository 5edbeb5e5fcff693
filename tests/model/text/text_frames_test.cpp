#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QThreadPool>

#include "model/shapes/fresh_drawing.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/shape_scene.hpp"
#include "model/shapes/text_shape.hpp"
#include "model/text/custom_font.hpp"
#include "model/text/custom_font_database.hpp"
#include "model/text/font_files.hpp"

using namespace orvanth::model;
using orvanth::model::test::ShapeScene;
using D = KeyframeTransition::Descriptive;

namespace {

/// Frame 4, where the second text of the keyframed document takes over from the first.
constexpr FrameTime second_text_time = 4;

/**
 * A keyframed text document as animations bring it in: one group per text, each shown
 * from its keyframe to the next by held opacity, a fill over the text in each.
 */
struct TextDocumentScene
{
    TextDocumentScene()
    {
        first = add_text(QStringLiteral("One"), QColor(200, 30, 30));
        second = add_text(QStringLiteral("Two words"), QColor(30, 30, 200));
        show(first_group(), 0, 1);
        show(first_group(), second_text_time, 0);
        show(second_group(), 0, 0);
        show(second_group(), second_text_time, 1);
    }

    TextShape* add_text(const QString& content, const QColor& color)
    {
        Group* group = scene.add<Group>(scene.composition->shapes);
        scene.add_fill(group->shapes, color);
        TextShape* text = scene.add<TextShape>(group->shapes);
        text->font->family.set(QStringLiteral("DejaVu Sans"));
        text->font->style.set(QStringLiteral("Book"));
        text->font->size.set(14);
        text->position.set(QPointF(4, 40));
        text->text.set(content);
        return text;
    }

    static void show(Group* group, FrameTime t, float opacity)
    {
        if ( auto keyframe = group->opacity.set_keyframe(t, opacity, nullptr, false) )
            keyframe->set_transition(KeyframeTransition(D::Hold));
    }

    Group* first_group() const { return static_cast<Group*>(first->docnode_parent()); }
    Group* second_group() const { return static_cast<Group*>(second->docnode_parent()); }

    QImage render(FrameTime t) const { return scene.render(t); }

    ShapeScene scene;
    TextShape* first = nullptr;
    TextShape* second = nullptr;
};

/// The fonts the scenes use, installed from the files so that the tests do not depend
/// on the computer's font list.
class TextFrames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for ( const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSerif.ttf"} )
        {
            const QByteArray bytes = orvanth::test::read_font_bytes(file);
            ORVANTH_REQUIRE_FONT(bytes, file);
            fonts.push_back(CustomFontDatabase::instance().add_font({}, bytes));
        }
    }

    std::vector<CustomFont> fonts;
};

using EditCase = orvanth::model::test::SceneEdit<TextDocumentScene>;

/// Edits that are one undo step each.
const std::vector<EditCase> undoable_edits = {
    {"TextChanged", [](TextDocumentScene& s) { s.second->text.set_undoable(QStringLiteral("Three")); }},
    {"FamilyChanged", [](TextDocumentScene& s) { s.second->font->family.set_undoable(QStringLiteral("DejaVu Serif")); }},
    {"StyleChanged", [](TextDocumentScene& s) { s.second->font->style.set_undoable(QStringLiteral("Bold")); }},
    {"SizeChanged", [](TextDocumentScene& s) { s.second->font->size.set_undoable(22.f); }},
};

std::vector<EditCase> all_edits()
{
    std::vector<EditCase> edits = undoable_edits;
    edits.push_back({"LineHeightChanged", [](TextDocumentScene& s) {
                         s.second->text.set(QStringLiteral("Two\nlines"));
                         s.second->font->line_height.set_undoable(1.6f);
                     }});
    // A keyframe added to the document: a third text takes over at frame 5.
    edits.push_back({"DocumentKeyframeAdded", [](TextDocumentScene& s) {
                         TextShape* third = s.add_text(QStringLiteral("Three"), QColor(30, 160, 30));
                         auto group = static_cast<Group*>(third->docnode_parent());
                         TextDocumentScene::show(group, 0, 0);
                         TextDocumentScene::show(group, 5, 1);
                         TextDocumentScene::show(s.second_group(), 5, 0);
                     }});
    return edits;
}

std::string edit_name(const ::testing::TestParamInfo<EditCase>& info)
{
    return info.param.name;
}

class TextFramesEdit : public TextFrames, public ::testing::WithParamInterface<EditCase> {};
class TextFramesUndo : public TextFramesEdit {};

} // namespace

// Drawn after frames that kept the outlines, an edited text shows at the next frame as a
// scene that never drew shows it.
TEST_P(TextFramesEdit, NextFrameMatchesAFreshDrawing)
{
    orvanth::model::test::expect_next_frame_matches_fresh(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Edits, TextFramesEdit, ::testing::ValuesIn(all_edits()), edit_name);

// Undone at a frame already drawn with the edit, the text shows as it did before it.
TEST_P(TextFramesUndo, UndoneEditShowsTheTextAsBefore)
{
    TextDocumentScene drawn;
    const QImage before = drawn.render(second_text_time);
    GetParam().edit(drawn);
    EXPECT_NE(drawn.render(second_text_time), before);
    drawn.scene.document.undo_stack().undo();
    EXPECT_EQ(drawn.render(second_text_time), before);
}

INSTANTIATE_TEST_SUITE_P(Edits, TextFramesUndo, ::testing::ValuesIn(undoable_edits), edit_name);

// Each frame of a keyframed document shows the text of its time, however the frames
// before it were drawn, and going back shows the first text again.
TEST_F(TextFrames, TimeChangeShowsTheTextOfTheTime)
{
    TextDocumentScene drawn;
    const QImage first = drawn.render(0);
    drawn.render(1);
    const QImage second = drawn.render(second_text_time);
    EXPECT_NE(second, first);
    EXPECT_EQ(second, TextDocumentScene().render(second_text_time));
    EXPECT_EQ(drawn.render(2), first);
    EXPECT_EQ(drawn.render(9), second);
}

/// Frames drawn for an export are drawn on a thread of the pool, which ends once it has
/// been idle a while; the text is then edited and drawn here, and exported again. The
/// exported composition shows the texts itself, or through a layer showing theirs.
class TextFramesExported : public TextFrames, public ::testing::WithParamInterface<bool>
{
protected:
    static Composition* exported(TextDocumentScene& s)
    {
        if ( !GetParam() )
            return s.scene.composition;
        auto holder = std::make_unique<Composition>(&s.scene.document);
        holder->width.set(ShapeScene::side);
        holder->height.set(ShapeScene::side);
        Composition* outer = s.scene.document.assets()->compositions->values.insert(std::move(holder));
        auto* shows = s.scene.add<PreCompLayer>(outer->shapes);
        EXPECT_TRUE(shows->composition.set_ref(s.scene.composition));
        shows->size.set(QSizeF(ShapeScene::side, ShapeScene::side));
        return outer;
    }
};

TEST_P(TextFramesExported, TextDrawsAfterTheThreadThatDrewItEnded)
{
    TextDocumentScene s;
    Composition* drawn = exported(s);
    const QImage before = drawn->render_image(0);
    // Ends every thread of the pool, the one that drew among them.
    QThreadPool::globalInstance()->waitForDone();

    // Drawn before anything else reads the new glyphs' outlines, which all fonts share.
    s.first->text.set(QStringLiteral("Other"));
    const QImage edited = s.render(0);
    TextDocumentScene fresh;
    fresh.first->text.set(QStringLiteral("Other"));
    EXPECT_EQ(edited, fresh.render(0));

    s.first->text.set(QStringLiteral("One"));
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(drawn->render_image(0), before);
}

INSTANTIATE_TEST_SUITE_P(Shown, TextFramesExported, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "ThroughAPrecomposition" : "Directly");
                         });
