/*
 * Renders a range of a composition's frames to numbered image files in a chosen folder. The
 * constructor offers the formats Qt can write and the frames of the composition; render() then
 * reads the form, makes the folder if needed and writes the files one by one. The padding is
 * worked out once for the whole range, so the names sort in frame order. Failed files are
 * collected and reported together, and the dialog closes only when there are none.
 */
#include "gui/dialogs/export_image_sequence_dialog.hpp"

#include <QEvent>
#include <QFileDialog>
#include <QImageWriter>
#include <QMessageBox>

#include <cmath>
#include <cstdlib>

#include "io/raster/raster_mime.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "ui_export_image_sequence_dialog.h"

namespace orvanth::gui {

namespace {

// Translates in the dialog's own context. A count in n replaces %n and picks the plural form; -1
// means no count.
QString tr_seq(const char* text, int n = -1)
{
    return QCoreApplication::translate("orvanth::gui::ExportImageSequenceDialog", text, nullptr, n);
}

} // namespace

class ExportImageSequenceDialog::Private
{
public:
    Ui_ExportImageSequenceDialog ui;
    model::Composition* composition = nullptr;
};

ExportImageSequenceDialog::ExportImageSequenceDialog(model::Composition* composition, QDir path, QWidget* parent)
    : QDialog(parent), d(std::make_unique<Private>())
{
    d->composition = composition;
    d->ui.setupUi(this);
    // Set once, not by the form's retranslation, which would replace what the user typed.
    d->ui.input_name->setText(tr_seq("Frame {frame}"));
    connect(d->ui.buttonBox, &QDialogButtonBox::accepted, this, &ExportImageSequenceDialog::render);
    connect(d->ui.buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(d->ui.button_select, &QPushButton::clicked, this, &ExportImageSequenceDialog::pick_path);

    // A folder that does not exist gives way to the one the document was last associated with in
    // its options.
    if ( !path.exists() && composition->document() )
        path = composition->document()->io_options().path;
    d->ui.input_path->setText(path.path());

    for ( const QByteArray& format : QImageWriter::supportedImageFormats() )
    {
        if ( format == "svg" || format == "svgz" )
            continue;
        // The visible text doubles as the file extension, while the data holds the bare name that
        // QImageWriter expects.
        d->ui.input_format->addItem(QStringLiteral(".") + QString::fromLatin1(format), QString::fromLatin1(format));
    }
    int png = d->ui.input_format->findText(QStringLiteral(".png"));
    // Without a PNG writer, findText() gives -1 and the current selection stays.
    if ( png >= 0 )
        d->ui.input_format->setCurrentIndex(png);

    int first = int(composition->animation->first_frame.get());
    int last = int(composition->animation->last_frame.get());
    d->ui.input_frame_from->setRange(first, last);
    d->ui.input_frame_from->setValue(first);
    d->ui.input_frame_to->setRange(first, last);
    d->ui.input_frame_to->setValue(last);
}

ExportImageSequenceDialog::~ExportImageSequenceDialog() = default;

void ExportImageSequenceDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->ui.retranslateUi(this);
}

QDir ExportImageSequenceDialog::export_path() const
{
    return QDir(d->ui.input_path->text());
}

// Digits to pad frame numbers to, from the larger magnitude of the two ends. A range of 0 to 120
// gives ceil(2.08) = 3. One of 0 to 100 gives 2, which is enough because render() stops at 99.
int ExportImageSequenceDialog::digit_count(int from, int to)
{
    // Converted before abs(), as the smallest int has no positive counterpart.
    double m = std::max(std::abs(double(from)), std::abs(double(to)));
    // The logarithm of 0 is minus infinity, which has no int value.
    if ( m == 0 )
        return 1;
    return std::max(1, int(std::ceil(std::log10(m))));
}

// Puts the padded number in place of each {frame}: "Frame {frame}" with ".png", frame 7 and 3
// digits gives "Frame 007.png", and frame -7 gives "Frame -007.png". Longer numbers are not cut.
QString ExportImageSequenceDialog::file_name(const QString& pattern, const QString& extension, int frame, int digits)
{
    // The sign stays in front of the padding.
    QString number = QString::number(std::abs(qint64(frame))).rightJustified(digits, QLatin1Char('0'));
    if ( frame < 0 )
        number.prepend(QLatin1Char('-'));
    QString name = pattern;
    // Without the field every frame would overwrite the same file.
    if ( !name.contains(QLatin1String("{frame}")) )
        name += QLatin1String("{frame}");
    name += extension;
    return name.replace(QLatin1String("{frame}"), number);
}

void ExportImageSequenceDialog::pick_path()
{
    QString chosen = QFileDialog::getExistingDirectory(this, tr_seq("Choose directory"), d->ui.input_path->text(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if ( !chosen.isEmpty() )
        d->ui.input_path->setText(chosen);
}

void ExportImageSequenceDialog::render()
{
    QDir folder = export_path();
    // mkpath(".") creates the folder itself along with any missing parents. On failure the dialog
    // stays open for another path.
    if ( !folder.exists() && !folder.mkpath(QStringLiteral(".")) )
    {
        QMessageBox::critical(this, tr_seq("Error"), tr_seq("Could not create directory\n%1").arg(folder.path()));
        return;
    }

    QString pattern = d->ui.input_name->text();
    QString extension = d->ui.input_format->currentText();
    QByteArray format = d->ui.input_format->currentData().toString().toLatin1();
    int from = d->ui.input_frame_from->value();
    int to = d->ui.input_frame_to->value();
    int step = d->ui.input_frame_step->value();

    d->ui.progress_bar->setRange(from, to);
    d->ui.progress_bar->setValue(from);
    d->ui.progress_bar->show();

    int digits = digit_count(from, to);
    // A frame that fails does not stop the rest; its name and error are kept for the message at
    // the end.
    QStringList failed;
    // In 64 bits, so a step near the largest int cannot wrap around to an earlier frame.
    for ( qint64 f = from; f < to; f += step )
    {
        // The end frame is not written: 0 to 60 in steps of 1 gives frames 0 to 59. The step must
        // be above zero for the loop to end.
        QString name = file_name(pattern, extension, int(f), digits);
        QImage image = io::raster::RasterMime::frame_to_image(d->composition, double(f));
        QImageWriter writer(folder.filePath(name), format);
        if ( !writer.write(image) )
            failed.push_back(QStringLiteral("%1: %2").arg(name, writer.errorString()));
        d->ui.progress_bar->setValue(int(f));
    }

    if ( !failed.isEmpty() )
    {
        QMessageBox::warning(this, tr_seq("Error"),
            tr_seq("Could not write %n file(s):\n%1", int(failed.size())).arg(failed.join(QLatin1Char('\n'))));
        // The dialog stays open after failures, so the bar is hidden until the next run.
        d->ui.progress_bar->hide();
        return;
    }
    accept();
}

} // namespace orvanth::gui
