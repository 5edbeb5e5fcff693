/*
 * Saves a composition as a single HTML page: a head with the runtime's script tag, a canvas, and a
 * script that holds the whole Rive file as a list of numbers. The Rive bytes go to a memory buffer
 * first, because they must become text before they reach the device.
 */
#include "io/rive/rive_html_format.hpp"

#include <QBuffer>

#include "io/lottie/lottie_format.hpp"
#include "io/lottie/lottie_html_format.hpp"
#include "io/rive/rive_format.hpp"
#include "model/assets/composition.hpp"

namespace orvanth::io::rive {

namespace {

// Built on the first call and shared by the whole process: a new address set through the reference
// holds for every page saved afterwards.
QString& base_url()
{
    static QString url = QStringLiteral("https://unpkg.com");
    return url;
}

/// The digest of the runtime file the page names, so that a changed file is not run.
const char* const runtime_integrity = "sha384-KXa/oFrRMi3IKOzxciOaYHFVCqx2Tca+JP8yUZ8XN6xTFmc4h+Ci6gqq0tEKtAYF";

// Opens the array that page_end closes; the byte list goes between them.
const char* const body_start = "\n<body>\n<canvas id=\"animation\" width=\"%1\" height=\"%2\"></canvas>\n\n<script>\n"
                               "    var rive_data = new Uint8Array([";
const char* const page_end = "]);\n\n    var anim = new rive.Rive({\n        buffer: rive_data,\n"
                             "        canvas: document.getElementById(\"animation\"),\n        autoplay: true\n"
                             "    });\n</script>\n</body></html>\n";

/// Text for an attribute value between single quotes.
QString attribute_text(const QString& text)
{
    // toHtmlEscaped() leaves single quotes alone. They are replaced after it, since otherwise the
    // ampersand of the new entity would be escaped too.
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;"));
}

} // namespace

QString RiveHtmlFormat::runtime_base_url()
{
    return base_url();
}

void RiveHtmlFormat::set_runtime_base_url(const QString& url)
{
    base_url() = url;
}

QString RiveHtmlFormat::runtime_url()
{
    // Goes together with runtime_integrity: a browser refuses a script whose digest differs, so a
    // new version needs a new digest, and a mirror must serve the same bytes.
    return base_url() + QStringLiteral("/@rive-app/canvas@1.0.79");
}

bool RiveHtmlFormat::on_save(QIODevice& device, const QString&, model::Composition* composition, const QVariantMap&)
{
    const QString script = QStringLiteral("<script src='%1' integrity='%2' crossorigin='anonymous'></script>")
                               .arg(attribute_text(runtime_url()), QString::fromLatin1(runtime_integrity));
    if ( !lottie::write_all(device, lottie::LottieHtmlFormat::html_head(this, composition, script)) )
        return false;

    QBuffer data;
    data.open(QIODevice::WriteOnly);
    if ( !RiveFormat::write_document(data, composition->document(), this) )
        return false;

    const QByteArray& bytes = data.data();
    QByteArray list;
    // Up to four characters and a comma a byte.
    list.reserve(bytes.size() * 5);
    for ( char byte : bytes )
    {
        // Bytes from 128 up are written negative, 255 as -1, and Uint8Array wraps them back to
        // 255. The comma after the last number adds no element in JavaScript.
        list += QByteArray::number(int(qint8(byte)));
        list += ',';
    }

    const QByteArray start = QString::fromLatin1(body_start).arg(composition->width.get()).arg(composition->height.get()).toUtf8();
    return lottie::write_all(device, start) && lottie::write_all(device, list) && lottie::write_all(device, page_end);
}

} // namespace orvanth::io::rive
