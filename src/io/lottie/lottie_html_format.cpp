/*
 * Writes an HTML page that carries the animation JSON inline and loads the player script by URL.
 * Saving sends the page out in order: head, start of the body, JSON, then the script tail that
 * starts playback. The base of the player's URL is a single value shared by all exports in the
 * process.
 */
#include "io/lottie/lottie_html_format.hpp"

#include "io/lottie/cbor_write_json.hpp"
#include "io/lottie/lottie_exporter.hpp"
#include "io/lottie/lottie_format.hpp"
#include "model/assets/composition.hpp"

namespace orvanth::io::lottie {

namespace {

// Returned by reference so that the setter can assign to it; a change affects only pages written
// afterwards.
QString& base_url()
{
    static QString url = QStringLiteral("https://cdnjs.cloudflare.com");
    return url;
}

// Filled by one multi-argument arg() call. CSS percentages such as "50%" survive because no digit
// follows the sign.
const char* const head_template = R"(<!DOCTYPE html>
<html>
<head>
    <meta charset="utf-8" />
    <title>%4: %5</title>
    <style>
        html, body { width: 100%; height: 100%; margin: 0; }
        body { display: flex; }
        #animation { width: %1px; height: %2px; margin: auto;
            background-color: white;
            background-size: 64px 64px;
            background-image:
                linear-gradient(to right, rgba(0, 0, 0, .3) 50%, transparent 50%),
                linear-gradient(to bottom, rgba(0, 0, 0, .3) 50%, transparent 50%),
                linear-gradient(to bottom, white 50%, transparent 50%),
                linear-gradient(to right, transparent 50%, rgba(0, 0, 0, .5) 50%);
        }
    </style>
    %3
</head>
)";

const char* const body_start = R"(
<body>
<div id="animation"></div>

<script>
    var lottie_json = )";

const char* const page_end = R"(
    ;

    var anim = null;

    function reload()
    {
        var animData = {
            container: document.getElementById('animation'),
            renderer: '%1',
            loop: true,
            autoplay: true,
            animationData: lottie_json
        };
        if ( anim != null )
            anim = anim.destroy();
        anim = bodymovin.loadAnimation(animData);
    }

    reload();
</script>
</body></html>
)";

/// Text for a JavaScript string literal between single quotes.
QString js_string_text(const QString& text)
{
    QString out;
    for ( QChar c : text )
    {
        if ( c.isLetterOrNumber() || c == '_' || c == '-' )
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar('0'));
    }
    return out;
}

} // namespace

QString LottieHtmlFormat::player_base_url()
{
    return base_url();
}

void LottieHtmlFormat::set_player_base_url(const QString& url)
{
    base_url() = url;
}

QString LottieHtmlFormat::player_url()
{
    return base_url() + QStringLiteral("/ajax/libs/bodymovin/5.7.1/lottie.js");
}

QByteArray LottieHtmlFormat::html_head(ImportExport* format, model::Composition* composition, const QString& extra_head)
{
    // One substitution pass: a "%1" inside a name or the extra text stays as it is.
    return QString::fromUtf8(head_template).arg(
        QString::number(composition->width.get()),
        QString::number(composition->height.get()),
        extra_head,
        composition->object_name().toHtmlEscaped(),
        format->name().toHtmlEscaped()
    ).toUtf8();
}

bool LottieHtmlFormat::on_save(QIODevice& device, const QString&, model::Composition* composition,
                               const QVariantMap& options)
{
    const QString player = QStringLiteral("<script src='%1'></script>").arg(player_url().toHtmlEscaped());
    // A failure here or further down returns false, but what was already written stays on the
    // device.
    if ( !write_all(device, html_head(this, composition, player)) || !write_all(device, body_start) )
        return false;

    // "auto_embed" is fixed here instead of being taken from the options, so the caller cannot
    // turn it off.
    detail::LottieExporterState exporter(this, composition, false, false, {{QStringLiteral("auto_embed"), true}});
    // Replacing "<" across the whole text keeps the JSON valid: the character can occur only
    // inside strings, where the escape reads back as "<".
    QByteArray json = cbor_write_json(exporter.convert_main(composition), false);
    // Text such as "</script>" in a name must not end the script element.
    json.replace("<", "\\u003c");
    // The JSON goes out between the two templates without passing through arg(), so a "%1" in a
    // layer name stays as it is.
    if ( !write_all(device, json) )
        return false;

    const QString renderer = js_string_text(options.value(QStringLiteral("renderer")).toString());
    return write_all(device, QString::fromUtf8(page_end).arg(renderer).toUtf8());
}

} // namespace orvanth::io::lottie
