/*
 * Saves the current frame as a raster image or a static SVG file. Both save methods ask for a path
 * first, then fetch the composition from the host and hand the two to a static writer, whose false
 * result becomes a warning. The writers put their output through an OutputFile and commit it last.
 * The chosen folder is remembered in the settings, shared by both kinds.
 */
#include "gui/window/frame_export.hpp"

#include <cmath>

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>

#include "app/settings/settings.hpp"
#include "io/output_file.hpp"
#include "io/raster/raster_mime.hpp"
#include "io/svg/svg_renderer.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"

namespace orvanth::gui {

namespace {

// Uses the window's translation context, so these texts are looked up among those of
// OrvanthWindow.
QString tr(const char* text)
{
    return QCoreApplication::translate("orvanth::gui::OrvanthWindow", text);
}

const QString settings_group = QStringLiteral("open_save");

} // namespace

FrameExport::FrameExport(Host& host)
    : host(host)
{
}

QString FrameExport::proposed_name(double time, const QString& extension)
{
    // Truncated: the frame shown at 12.75 is called 12.
    long long frame = static_cast<long long>(std::trunc(time));
    if ( extension == QLatin1String("svg") )
        return tr("Frame%1.svg").arg(frame);
    return tr("Frame%1.png").arg(frame);
}

QString FrameExport::raster_name_filter()
{
    QString patterns;
    for ( const QByteArray& format : QImageWriter::supportedImageFormats() )
        patterns += QStringLiteral("*.%1 ").arg(QString::fromLatin1(format));
    return tr("Image files (%1)").arg(patterns);
}

// Proposes a name from the document's current time, or frame 0 without a document.
QString FrameExport::ask_file(const QString& extension, const QString& filter)
{
    model::Document* document = host.document();
    double time = document ? double(document->current_time()) : 0;

    QFileDialog dialog(host.dialog_parent(), tr("Save Frame Image"), QString(), QString());
    dialog.setDirectory(app::settings::get<QString>(settings_group, QStringLiteral("render_path")));
    // Added by the dialog when the typed name has no suffix; the raster writer needs one to pick
    // its format.
    dialog.setDefaultSuffix(extension);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if ( !app::settings::get<bool>(settings_group, QStringLiteral("native_dialog"), false) )
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Before the name: Qt's dialog gives a proposed name the first suffix of a filter set after it.
    dialog.setNameFilters({filter});
    dialog.selectFile(proposed_name(time, extension));
    if ( dialog.exec() == QDialog::Rejected || dialog.selectedFiles().isEmpty() )
        return {};
    // Stored only after a file was accepted, so a cancelled dialog leaves the remembered folder as
    // it was.
    app::settings::set<QString>(settings_group, QStringLiteral("render_path"), dialog.directory().path());
    return dialog.selectedFiles()[0];
}

bool FrameExport::write_raster_frame(model::Composition* composition, const QString& path)
{
    // Lower case matches the names Qt lists: "Shot.PNG" gives "png". An unknown or absent suffix
    // is refused before anything is rendered or opened.
    QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if ( format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format) )
        return false;
    QImage image = io::raster::RasterMime::to_image({composition});
    if ( image.isNull() )
        return false;
    io::OutputFile file(path);
    if ( !file.open() )
        return false;
    // The writer gets a device, not a file name, so the format is named explicitly.
    QImageWriter writer(&file.device(), format);
    // The commit is tried only after a complete write, so a failed one never reaches it.
    return writer.write(image) && file.commit();
}

bool FrameExport::write_svg_frame(model::Composition* composition, const QString& path)
{
    io::OutputFile file(path);
    if ( !file.open() )
        return false;
    io::svg::SvgRenderer renderer(io::svg::AnimationType::NotAnimated, io::svg::CssFontType::FontFace);
    renderer.write_main(composition);
    return renderer.write(&file.device(), true) && file.commit();
}

void FrameExport::save_frame_bmp()
{
    QString path = ask_file(QStringLiteral("png"), raster_name_filter());
    // Fetched after the dialog closes: its event loop may have run for long, and a pointer taken
    // before could be out of date.
    model::Composition* composition = host.composition();
    if ( path.isEmpty() || !composition )
        return;
    if ( !write_raster_frame(composition, path) )
        host.warning(tr("Render Frame"), tr("Could not save image"));
}

void FrameExport::save_frame_svg()
{
    QString path = ask_file(QStringLiteral("svg"), tr("Scalable Vector Graphics (*.svg)"));
    model::Composition* composition = host.composition();
    if ( path.isEmpty() || !composition )
        return;
    if ( !write_svg_frame(composition, path) )
        host.warning(tr("Render Frame"), tr("Could not save image"));
}

} // namespace orvanth::gui
