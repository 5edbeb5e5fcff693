/*
 * Checks how a Font shape turns its family, style and size into a usable face, and how it lays out
 * text and outlines glyphs with it. The fixture first installs DejaVu Sans from bytes and holds
 * the handle, so the family can be resolved even where the system lacks it. The tests then change
 * properties and compare the query, the raw face, the metrics and the offered styles. The last
 * ones follow undo, late changes and fonts added to a document.
 */
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QRawFont>
#include <QSignalSpy>

#include "model/assets/assets.hpp"
#include "model/document.hpp"
#include "model/shapes/font.hpp"
#include "model/text/custom_font.hpp"
#include "model/text/custom_font_database.hpp"
#include "model/text/font_files.hpp"

using namespace orvanth::model;
using orvanth::test::read_font_bytes;

namespace {

/// A font set to DejaVu Sans Book at 20 points, from bytes installed by the test.
class FontTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QByteArray bytes = read_font_bytes("DejaVuSans.ttf");
        ORVANTH_REQUIRE_FONT(bytes, "DejaVuSans.ttf");
        // The handle is stored in the fixture; kept in a local variable it would be dropped at the
        // end of SetUp, and the font with it.
        installed = CustomFontDatabase::instance().add_font({}, bytes);
        font = std::make_unique<Font>(&document);
        // The family comes before the style because the styles on offer depend on it, and
        // style.set can refuse one that is not offered.
        font->family.set("DejaVu Sans");
        font->style.set("Book");
        font->size.set(20);
    }

    void TearDown() override
    {
        // Drops the font while the other members still exist. After a skipped SetUp the pointer is
        // null and reset does nothing.
        font.reset();
    }

    Document document;
    CustomFont installed;
    std::unique_ptr<Font> font;
};

TEST_F(FontTest, ResolvesTheInstalledFamily)
{
    EXPECT_EQ(font->raw_font().familyName(), "DejaVu Sans");
    EXPECT_EQ(font->query().styleName(), "Book");
    EXPECT_DOUBLE_EQ(font->query().pointSizeF(), 20);
    EXPECT_TRUE(font->styles().contains("Book"));
    // The fixture installs only the Book face, so Bold is offered only where the system has it
    // too; otherwise Book must be the single style.
    EXPECT_TRUE(font->styles().contains("Bold") || font->styles().size() == 1);
}

// The default face is worked out once for every font: each still starts on it, with
// that family's styles, and resolves to it.
TEST_F(FontTest, NewFontsStartWithTheDefaultFaceAndItsStyles)
{
    // Takes the family of the face actually found, which can differ from the name that the default
    // QFont asks for.
    const QRawFont default_raw = QRawFont::fromFont(QFont());
    const QString family = default_raw.familyName();
    // The second round covers a font made after the default face has already been worked out.
    for ( int i = 0; i < 2; i++ )
    {
        Font fresh(&document);
        EXPECT_EQ(fresh.family.get(), family) << i;
        EXPECT_EQ(fresh.styles(), QFontDatabase::styles(family)) << i;
        EXPECT_TRUE(fresh.styles().contains(fresh.style.get())) << fresh.style.get().toStdString();
        EXPECT_FLOAT_EQ(fresh.size.get(), 32) << i;
        EXPECT_EQ(fresh.raw_font().familyName(), family) << i;
        EXPECT_EQ(fresh.query().styleName(), fresh.style.get()) << i;
    }
}

struct LayoutCase
{
    const char* name;
    QString text;
    float line_height;
    QStringList lines;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// Adds only the parameter interface, since FontTest already is a GoogleTest fixture and
// TestWithParam would bring in that base a second time.
class FontLayoutTest : public FontTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(FontLayoutTest, StacksOneLinePerPartAtTheLineSpacing)
{
    font->line_height.set(GetParam().line_height);
    const auto lines = font->layout(GetParam().text);
    // Ascent plus descent, without leading, times the factor. With 19 and 5 at a line height of
    // 1.5 the step is 36, so the baselines lie at 0, 36 and 72.
    const double step = (font->metrics().ascent() + font->metrics().descent()) * GetParam().line_height;

