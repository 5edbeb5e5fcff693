#pragma once

#include <memory>

#include <QDialog>
#include <QStringList>

#include "app/log/log_line.hpp"

namespace orvanth::io {
class ImportExport;
} // namespace orvanth::io

namespace orvanth::gui {

/**
 * Follows one run of a format (open, save, preview, validation): its progress and
 * its messages, then success or failure. A run that is quiet and shows no progress
 * range never shows the dialog.
 */
class IoStatusDialog : public QDialog
{
    Q_OBJECT

public:
    IoStatusDialog(const QIcon& icon, const QString& title, bool delete_on_close, QWidget* parent = nullptr);
    ~IoStatusDialog() override;

    /// Starts a run of @p format, shown as @p text (a file name, or a validation's name).
    void reset(io::ImportExport* format, const QString& text);
    /// Ends a run whose outcome the caller reports itself.
    void show_errors(const QString& success_text, const QString& failure_text);
    void disconnect_import_export();
    bool has_errors() const;
    /// The messages the format reported in the current run, one a line.
    QStringList messages() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void _on_error(const QString& message, app::log::Severity severity);
    void _on_progress(int value);
    void _on_progress_max_changed(int maximum);
    void _on_completed(bool success);

public:
    class Private;

private:
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui
