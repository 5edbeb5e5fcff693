/*
 * Streams an HTML page to the device in order: the head borrowed from the Lottie HTML writer, an
 * opening div, the SMIL-animated SVG, then the closing tags.
 */
#include "io/svg/svg_html_format.hpp"

#include "io/lottie/lottie_html_format.hpp"
#include "io/svg/svg_renderer.hpp"

namespace orvanth::io::svg {

SvgHtmlFormat::~SvgHtmlFormat() = default;

bool SvgHtmlFormat::on_save(QIODevice& device, const QString&, model::Composition* composition, const QVariantMap&)
{
    // Each later write stands left of "&& ok", so it still runs after a failed one, and a single
    // failure keeps the result false.
    bool ok = device.write(lottie::LottieHtmlFormat::html_head(this, composition, {})) >= 0;
    ok = device.write("<body><div id='animation'>") >= 0 && ok;

    SvgRenderer renderer(AnimationType::SMIL, CssFontType::FontFace);
    renderer.write_main(composition);
    for ( const QString& text : renderer.warnings() )
        warning(text);
    ok = renderer.write(&device, true) && ok;

    ok = device.write("</div></body></html>") >= 0 && ok;
    return ok;
}

} // namespace orvanth::io::svg
