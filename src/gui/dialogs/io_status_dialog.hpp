#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QPlainTextEdit;
class QProgressBar;

namespace orvanth::io {
class ImportExport;
} // namespace orvanth::io

namespace orvanth::gui {

/// Follows one open or save: the format's progress, and its messages. It shows itself
/// only when the format reports a warning or an error, so quiet reads stay quiet.
class IoStatusDialog : public QDialog
{
    Q_OBJECT

public:
    IoStatusDialog(const QIcon& icon, const QString& title, bool delete_on_close, QWidget* parent = nullptr);
    ~IoStatusDialog() override;

    /// Stops following the previous format and follows `format` for `filename`.
    void reset(io::ImportExport* format, const QString& filename);
    /// Messages of the last format followed, one a line.
    QStringList messages() const;

private:
    QPointer<io::ImportExport> format;
    QList<QMetaObject::Connection> connections;
    QLabel* label_file;
    QProgressBar* progress;
    QPlainTextEdit* log;
    QStringList lines;
};

} // namespace orvanth::gui