    ASSERT_EQ(int(lines.size()), GetParam().lines.size());
    for ( int i = 0; i < int(lines.size()); i++ )
    {
        EXPECT_EQ(lines[i].text, GetParam().lines[i]);
        EXPECT_NEAR(lines[i].baseline.y(), step * i, 1e-6);
        EXPECT_EQ(lines[i].baseline.x(), 0);
        // One glyph per character holds for these plain Latin texts; a text whose letters merge
        // into ligatures would not fit this check.
        EXPECT_EQ(int(lines[i].glyphs.size()), lines[i].text.size());
        // Below zero, so that a first glyph at x = 0 passes the strict comparison.
        double previous_x = -1;
        for ( const auto& glyph : lines[i].glyphs )
        {
            // Glyph origins sit on the line's baseline, left to right.
            EXPECT_NEAR(glyph.position.y(), lines[i].baseline.y(), 1e-3);
            EXPECT_GT(glyph.position.x(), previous_x);
            previous_x = glyph.position.x();
        }
        // An empty line has no glyphs, so there is no last origin for its advance to lie beyond.
        if ( !lines[i].text.isEmpty() )
        {
            EXPECT_GT(lines[i].advance.x(), previous_x);
        }
    }
}

// Each newline ends a part, even at the end of the text: "a\n\nb\n" gives four lines, the second
// and the last empty. A line height of 0 puts all baselines at 0 but still keeps the lines apart.
INSTANTIATE_TEST_SUITE_P(
    Texts, FontLayoutTest,
    ::testing::Values(
        LayoutCase{"TwoLines", "ab\ncd", 1, {"ab", "cd"}},
        LayoutCase{"OneAndAHalfSpacing", "ab\ncd", 1.5, {"ab", "cd"}},
        LayoutCase{"NoSpacing", "ab\ncd\nef", 0, {"ab", "cd", "ef"}},
        LayoutCase{"EmptyParts", "a\n\nb\n", 1, {"a", "", "b", ""}},
        LayoutCase{"SingleLine", "hello", 1, {"hello"}}
    ),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); }
);

class FontOutlineTest : public FontTest, public ::testing::WithParamInterface<float> {};

TEST_P(FontOutlineTest, OutlinesHaveTheRealSize)
{
    font->size.set(GetParam());
    // The value(0) call takes the first index, or glyph 0 if the lookup returns none.
    const quint32 glyph = font->raw_font().glyphIndexesForString("H").value(0);
    QHash<quint32, QPainterPath> cache;
    const QRectF outline = font->path_for_glyph(glyph, cache, false).boundingRect();
    const QRectF expected = font->raw_font().pathForGlyph(glyph).boundingRect();

    // An empty expected outline would make the comparisons below meaningless.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_NEAR(outline.height(), expected.height(), expected.height() * 0.1);
    // The fixed half unit matters at small sizes: an expected width of 1 allows 0.65 either way,
    // one of 40 allows 6.5.
    EXPECT_NEAR(outline.width(), expected.width(), expected.width() * 0.15 + 0.5);
}

// The size is cut to an integer for the test name, so two sizes such as 10 and 10.5 would clash.
INSTANTIATE_TEST_SUITE_P(PointSizes, FontOutlineTest, ::testing::Values(2.f, 10.f, 72.f),
    [](const auto& info) { return "Size" + std::to_string(int(info.param)); });

TEST_F(FontTest, CachedGlyphIsReturnedWhateverTheSimplifyFlag)
{
    QHash<quint32, QPainterPath> cache;
    // A square that is no real glyph: getting it back shows that the cache is read before an
    // outline is made.
    QPainterPath marker;
    marker.addRect(0, 0, 1, 1);
    cache.insert(7, marker);
    EXPECT_EQ(font->path_for_glyph(7, cache, true), marker);

    const quint32 glyph = font->raw_font().glyphIndexesForString("o").value(0);
    const QPainterPath first = font->path_for_glyph(glyph, cache, false);
    // The flag is not part of the key, so the path cached without simplifying is returned here. A
    // cache therefore belongs to one setting of the font.
    EXPECT_EQ(font->path_for_glyph(glyph, cache, true), first);
}

TEST_F(FontTest, StandardSizesHoldTheCurrentSizeOnce)
{
    const QList<int> qt_sizes = QFontDatabase::standardSizes();
    // A size that is already in the standard list must not be added again.
    font->size.set(qt_sizes.front());
    EXPECT_EQ(font->standard_sizes(), qt_sizes);

    // Looks for the first gap above the smallest size: with 6, 7, 8 and 10 it stops at 9.
    int missing = qt_sizes.front() + 1;
    while ( qt_sizes.contains(missing) )
        missing++;
    font->size.set(missing);
    const QList<int> sizes = font->standard_sizes();
    EXPECT_EQ(sizes.count(missing), 1);
    EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end()));
    EXPECT_EQ(sizes.size(), qt_sizes.size() + 1);
}

