#include "gui/window/dialog_actions.hpp"

#include "app/settings/settings.hpp"
#include "gui/dialogs/document_metadata_dialog.hpp"
#include "gui/dialogs/export_image_sequence_dialog.hpp"
#include "gui/dialogs/resize_dialog.hpp"
#include "gui/dialogs/startup_dialog.hpp"
#include "gui/dialogs/timing_dialog.hpp"

namespace orvanth::gui {

void connect_dialog_actions(OrvanthWindow::Private& window)
{
    auto parent = window.parent;
    QObject::connect(window.action_resize, &QAction::triggered, parent, [&window] {
        if ( auto comp = window.current_composition() )
            ResizeDialog(window.parent).resize_composition(comp);
    });
    QObject::connect(window.action_timing, &QAction::triggered, parent, [&window] {
        if ( auto comp = window.current_composition() )
            TimingDialog(comp, window.parent).exec();
    });
    QObject::connect(window.action_metadata, &QAction::triggered, parent, [&window] {
        if ( window.current_document )
            DocumentMetadataDialog(window.current_document.get(), window.parent).exec();
    });
}

void run_export_sequence(OrvanthWindow::Private& window)
{
    model::Composition* comp = window.current_composition();
    if ( !comp )
        return;
    const QString group = QStringLiteral("open_save");
    QDir path(app::settings::get<QString>(group, QStringLiteral("render_path"), {}));
    ExportImageSequenceDialog dialog(comp, path, window.parent);
    if ( dialog.exec() == QDialog::Accepted )
        app::settings::set(group, QStringLiteral("render_path"), dialog.export_path().path());
}

void run_startup_dialog(OrvanthWindow::Private& window)
{
    if ( !app::settings::get<bool>(QStringLiteral("ui"), QStringLiteral("startup_dialog"), true) )
        return;
    StartupDialog dialog(window.parent);
    auto parent = window.parent;
    QObject::connect(&dialog, &StartupDialog::open_recent, parent, &gui::OrvanthWindow::document_open,
                     Qt::QueuedConnection);
    QObject::connect(&dialog, &StartupDialog::open_browse, parent, [&window] { window.document_open(); },
                     Qt::QueuedConnection);
    if ( dialog.exec() == QDialog::Accepted )
        window.setup_document_ptr(dialog.create());
}

} // namespace orvanth::gui
