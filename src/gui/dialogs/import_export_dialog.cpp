/*
 * Runs the questions around opening and saving: a file dialog, then a form for the options of the
 * chosen format. setup_file_dialog() fills the name filters in the order of the formats, and
 * show_file_dialog() relies on that order to get from the selected filter back to a format. Both
 * store their outcome in the object's options, which export_dialog() and import_dialog() then hand
 * to options_dialog().
 */
#include "gui/dialogs/import_export_dialog.hpp"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <algorithm>

#include "app/settings/settings.hpp"
#include "app/settings/settings_group.hpp"
#include "app/settings/widget_builder.hpp"
#include "io/io_registry.hpp"
#include "model/assets/composition.hpp"

namespace orvanth::gui {

namespace {

QString tr_object(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

void apply_native_option(QFileDialog& dialog)
{
    bool native = app::settings::get<bool>(QStringLiteral("open_save"), QStringLiteral("native_dialog"), true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, !native);
}

void configure(QFileDialog& dialog, const QString& title, QFileDialog::AcceptMode accept, QFileDialog::FileMode mode)
{
    dialog.setWindowTitle(title);
    dialog.setAcceptMode(accept);
    dialog.setFileMode(mode);
    apply_native_option(dialog);
}

/// Everything after the first dot of the name without its folder.
QString complete_suffix(const QString& filename)
{
    return QFileInfo(filename).completeSuffix();
}

} // namespace

ImportExportDialog::ImportExportDialog(const io::Options& options, QWidget* parent) : parent(parent), options(options)
{
}

bool ImportExportDialog::export_dialog(model::Composition* composition)
{
    QFileDialog dialog(parent);
    configure(dialog, tr_object("Save file"), QFileDialog::AcceptSave, QFileDialog::AnyFile);
    const auto& exporters = io::IoRegistry::instance().exporters();
    setup_file_dialog(dialog, exporters, options.format, false);

    // Repeats until a name is settled or the file dialog is cancelled; answering No to the
    // overwrite question shows the file dialog again.
    while ( true )
    {
        if ( !show_file_dialog(dialog, exporters, io::ImportExport::Export) )
            return false;
        // A name typed with an extension was already checked for overwriting by the file dialog
        // itself, which asks by default when saving.
        if ( !complete_suffix(options.filename).isEmpty() )
            break;

        // The extension is added after the file dialog closed, so that dialog never looked at the
        // resulting name. If "walk" becomes "walk.json" and that file exists, the question has to
        // be asked here.
        QStringList extensions = options.format->extensions();
        if ( !extensions.isEmpty() )
            options.filename += QLatin1Char('.') + extensions.front();
        if ( !QFileInfo::exists(options.filename) )
            break;

        QMessageBox question(QMessageBox::Question, tr_object("Overwrite File?"),
            tr_object("The file \"%1\" already exists. Do you wish to overwrite it?")
                .arg(QFileInfo(options.filename).baseName()),
            QMessageBox::Yes | QMessageBox::No, parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        question.setDefaultButton(QMessageBox::Yes);
        if ( question.exec() == QMessageBox::Yes )
            break;
    }

    bool result = options_dialog(options.format->save_settings(composition));
    // Stored after the form, so it replaces a value the form may have left under this key, and it
    // is stored even when the form was cancelled.
    options.settings[QStringLiteral("default_time")] = QVariant::fromValue(composition->animation->last_frame.get());
    return result;
}

bool ImportExportDialog::import_dialog()
{
    QFileDialog dialog(parent);
    configure(dialog, tr_object("Open file"), QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
    const auto& importers = io::IoRegistry::instance().importers();
    setup_file_dialog(dialog, importers, options.format, true);
    if ( !show_file_dialog(dialog, importers, io::ImportExport::Import) )
        return false;
    return options_dialog(options.format->open_settings());
}

bool ImportExportDialog::options_dialog(std::unique_ptr<app::settings::SettingsGroup> settings)
{
    if ( !options.format )
        return false;
    // A format without settings counts as answered, so the import or export goes on without a
    // form.
    if ( !settings || settings->settings.empty() )
        return true;
    return app::settings::WidgetBuilder().show_dialog(settings->settings, options.settings,
        tr_object("%1 Options").arg(options.format->name()), parent);
}

void ImportExportDialog::setup_file_dialog(QFileDialog& dialog, const std::vector<io::ImportExport*>& formats,
                                           io::ImportExport* selected, bool add_all)
{
    dialog.setDirectory(options.path.absolutePath());
    dialog.selectFile(options.filename);

    // Entry i of the filters must belong to entry i of the formats, since show_file_dialog() uses
    // the position as an index.
    filters.clear();
    QString patterns;
    for ( auto format : formats )
    {
        filters.push_back(format->name_filter());
        for ( const auto& extension : format->extensions() )
            patterns += QStringLiteral("*.") + extension + QLatin1Char(' ');
    }
    dialog.setNameFilters(filters);

    if ( add_all )
    {
        // Drops the space after the last pattern, giving for example "*.json *.svg".
        patterns.chop(1);
        // Placed after the formats' own filters, so its index equals the number of formats and
        // matches none of them. The dialog holds a copy of the list and needs it set again.
        filters.push_back(tr_object("All files (%1)").arg(patterns));
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.back());
    }
    else if ( selected )
    {
        dialog.selectNameFilter(selected->name_filter());
    }
}

bool ImportExportDialog::show_file_dialog(QFileDialog& dialog, const std::vector<io::ImportExport*>& formats,
                                          io::ImportExport::Direction direction)
{
    // Cleared first, so a cancelled dialog leaves no format from an earlier round.
    options.format = nullptr;
    apply_native_option(dialog);
    if ( dialog.exec() == QDialog::Rejected )
        return false;

    QStringList files = dialog.selectedFiles();
    if ( files.isEmpty() )
        return false;
    options.filename = files.front();
    // The folder of the file chosen: a full path typed in the name field leaves the
    // dialog's own folder where it was.
    options.path = QFileInfo(options.filename).absoluteDir();

    // A typed extension that names a format is that format, whatever filter is selected;
    // the filter decides only for names it does not tell apart.
    io::ImportExport* by_name = io::IoRegistry::instance().from_filename(options.filename, direction);
    // The registry may know the extension from a format that this dialog does not offer; such a
    // match is dropped.
    if ( std::find(formats.begin(), formats.end(), by_name) == formats.end() )
        by_name = nullptr;

    int index = filters.indexOf(dialog.selectedNameFilter());
    if ( index >= 0 && index < int(formats.size()) )
    {
        io::ImportExport* selected = formats[index];
        // The selected filter wins when its format handles the name, which settles extensions
        // shared by several formats, or when the name tells nothing. Otherwise the typed extension
        // wins: "a.svg" under a JSON filter is saved as SVG.
        options.format = !by_name || selected->can_handle_filename(options.filename, direction) ? selected : by_name;
        return options.format;
    }

    // Reached with the filter for all files: the name alone decides, and an unknown extension
    // returns false.
    options.format = by_name;
    return options.format;
}

} // namespace orvanth::gui
