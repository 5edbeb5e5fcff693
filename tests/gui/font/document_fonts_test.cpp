/*
 * Checks how load_embedded_fonts() turns the pending assets of a document into font assets. Each
 * test fills a model::Document with pending records, directly or by parsing an SVG, makes the call
 * and then compares the font list with the loaded flags of the records. The loader outlives the
 * call and goes away through a deferred delete, so the tests deliver that event by hand while the
 * document still exists.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPointer>

#include "font_test_support.hpp"
#include "gui/font/document_fonts.hpp"
#include "gui/font/font_loader.hpp"
#include "io/svg/svg_parser.hpp"
#include "io/svg/svg_renderer.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/embedded_font.hpp"
#include "model/assets/font_list.hpp"
#include "model/document.hpp"

using namespace orvanth;
using namespace orvanth::gui::font;
using namespace orvanth::gui::font::test;

namespace {

// Also true for a document without pending assets, so it proves something only where records are
// known to exist.
bool all_loaded(const model::Document& document)
{
    for ( const auto& asset : document.pending_assets() )
        if ( !asset.loaded )
            return false;
    return true;
}

} // namespace

TEST(DocumentFonts, BytesBecomeAssetsAndTheLoaderGoesAway)
{
    ORVANTH_REQUIRE_FONTS();
    model::Document document;
    document.add_pending_asset(QString(), read_font("NotoSerif-Regular.ttf"));
    QPointer<FontLoader> loader = load_embedded_fonts(&document, false);
    // Done inside the call, yet the loader is only freed from the event loop.
    ASSERT_TRUE(loader);
    ASSERT_EQ(document.assets()->fonts->values.size(), 1);
    EXPECT_EQ(document.assets()->fonts->values[0]->family(), "Noto Serif");
    EXPECT_TRUE(all_loaded(document));
    // Fonts taken over on opening are no edit: a command on the stack would let the user undo
    // them.
    EXPECT_EQ(document.undo_stack().count(), 0);
    // No event loop runs in the test body, so the deferred delete is sent explicitly. The QPointer
    // turns null once the loader is destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(loader);
}

TEST(DocumentFonts, NothingIsReadFromDiskOrNetworkAtOpen)
{
    ORVANTH_REQUIRE_FONTS();
    model::Document document;
    const int file = document.add_pending_asset(QString(), QUrl::fromLocalFile(font_file("NotoSans-Bold.ttf")));
    const int web = document.add_pending_asset(QString(), QUrl("http://127.0.0.1:1/font.ttf"));
    document.add_pending_asset(QString(), QByteArray("@font-face { font-family: A; src: url(http://127.0.0.1:1/a.ttf); }"));
    load_embedded_fonts(&document, false);
    EXPECT_TRUE(document.assets()->fonts->values.empty());
    for ( const auto& asset : document.pending_assets() )
    {
        // The sheet's record is left out: its bytes are at hand, so only the two addressed records
        // must stay unloaded.
        if ( asset.id == file || asset.id == web )
        {
            EXPECT_FALSE(asset.loaded);
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(DocumentFonts, EmbeddedFontSurvivesSvgExportAndReopening)
{
    ORVANTH_REQUIRE_FONTS();
    const QByteArray bytes = read_font("Yellowtail-Regular.ttf");
    model::Document original;
    model::Composition* comp = original.assets()->add_comp_no_undo();
    comp->width.set(100);
    comp->height.set(100);
    ASSERT_TRUE(original.assets()->add_font(bytes));

    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    io::svg::SvgRenderer renderer(io::svg::AnimationType::NotAnimated, io::svg::CssFontType::Embedded);
    renderer.write_main(comp);
    ASSERT_TRUE(renderer.write(&svg, true));
    ASSERT_TRUE(svg.data().contains("data:font/ttf;base64,"));

    model::Document reopened;
    // An open QBuffer cannot change its mode; closing and reopening it also puts the read position
    // back to 0.
    svg.close();
    svg.open(QIODevice::ReadOnly);
    io::svg::SvgParser(&svg, io::svg::SvgParser::Inkscape, &reopened).parse_to_document();
    ASSERT_FALSE(reopened.pending_assets().empty());
    load_embedded_fonts(&reopened, false);
    ASSERT_EQ(reopened.assets()->fonts->values.size(), 1);
    // The bytes must match exactly, since a font altered on its way through base64 could still
    // report the right family.
    EXPECT_EQ(reopened.assets()->fonts->values[0]->data.get(), bytes);
    EXPECT_EQ(reopened.assets()->fonts->values[0]->family(), "Yellowtail");
    EXPECT_TRUE(all_loaded(reopened));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
