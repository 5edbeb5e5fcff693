#pragma once

#include <memory>
#include <vector>

#include <QStringList>

#include "io/base.hpp"
#include "model/io_options.hpp"

class QFileDialog;
class QWidget;

namespace orvanth::model {
class Composition;
} // namespace orvanth::model

namespace orvanth::gui {

/// Asks for a file, its format and the format's options, to open or to save.
/// Lives for one question; the caller reads io_options() when it returned true.
class ImportExportDialog
{
public:
    ImportExportDialog(const io::Options& options, QWidget* parent);

    const io::Options& io_options() const { return options; }

    bool export_dialog(model::Composition* composition);
    bool import_dialog();
    /// True unless the form was cancelled or no format is chosen; no form for an empty group.
    bool options_dialog(std::unique_ptr<app::settings::SettingsGroup> settings);

    void setup_file_dialog(QFileDialog& dialog, const std::vector<io::ImportExport*>& formats,
                           io::ImportExport* selected, bool add_all);
    bool show_file_dialog(QFileDialog& dialog, const std::vector<io::ImportExport*>& formats,
                          io::ImportExport::Direction direction);

private:
    QWidget* parent;
    QStringList filters;
    io::Options options;
};

} // namespace orvanth::gui
