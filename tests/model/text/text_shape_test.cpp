#include <gtest/gtest.h>

#include "model/shapes/path.hpp"
#include "model/shapes/text_shape.hpp"
#include "model/text/custom_font.hpp"
#include "model/text/custom_font_database.hpp"
#include "model/text/font_files.hpp"
#include "../shapes/shape_scene.hpp"

using namespace orvanth::model;
using orvanth::math::bezier::Bezier;
using orvanth::model::test::ShapeScene;
using orvanth::test::read_font_bytes;

namespace {

/// U+2588 FULL BLOCK: a glyph that covers its whole cell, so pixels inside it are certain.
const QString block = QString(QChar(0x2588));

/// A layer with a red fill over a text in DejaVu Sans Book at 20 points, from bytes the test installs.
class TextShapeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QByteArray bytes = read_font_bytes("DejaVuSans.ttf");
        ORVANTH_REQUIRE_FONT(bytes, "DejaVuSans.ttf");
        installed = CustomFontDatabase::instance().add_font({}, bytes);
        layer = scene.add_layer(scene.composition->shapes);
        scene.add_fill(layer->shapes, Qt::red);
        text = scene.add<TextShape>(layer->shapes);
        text->font->family.set("DejaVu Sans");
        text->font->style.set("Book");
        text->font->size.set(20);
    }

    /**
     * An open straight path from @p from to @p to in the text's layer, its handles at
     * the thirds so that the curve parameter runs evenly with the length and the
     * coarse length table places glyphs exactly.
     */
    Path* add_line(const QPointF& from, const QPointF& to, ShapeListProperty* list = nullptr)
    {
        Path* path = scene.add<Path>(list ? *list : layer->shapes);
        const QPointF third = (to - from) / 3;
        Bezier line;
        line.add_point(from, {}, third).add_point(to, -third, {});
        path->shape.set(line);
        return path;
    }

    CustomFont installed;
    ShapeScene scene;
    Layer* layer = nullptr;
    TextShape* text = nullptr;
};

} // namespace

TEST_F(TextShapeTest, EmptyTextHasNoOutline)
{
    EXPECT_TRUE(text->untranslated_path(0).isEmpty());
    EXPECT_TRUE(text->local_bounding_rect(0).isNull());
    EXPECT_EQ(text->offset_to_next_character(), QPointF(0, 0));
    EXPECT_TRUE(static_cast<ShapeElement*>(text)->shapes(0).empty());
}

TEST_F(TextShapeTest, TinySizesKeepTheFontUsable)
{
    // A family the system lacks, and one installed by the test.
    text->text.set("zero");
    text->font->family.set("No Such Family");
    text->font->size.set(0.18f);
    text->font->size.set(0);
    EXPECT_EQ(text->font->family.get(), "No Such Family");
    text->local_bounding_rect(0);
    text->font->family.set("DejaVu Sans");
    EXPECT_EQ(text->font->family.get(), "DejaVu Sans");
    text->local_bounding_rect(0);
    text->font->size.set(20);
    EXPECT_FALSE(text->local_bounding_rect(0).isEmpty());
}

TEST_F(TextShapeTest, SecondLineLiesOneLineSpacingBelow)
{
    text->text.set("H\nH");
    const QRectF both = text->untranslated_path(0).boundingRect();
    text->text.set("H");
    const QRectF first = text->untranslated_path(0).boundingRect();
    EXPECT_NEAR(both.bottom() - first.bottom(), text->font->line_spacing(), 1e-3);
    EXPECT_NEAR(both.left(), first.left(), 1e-6);

    text->text.set("H\nHH");
    const auto lines = text->font->layout("H\nHH");
    EXPECT_EQ(text->offset_to_next_character(), lines.back().advance);
    EXPECT_GT(text->offset_to_next_character().x(), lines.front().advance.x());
    EXPECT_EQ(text->offset_to_next_character().y(), 0);
}

