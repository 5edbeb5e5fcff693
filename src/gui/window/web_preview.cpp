/*
 * Exports the shown composition to a temporary HTML page and opens that page in the desktop's
 * browser. The Lottie, SVG and Rive entry points differ in the format object and settings they
 * hand to preview(), which runs write_page() as a pooled task and treats an empty file name as
 * failure. The format is a local of the entry point, so the task has to be finished before
 * preview() returns.
 */
#include "gui/window/web_preview.hpp"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QTemporaryFile>
#include <QUrl>

#include "gui/window/pooled_task.hpp"
#include "gui/window/scratch_folder.hpp"
#include "io/base.hpp"
#include "io/lottie/lottie_html_format.hpp"
#include "io/rive/rive_html_format.hpp"
#include "io/svg/svg_html_format.hpp"

namespace orvanth::gui {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("orvanth::gui::OrvanthWindow", text);
}

/// The page's file name, empty when it could not be written completely.
QString write_page(io::ImportExport* format, model::Composition* composition, const QVariantMap& settings,
                   const QString& file_template)
{
    QTemporaryFile file(file_template);
    // The browser reads the page after this returns; the scratch folder removes it later.
    file.setAutoRemove(false);
    if ( !file.open() )
        return {};
    // A successful save may still sit in the file's buffer, so the flush is checked too. With
    // auto-removal off, a half-written page must be removed by hand.
    if ( !format->save(file, file.fileName(), composition, settings) || !file.flush() )
    {
        file.remove();
        return {};
    }
    file.close();
    return file.fileName();
}

} // namespace

WebPreview::WebPreview(Host& host, DocumentPause* pause, QString temp_folder)
    : host(host), pause(pause), temp_folder(std::move(temp_folder))
{
}

// Defined here because the header merely declares ScratchFolder, and the unique_ptr needs the
// complete type to delete it.
WebPreview::~WebPreview() = default;

QString WebPreview::folder() const
{
    return scratch ? scratch->path() : QString();
}

void WebPreview::preview(io::ImportExport& format, const QVariantMap& settings)
{
    model::Composition* composition = host.composition();
    if ( !scratch )
        scratch = std::make_unique<ScratchFolder>(temp_folder);
    // A format without extensions leaves the template empty; the write is then skipped and the
    // user gets the "Could not create file" warning.
    QString file_template = format.extensions().isEmpty() ? QString()
                                                          : scratch->file_template(format.extensions()[0]);

    host.follow_format(&format, tr("Web Preview"));
    QString written;
    if ( composition && !file_template.isEmpty() )
    {
        io::ImportExport* page_format = &format;
        written = run_pooled_task(pause, [page_format, composition, settings, file_template] {
            return write_page(page_format, composition, settings, file_template);
        });
    }
    // Reached after success and failure alike, since the format may be gone once the caller
    // returns.
    host.stop_following(&format);

    if ( written.isEmpty() )
        host.warning(tr("Web Preview"), tr("Could not create file"));
    else if ( !QDesktopServices::openUrl(QUrl::fromLocalFile(written)) )
        host.warning(tr("Web Preview"), tr("Could not open browser"));
}

void WebPreview::preview_lottie(const QString& renderer)
{
    io::lottie::LottieHtmlFormat format;
    preview(format, {{QStringLiteral("renderer"), renderer}});
}

void WebPreview::preview_svg()
{
    io::svg::SvgHtmlFormat format;
    preview(format, {});
}

void WebPreview::preview_rive()
{
    io::rive::RiveHtmlFormat format;
    preview(format, {});
}

} // namespace orvanth::gui
