#include "gui/dialogs/io_status_dialog.hpp"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QVBoxLayout>

#include "io/base.hpp"

namespace orvanth::gui {

IoStatusDialog::IoStatusDialog(const QIcon& icon, const QString& title, bool delete_on_close, QWidget* parent)
    : QDialog(parent), label_file(new QLabel(this)), progress(new QProgressBar(this)), log(new QPlainTextEdit(this))
{
    setWindowIcon(icon);
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose, delete_on_close);
    auto layout = new QVBoxLayout(this);
    layout->addWidget(label_file);
    layout->addWidget(progress);
    log->setReadOnly(true);
    layout->addWidget(log);
    auto buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

IoStatusDialog::~IoStatusDialog() = default;

void IoStatusDialog::reset(io::ImportExport* new_format, const QString& filename)
{
    for ( const auto& connection : connections )
        disconnect(connection);
    connections.clear();
    lines.clear();
    log->clear();
    progress->setRange(0, 0);
    label_file->setText(QFileInfo(filename).fileName());
    format = new_format;
    if ( !format )
        return;

    connections.push_back(connect(format, &io::ImportExport::message, this,
        [this](const QString& message, app::log::Severity severity) {
            lines.push_back(message);
            log->appendPlainText(message);
            if ( severity > app::log::Info )
                show();
        }));
    connections.push_back(connect(format, &io::ImportExport::progress_max_changed, progress, &QProgressBar::setMaximum));
    connections.push_back(connect(format, &io::ImportExport::progress, progress, &QProgressBar::setValue));
}

QStringList IoStatusDialog::messages() const
{
    return lines;
}

} // namespace orvanth::gui