TEST_F(TextShapeTest, FilledGlyphsPaintAtThePosition)
{
    text->text.set(block);
    text->font->size.set(40);
    text->position.set(QPointF(20, 70));
    const QRectF box = text->local_bounding_rect(0);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_NEAR(box.bottom(), 70 + text->font->metrics().descent(), 2);

    const QImage image = scene.render(0);
    EXPECT_EQ(image.pixelColor(box.center().toPoint()), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(int(box.left()) - 3, int(box.center().y())).alpha(), 0);
    EXPECT_EQ(image.pixelColor(int(box.right()) + 3, int(box.center().y())).alpha(), 0);
}

TEST_F(TextShapeTest, OutlineTracksTheFont)
{
    text->text.set(block);
    const double small = text->local_bounding_rect(0).height();
    text->font->size.set(40);
    // Raw fonts have whole pixel sizes, so the ratio is only about 2.
    EXPECT_NEAR(text->local_bounding_rect(0).height() / small, 2, 0.05);
}

TEST_F(TextShapeTest, ConvertsToLineGroupsOfPaths)
{
    text->text.set("ab");
    text->name.set("Title");
    text->position.set_keyframe(0, QPointF(1, 2));
    text->position.set_keyframe(10, QPointF(30, 40));
    text->position.keyframe(0)->set_transition(KeyframeTransition(QPointF(0.3, 0), QPointF(0.7, 1)));

    std::unique_ptr<ShapeElement> converted = text->to_path();
    auto group = qobject_cast<Group*>(converted.get());
    ASSERT_TRUE(group);
    EXPECT_EQ(group->name.get(), "Title");
    ASSERT_EQ(group->shapes.size(), 1);
    auto line = qobject_cast<Group*>(group->shapes[0]);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->name.get(), "ab");
    // "a" and "b" are each one closed path or a group of them, the second letter first.
    ASSERT_EQ(line->shapes.size(), 2);
    const QRectF second = line->shapes[0]->local_bounding_rect(0);
    const QRectF first = line->shapes[1]->local_bounding_rect(0);
    EXPECT_GT(second.left(), first.left());
    EXPECT_NEAR(first.united(second).width(), text->untranslated_path(0).boundingRect().width(), 1e-3);

    const auto& position = group->transform->position;
    ASSERT_EQ(position.keyframe_count(), 2);
    EXPECT_EQ(position.keyframe(1)->time(), 10);
    EXPECT_EQ(position.keyframe(1)->get(), QPointF(30, 40));
    EXPECT_EQ(position.keyframe(0)->transition().before(), QPointF(0.3, 0));
    EXPECT_EQ(position.keyframe(0)->transition().after(), QPointF(0.7, 1));
}

TEST_F(TextShapeTest, ConversionOfEmptyLinesAndBlanks)
{
    text->text.set(" \n");
    std::unique_ptr<ShapeElement> converted = text->to_path();
    auto group = static_cast<Group*>(converted.get());
    ASSERT_EQ(group->shapes.size(), 2);
    EXPECT_EQ(static_cast<Group*>(group->shapes[0])->shapes.size(), 0);
    EXPECT_EQ(static_cast<Group*>(group->shapes[1])->name.get(), " ");
}

// Long texts are converted too (an export of a long text converts it): every line and
// glyph in place, each numbered where it sits.
TEST_F(TextShapeTest, ConversionOfALongTextKeepsEveryLineAndGlyphInPlace)
{
    const int glyphs_per_line = 1500;
    const QString line_text = QString("o8").repeated(glyphs_per_line / 2);
    text->text.set(line_text + "\n" + line_text + "\n" + line_text);
    std::unique_ptr<ShapeElement> converted = text->to_path();
    auto group = static_cast<Group*>(converted.get());
    ASSERT_EQ(group->shapes.size(), 3);

    double last_top = 1e9;
    for ( int l = 0; l < 3; l++ )
    {
        SCOPED_TRACE(l);
        auto line = qobject_cast<Group*>(group->shapes[l]);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->position(), l);
        EXPECT_EQ(line->name.get(), line_text);
        ASSERT_EQ(line->shapes.size(), glyphs_per_line);
        // The last line first.
        const double top = line->local_bounding_rect(0).top();
        EXPECT_LT(top, last_top);
        last_top = top;
        double last_left = 1e9;
        for ( int g = 0; g < glyphs_per_line; g++ )
        {
            ShapeElement* glyph = line->shapes[g];
            ASSERT_EQ(glyph->position(), g);
            const double left = glyph->local_bounding_rect(0).left();
            ASSERT_LT(left, last_left) << g;
            last_left = left;
            // "o" and "8" are each two contours or more.
            auto contours = qobject_cast<Group*>(glyph);
            ASSERT_TRUE(contours) << g;
            ASSERT_GE(contours->shapes.size(), 2);
            for ( int c = 0; c < contours->shapes.size(); c++ )
                ASSERT_EQ(contours->shapes[c]->position(), c);
        }
    }
}

