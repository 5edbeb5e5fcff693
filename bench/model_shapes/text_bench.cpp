#include <benchmark/benchmark.h>

#include <QFile>

#include "model/assets/assets.hpp"
#include "model/document.hpp"
#include "model/shapes/text_shape.hpp"
#include "model/text/custom_font.hpp"
#include "model/text/custom_font_database.hpp"

using namespace orvanth::model;

namespace {

/// Ten thousand characters of prose in lines of about 80.
QString ten_thousand_characters()
{
    const QString words = QStringLiteral("The quick brown fox jumps over the lazy dog; pack my box with five dozen jugs. ");
    QString text;
    while ( text.size() < 10000 )
    {
        text += words;
        if ( text.size() % 160 < words.size() )
            text += '\n';
    }
    text.truncate(10000);
    return text;
}

/// DejaVu Sans from its file, so the figures do not depend on the machine's fonts.
CustomFont dejavu()
{
    QFile file(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    if ( !file.open(QIODevice::ReadOnly) )
        return {};
    return CustomFontDatabase::instance().add_font({}, file.readAll());
}

void layout_10k(benchmark::State& state)
{
    CustomFont font_file = dejavu();
    if ( !font_file.is_valid() )
    {
        state.SkipWithError("DejaVuSans.ttf not found (fonts-dejavu-core)");
        return;
    }
    Document document;
    Font font(&document);
    font.family.set("DejaVu Sans");
    font.size.set(12);
    const QString text = ten_thousand_characters();
    for ( auto _ : state )
        benchmark::DoNotOptimize(font.layout(text));
    state.SetItemsProcessed(state.iterations() * text.size());
}
BENCHMARK(layout_10k)->Unit(benchmark::kMillisecond);

/// The outline of the whole text; cold empties the glyph cache first, by changing the font.
void text_outline_10k(benchmark::State& state)
{
    CustomFont font_file = dejavu();
    if ( !font_file.is_valid() )
    {
        state.SkipWithError("DejaVuSans.ttf not found (fonts-dejavu-core)");
        return;
    }
    const bool cold = state.range(0);
    Document document;
    TextShape text(&document);
    text.font->family.set("DejaVu Sans");
    text.font->size.set(12);
    text.text.set(ten_thousand_characters());
    text.untranslated_path(0);
    float size = 12;
    for ( auto _ : state )
    {
        if ( cold )
        {
            size = size == 12 ? 13 : 12;
            text.font->size.set(size);
        }
        else
        {
            // Only the whole-text outline is rebuilt; glyphs come from the cache.
            text.path_offset.set(size += 1);
        }
        benchmark::DoNotOptimize(text.untranslated_path(0));
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    state.counters["elements"] = double(text.untranslated_path(0).elementCount());
}
BENCHMARK(text_outline_10k)->Arg(1)->Arg(0)->ArgNames({"cold"})->Unit(benchmark::kMillisecond);

} // namespace
