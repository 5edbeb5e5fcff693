#include "gui/window/document_saver.hpp"

#include <QCoreApplication>
#include <QFileInfo>

#include "app/settings/settings.hpp"
#include "gui/window/composition_file.hpp"
#include "gui/window/native_file.hpp"
#include "gui/window/pooled_task.hpp"
#include "io/base.hpp"
#include "model/document.hpp"
#include "plugin/io_format.hpp"

namespace orvanth::gui {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("orvanth::gui::OrvanthWindow", text);
}

constexpr int success_timeout_ms = 5000;

} // namespace

DocumentSaver::DocumentSaver(Host& host, DocumentPause* pause)
    : host(host), pause(pause)
{
}

QString DocumentSaver::result_text(bool is_export, bool saved)
{
    if ( is_export )
        return saved ? tr("File exported") : tr("Could not export file");
    return saved ? tr("File saved") : tr("Could not save file");
}

int DocumentSaver::result_timeout(bool saved)
{
    return saved ? success_timeout_ms : 0;
}

bool DocumentSaver::save_document(bool force_dialog, bool is_export)
{
    model::Document* document = host.document();
    model::Composition* composition = host.composition();
    if ( !document || !composition )
        return false;

    io::Options options = is_export ? host.export_options() : document->io_options();

    bool ask = !options.format || !options.format->can_save() || !host.document_has_file() || force_dialog ||
               options.filename.isEmpty();
    // Only the editor's own format keeps everything a document holds: a plain Save of an
    // opened SVG or Lottie file asks, offering the native format, rather than silently
    // writing back less than the file held.
    if ( !is_export && !saves_in_place(options, host.document_has_file()) )
    {
        ask = true;
        options = native_save_options(options);
    }
    if ( ask && !host.ask_save_options(options) )
        return false;
    if ( !options.format || !options.format->can_save() )
        return false;

    host.follow_format(options.format, options.filename);
    // The task owns copies of everything but the composition, which the pause keeps still.
    io::ImportExport* format = options.format;
    QString filename = options.filename;
    QVariantMap settings = options.settings;
    // A plugin's format runs a script, and scripts run on the thread of the interpreter.
    bool saved = qobject_cast<plugin::IoFormat*>(format)
        ? save_composition_file(format, filename, composition, settings)
        : run_pooled_task(pause, [format, filename, composition, settings] {
              return save_composition_file(format, filename, composition, settings);
          });
    if ( !saved )
        return false;

    if ( is_export )
    {
        host.export_options() = options;
        host.set_export_action_text(tr("Export to %1").arg(QFileInfo(options.filename).fileName()));
        return true;
    }

    if ( options.format->can_open() )
        host.add_recent_file(options.filename);
    document->undo_stack().setClean();
    host.set_document_has_file(true);
    app::settings::set<QString>(QStringLiteral("open_save"), QStringLiteral("path"), options.path.absolutePath());
    document->set_io_options(options);
    io::Options& export_options = host.export_options();
    if ( !export_options.format )
        export_options.path = options.path;
    return true;
}

} // namespace orvanth::gui