TEST_F(FontTest, AliasResolvesToItsFontAndOffersNoStyles)
{
    // The same bytes as the fixture's font, so this adds a name for it and not another
    // installation.
    CustomFont alias = CustomFontDatabase::instance().add_font("House Sans", installed.data());
    font->family.set("House Sans");
    EXPECT_EQ(font->query().family(), "DejaVu Sans");
    EXPECT_TRUE(font->styles().isEmpty());
    // With no styles on offer the new value is refused, and the property keeps what it had.
    EXPECT_FALSE(font->style.set("Bold"));
    EXPECT_EQ(font->style.get(), "Book");
}

TEST_F(FontTest, UnknownFamilyOffersEveryWeightAndKeepsTheStyle)
{
    font->family.set("No Such Family Anywhere");
    const QStringList styles = font->styles();
    EXPECT_EQ(font->family.get(), "No Such Family Anywhere");
    EXPECT_EQ(font->style.get(), "Book");
    EXPECT_TRUE(styles.contains("Bold"));
    EXPECT_TRUE(styles.contains("Bold Italic"));
    EXPECT_TRUE(styles.contains("Thin Oblique"));
    // Each weight comes in three forms, plain, Italic and Oblique, so the count must divide by
    // three.
    EXPECT_EQ(styles.size() % 3, 0);
}

TEST_F(FontTest, FromQFontIsOneUndoStep)
{
    QFont bigger("DejaVu Sans", 30);
    // Counted just before the call, so steps left by the setup do not matter.
    const int before = document.undo_stack().count();
    font->from_qfont(bigger);
    EXPECT_EQ(document.undo_stack().count(), before + 1);
    EXPECT_DOUBLE_EQ(font->size.get(), 30);

    document.undo_stack().undo();
    EXPECT_EQ(font->family.get(), "DejaVu Sans");
    EXPECT_EQ(font->style.get(), "Book");
    EXPECT_DOUBLE_EQ(font->size.get(), 20);
}

// The faces and metrics are worked out when asked for: each change made after they were
// asked for is followed by the next answer.
TEST_F(FontTest, AnswersFollowEachChangeMadeAfterAnEarlierAnswer)
{
    const quint32 glyph = font->raw_font().glyphIndexesForString("H").value(0);
    // Uses a new cache on each call, because a kept one would hand back the outline of the earlier
    // size.
    auto outline_height = [this, glyph] {
        QHash<quint32, QPainterPath> cache;
        return font->path_for_glyph(glyph, cache, false).boundingRect().height();
    };
    const double height = font->metrics().height();
    const double glyph_height = outline_height();
    ASSERT_GT(height, 0);
    ASSERT_GT(glyph_height, 0);

    font->size.set(40);
    EXPECT_DOUBLE_EQ(font->query().pointSizeF(), 40);
    // Going from 20 to 40 points should double the metrics and the outline.
    EXPECT_NEAR(font->metrics().height() / height, 2, 0.1);
    EXPECT_NEAR(outline_height() / glyph_height, 2, 0.1);

    font->line_height.set(2);
    EXPECT_NEAR(font->line_spacing(), 2 * font->line_spacing_unscaled(), 1e-9);

    font->family.set("No Such Family Anywhere");
    // The query keeps the name that was asked for, while the raw font reports the face found in
    // its place, so the two differ for a missing family.
    EXPECT_EQ(font->query().family(), "No Such Family Anywhere");
    EXPECT_NE(font->raw_font().familyName(), "No Such Family Anywhere");
}

TEST_F(FontTest, FontAddedToTheDocumentResolvesTheFamilyAgain)
{
    // Both spies are connected before the font is added, so they count what that addition causes.
    QSignalSpy changed(font.get(), &Font::font_changed);
    QSignalSpy repaint(&document, &Document::graphics_invalidated);
    ASSERT_TRUE(document.assets()->add_font(read_font_bytes("DejaVuSerif-Bold.ttf")));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_GE(repaint.count(), 1);

    // A font moved to another document listens to that document's fonts only.
    Document other;
    font->on_transfer(&other);
    // Clears the count so that signals from before or during the transfer are not taken for the
    // next addition.
    changed.clear();
    ASSERT_TRUE(document.assets()->add_font(read_font_bytes("DejaVuSans-Bold.ttf")));
    EXPECT_EQ(changed.count(), 0);
    // The same file was just added to the first document without a signal; only the document it is
    // added to makes the difference.
    ASSERT_TRUE(other.assets()->add_font(read_font_bytes("DejaVuSans-Bold.ttf")));
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
