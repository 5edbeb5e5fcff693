#include "gui/dialogs/export_image_sequence_dialog.hpp"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>
#include <cstdlib>

#include "io/raster/raster_mime.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"

namespace orvanth::gui {

namespace {

QString tr_seq(const char* text, int n = -1)
{
    return QCoreApplication::translate("orvanth::gui::ExportImageSequenceDialog", text, nullptr, n);
}

} // namespace

class ExportImageSequenceDialog::Private
{
public:
    void setup_ui(QDialog* dialog)
    {
        auto grid = new QGridLayout(dialog);
        for ( auto& label : labels )
            label = new QLabel(dialog);
        input_path = new QLineEdit(dialog);
        input_path->setObjectName(QStringLiteral("input_path"));
        input_path->setMinimumWidth(320);
        button_select = new QPushButton(dialog);
        button_select->setObjectName(QStringLiteral("button_select"));
        button_select->setIcon(QIcon::fromTheme(QStringLiteral("folder-open")));
        input_name = new QLineEdit(dialog);
        input_name->setObjectName(QStringLiteral("input_name"));
        input_format = new QComboBox(dialog);
        input_format->setObjectName(QStringLiteral("input_format"));
        input_frame_from = new QSpinBox(dialog);
        input_frame_from->setObjectName(QStringLiteral("input_frame_from"));
        input_frame_to = new QSpinBox(dialog);
        input_frame_to->setObjectName(QStringLiteral("input_frame_to"));
        input_frame_step = new QSpinBox(dialog);
        input_frame_step->setObjectName(QStringLiteral("input_frame_step"));
        input_frame_step->setMinimum(1);
        input_frame_step->setValue(1);
        progress_bar = new QProgressBar(dialog);
        progress_bar->setObjectName(QStringLiteral("progress_bar"));
        progress_bar->hide();
        buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));

        grid->addWidget(labels[0], 0, 0);
        grid->addWidget(input_path, 0, 1);
        grid->addWidget(button_select, 0, 2);
        grid->addWidget(labels[1], 1, 0);
        grid->addWidget(input_name, 1, 1);
        grid->addWidget(input_format, 1, 2);
        grid->addWidget(labels[2], 2, 0);
        grid->addWidget(input_frame_from, 2, 1, 1, 2);
        grid->addWidget(labels[3], 3, 0);
        grid->addWidget(input_frame_to, 3, 1, 1, 2);
        grid->addWidget(labels[4], 4, 0);
        grid->addWidget(input_frame_step, 4, 1, 1, 2);
        grid->setRowStretch(5, 1);
        grid->addWidget(progress_bar, 6, 0, 1, 3);
        grid->addWidget(buttonBox, 7, 0, 1, 3);
        retranslate(dialog);
        input_name->setText(tr_seq("Frame {frame}"));
    }

    void retranslate(QDialog* dialog)
    {
        dialog->setWindowTitle(tr_seq("Export as Image Sequence"));
        labels[0]->setText(tr_seq("Path"));
        labels[1]->setText(tr_seq("File Name"));
        labels[2]->setText(tr_seq("From Frame"));
        labels[3]->setText(tr_seq("To Frame"));
        labels[4]->setText(tr_seq("Frame Step"));
        button_select->setText(tr_seq("Select..."));
        input_name->setToolTip(tr_seq("Use {frame} to represent the frame number"));
    }

    model::Composition* composition = nullptr;
    QLabel* labels[5] = {};
    QLineEdit* input_path = nullptr;
    QPushButton* button_select = nullptr;
    QLineEdit* input_name = nullptr;
    QComboBox* input_format = nullptr;
    QSpinBox* input_frame_from = nullptr;
    QSpinBox* input_frame_to = nullptr;
    QSpinBox* input_frame_step = nullptr;
    QProgressBar* progress_bar = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};

ExportImageSequenceDialog::ExportImageSequenceDialog(model::Composition* composition, QDir path, QWidget* parent)
    : QDialog(parent), d(std::make_unique<Private>())
{
    d->composition = composition;
    d->setup_ui(this);
    connect(d->buttonBox, &QDialogButtonBox::accepted, this, &ExportImageSequenceDialog::render);
    connect(d->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(d->button_select, &QPushButton::clicked, this, &ExportImageSequenceDialog::pick_path);

    if ( !path.exists() && composition->document() )
        path = composition->document()->io_options().path;
    d->input_path->setText(path.path());

    for ( const QByteArray& format : QImageWriter::supportedImageFormats() )
    {
        if ( format == "svg" || format == "svgz" )
            continue;
        d->input_format->addItem(QStringLiteral(".") + QString::fromLatin1(format), QString::fromLatin1(format));
    }
    int png = d->input_format->findText(QStringLiteral(".png"));
    if ( png >= 0 )
        d->input_format->setCurrentIndex(png);

    int first = int(composition->animation->first_frame.get());
    int last = int(composition->animation->last_frame.get());
    d->input_frame_from->setRange(first, last);
    d->input_frame_from->setValue(first);
    d->input_frame_to->setRange(first, last);
    d->input_frame_to->setValue(last);
}

ExportImageSequenceDialog::~ExportImageSequenceDialog() = default;

void ExportImageSequenceDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->retranslate(this);
}

QDir ExportImageSequenceDialog::export_path() const
{
    return QDir(d->input_path->text());
}

int ExportImageSequenceDialog::digit_count(int from, int to)
{
    double m = std::max(std::abs(double(from)), std::abs(double(to)));
    if ( m == 0 )
        return 1;
    return std::max(1, int(std::ceil(std::log10(m))));
}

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
    QString chosen = QFileDialog::getExistingDirectory(this, tr_seq("Choose directory"), d->input_path->text(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if ( !chosen.isEmpty() )
        d->input_path->setText(chosen);
}

void ExportImageSequenceDialog::render()
{
    QDir folder = export_path();
    if ( !folder.exists() && !folder.mkpath(QStringLiteral(".")) )
    {
        QMessageBox::critical(this, tr_seq("Error"), tr_seq("Could not create directory\n%1").arg(folder.path()));
        return;
    }

    QString pattern = d->input_name->text();
    QString extension = d->input_format->currentText();
    QByteArray format = d->input_format->currentData().toString().toLatin1();
    int from = d->input_frame_from->value();
    int to = d->input_frame_to->value();
    int step = d->input_frame_step->value();

    d->progress_bar->setRange(from, to);
    d->progress_bar->setValue(from);
    d->progress_bar->show();

    int digits = digit_count(from, to);
    QStringList failed;
    // In 64 bits, so a step near the largest int cannot wrap around to an earlier frame.
    for ( qint64 f = from; f < to; f += step )
    {
        QString name = file_name(pattern, extension, int(f), digits);
        QImage image = io::raster::RasterMime::frame_to_image(d->composition, double(f));
        QImageWriter writer(folder.filePath(name), format);
        if ( !writer.write(image) )
            failed.push_back(QStringLiteral("%1: %2").arg(name, writer.errorString()));
        d->progress_bar->setValue(int(f));
    }

    if ( !failed.isEmpty() )
    {
        QMessageBox::warning(this, tr_seq("Error"),
            tr_seq("Could not write %n file(s):\n%1", int(failed.size())).arg(failed.join(QLatin1Char('\n'))));
        d->progress_bar->hide();
        return;
    }
    accept();
}

} // namespace orvanth::gui