TEST_F(TextShapeTest, OnAPathLineFeedsBecomeSpacesAndGlyphsSitOnThePath)
{
    Path* line = add_line(QPointF(0, 50), QPointF(1000, 50));
    text->text.set("HH\nHH");
    const QRectF two_lines = text->untranslated_path(0).boundingRect();
    ASSERT_TRUE(text->path.set_ref(line));

    const QRectF on_path = text->untranslated_path(0).boundingRect();
    text->text.set("HH HH");
    text->path.set_ref(nullptr);
    const QRectF one_line = text->untranslated_path(0).boundingRect();
    EXPECT_NEAR(on_path.width(), one_line.width(), 1e-3);
    EXPECT_GT(on_path.width(), two_lines.width());
    // Baselines on the path: "H" has no descender.
    EXPECT_NEAR(on_path.bottom(), 50, 1e-3);
}

TEST_F(TextShapeTest, GlyphsTurnAlongThePath)
{
    Path* down = add_line(QPointF(50, 0), QPointF(50, 1000));
    text->text.set("HHH");
    ASSERT_TRUE(text->path.set_ref(down));
    const QRectF box = text->untranslated_path(0).boundingRect();
    EXPECT_GT(box.height(), box.width());
    // Turned a quarter clockwise, the glyphs stand on the right of the line, going down.
    EXPECT_NEAR(box.left(), 50, 1e-3);
    EXPECT_GT(box.bottom(), 30);
}

TEST_F(TextShapeTest, GlyphsOutsideThePathAreLeftOut)
{
    Path* line = add_line(QPointF(0, 50), QPointF(100, 50));
    text->text.set("HHHH");
    text->path.set_ref(line);
    const QRectF whole = text->untranslated_path(0).boundingRect();

    // Near the end only the first glyph starts on the path; it is turned to reach the end point.
    text->path_offset.set(99);
    const QRectF tail = text->untranslated_path(0).boundingRect();
    EXPECT_GE(tail.left(), 99 - 1e-3);
    EXPECT_LT(tail.width(), whole.width() / 2);

    // A negative offset hides the glyphs that would start before the path.
    const double advance = text->font->layout("HHHH").front().glyphs[1].position.x();
    text->path_offset.set(-advance - 1);
    const QRectF sliding = text->untranslated_path(0).boundingRect();
    EXPECT_NEAR(sliding.width(), whole.width() - advance * 2, 1);
}

TEST_F(TextShapeTest, AnimatedOffsetDrawsEachFrame)
{
    Path* line = add_line(QPointF(0, 50), QPointF(1000, 50));
    text->text.set("H");
    text->path.set_ref(line);
    text->path_offset.set_keyframe(0, 0);
    text->path_offset.set_keyframe(10, 100);
    const double at_start = text->untranslated_path(0).boundingRect().left();
    const double at_end = text->untranslated_path(10).boundingRect().left();
    EXPECT_NEAR(at_end - at_start, 100, 1e-3);
    EXPECT_NEAR(text->untranslated_path(0).boundingRect().left(), at_start, 1e-9);
}

TEST_F(TextShapeTest, PathsThatWouldBuildTheTextFromItselfAreRefused)
{
    Group* nested = scene.add<Group>(layer->shapes);
    Path* inside = add_line(QPointF(0, 0), QPointF(10, 0), &nested->shapes);
    auto other_comp = std::make_unique<Composition>(&scene.document);
    Composition* elsewhere = scene.document.assets()->compositions->values.insert(std::move(other_comp));
    Path* foreign = add_line(QPointF(0, 0), QPointF(10, 0), &elsewhere->shapes);
    TextShape* follower = scene.add<TextShape>(layer->shapes);
    ASSERT_TRUE(follower->path.set_ref(text));

    Fill* collecting = static_cast<Fill*>(layer->shapes[0]);
    EXPECT_FALSE(text->is_valid_path(text));
    EXPECT_FALSE(text->is_valid_path(layer));
    EXPECT_FALSE(text->is_valid_path(collecting));
    EXPECT_FALSE(text->is_valid_path(foreign));
    EXPECT_FALSE(text->is_valid_path(follower));
    EXPECT_FALSE(text->is_valid_path(scene.composition));
    EXPECT_TRUE(text->is_valid_path(inside));
    EXPECT_TRUE(text->is_valid_path(nullptr));

    EXPECT_FALSE(text->path.set_ref(layer));
    EXPECT_EQ(text->path.get(), nullptr);

    const std::vector<DocumentNode*> offered = text->valid_paths();
    EXPECT_EQ(offered, (std::vector<DocumentNode*>{nullptr, nested}));

    TextShape detached(&scene.document);
    EXPECT_EQ(detached.valid_paths(), std::vector<DocumentNode*>{nullptr});
}

TEST_F(TextShapeTest, ALoopBroughtInFromOutsideStillEnds)
{
    // Built outside any composition, where nothing tells a group from its future child.
    auto group = std::make_unique<Group>(&scene.document);
    auto looping = std::make_unique<TextShape>(&scene.document);
    looping->font->family.set("DejaVu Sans");
    looping->text.set("HH");
    ASSERT_TRUE(looping->path.set_ref(group.get()));
    TextShape* inside = static_cast<TextShape*>(group->shapes.insert(std::move(looping)));
    scene.add_fill(group->shapes, Qt::red, 0);
    Group* placed = static_cast<Group*>(layer->shapes.insert(std::move(group)));
    ASSERT_EQ(inside->path.get(), placed);

    // The group yields no geometry while the text is being built: a path of zero length.
    inside->untranslated_path(0);
    static_cast<ShapeElement*>(placed)->shapes(0);
    scene.render(0);
    inside->text.set("H");
    SUCCEED();
}

TEST_F(TextShapeTest, TextsFollowingEachOtherThroughAGroupStillEnd)
{
    // The first text follows a group holding the second, which follows the first.
    Group* holder = scene.add<Group>(layer->shapes);
    TextShape* second = scene.add<TextShape>(holder->shapes);
    second->font->family.set("DejaVu Sans");
    second->text.set("HH");
    text->text.set("HH");
    ASSERT_TRUE(text->path.set_ref(holder));
    ASSERT_TRUE(second->path.set_ref(text));

    text->untranslated_path(0);
    second->untranslated_path(0);
    second->text.set("H");
    text->path_offset.set(3);
    scene.render(0);
    SUCCEED();
}

// Outlines are shared between texts of the same face and size only: a second text in
// another size or style has the outline it would have alone.
TEST_F(TextShapeTest, TextsInOtherSizesOrStylesKeepTheirOwnOutlines)
{
    text->text.set(QStringLiteral("g"));
    const QPainterPath regular = text->shape_data(0);
    ASSERT_FALSE(regular.isEmpty());

    struct Other
    {
        const char* style;
        float size;
    };
    for ( const Other& other : {Other{"Book", 40}, Other{"Bold", 20}} )
    {
        SCOPED_TRACE(other.style);
        auto beside = scene.add<TextShape>(layer->shapes);
        beside->font->family.set("DejaVu Sans");
        beside->font->style.set(other.style);
        beside->font->size.set(other.size);
        beside->text.set(QStringLiteral("g"));
        if ( beside->font->style.get() != QLatin1String(other.style) )
            GTEST_SKIP() << "DejaVu Sans " << other.style << " is not installed (Debian package fonts-dejavu-core)";

        ShapeScene alone;
        auto single = alone.add<TextShape>(alone.composition->shapes);
        single->font->family.set("DejaVu Sans");
        single->font->style.set(other.style);
        single->font->size.set(other.size);
        single->text.set(QStringLiteral("g"));

        EXPECT_NE(beside->shape_data(0), regular);
        EXPECT_EQ(beside->shape_data(0), single->shape_data(0));
    }
    EXPECT_EQ(text->shape_data(0), regular);
}
