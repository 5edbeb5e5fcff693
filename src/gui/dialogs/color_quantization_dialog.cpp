#include "gui/dialogs/color_quantization_dialog.hpp"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "app/settings/widget_setting.hpp"
#include "app/settings/widget_setting_group.hpp"
#include "utils/quantize/quantize.hpp"

namespace orvanth::gui {

namespace {

const QString settings_group = QStringLiteral("internal");
const QString settings_prefix = QStringLiteral("color_quantization_dialog_");

} // namespace

class ColorQuantizationDialog::Private
{
public:
    enum Algorithm
    {
        KMeans = 0,
        KModes = 1,
        Octree = 2,
        EdgeExclusion = 3,
    };

    void setup_ui(QDialog* dialog)
    {
        dialog->setWindowIcon(QIcon::fromTheme(QStringLiteral("settings-configure")));
        auto layout = new QVBoxLayout(dialog);
        auto top = new QFormLayout();
        label_algo = new QLabel(dialog);
        combo_algo = new QComboBox(dialog);
        combo_algo->setObjectName(QStringLiteral("combo_algo"));
        for ( int i = 0; i < 4; i++ )
            combo_algo->addItem(QString());
        top->addRow(label_algo, combo_algo);
        layout->addLayout(top);

        stackedWidget = new QStackedWidget(dialog);
        stackedWidget->setObjectName(QStringLiteral("stackedWidget"));

        auto page = new QWidget();
        page->setObjectName(QStringLiteral("page"));
        auto page_layout = new QFormLayout(page);
        label_match = new QLabel(page);
        combo_means_match = new QComboBox(page);
        combo_means_match->setObjectName(QStringLiteral("combo_means_match"));
        for ( int i = 0; i < 3; i++ )
            combo_means_match->addItem(QString());
        combo_means_match->setCurrentIndex(1);
        label_iterations = new QLabel(page);
        spin_means_iterations = new QSpinBox(page);
        spin_means_iterations->setObjectName(QStringLiteral("spin_means_iterations"));
        spin_means_iterations->setRange(1, 9999);
        spin_means_iterations->setValue(100);
        textEdit = help(page, "textEdit");
        page_layout->addRow(label_match, combo_means_match);
        page_layout->addRow(label_iterations, spin_means_iterations);
        page_layout->addRow(textEdit);
        stackedWidget->addWidget(page);

        auto page_2 = new QWidget();
        page_2->setObjectName(QStringLiteral("page_2"));
        auto page_2_layout = new QVBoxLayout(page_2);
        plainTextEdit = new QPlainTextEdit(page_2);
        plainTextEdit->setObjectName(QStringLiteral("plainTextEdit"));
        plainTextEdit->setReadOnly(true);
        page_2_layout->addWidget(plainTextEdit);
        stackedWidget->addWidget(page_2);

        auto page_3 = new QWidget();
        page_3->setObjectName(QStringLiteral("page_3"));
        auto page_3_layout = new QVBoxLayout(page_3);
        textEdit_2 = help(page_3, "textEdit_2");
        page_3_layout->addWidget(textEdit_2);
        stackedWidget->addWidget(page_3);

        auto page_4 = new QWidget();
        page_4->setObjectName(QStringLiteral("page_4"));
        auto page_4_layout = new QFormLayout(page_4);
        label_frequency = new QLabel(page_4);
        spin_eem_min_frequency = new QDoubleSpinBox(page_4);
        spin_eem_min_frequency->setObjectName(QStringLiteral("spin_eem_min_frequency"));
        spin_eem_min_frequency->setDecimals(2);
        spin_eem_min_frequency->setRange(0, 99.99);
        spin_eem_min_frequency->setValue(0.05);
        spin_eem_min_frequency->setSuffix(QStringLiteral("%"));
        textEdit_3 = help(page_4, "textEdit_3");
        page_4_layout->addRow(label_frequency, spin_eem_min_frequency);
        page_4_layout->addRow(textEdit_3);
        stackedWidget->addWidget(page_4);
        layout->addWidget(stackedWidget);

        combo_algo->setCurrentIndex(Octree);
        stackedWidget->setCurrentIndex(Octree);
        QObject::connect(combo_algo, qOverload<int>(&QComboBox::currentIndexChanged),
                         stackedWidget, &QStackedWidget::setCurrentIndex);

        buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok, dialog);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));
        QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        layout->addWidget(buttonBox);
        retranslate(dialog);
    }

    static QTextEdit* help(QWidget* parent, const char* name)
    {
        auto edit = new QTextEdit(parent);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        return edit;
    }

    void retranslate(QDialog* dialog)
    {
        using D = ColorQuantizationDialog;
        dialog->setWindowTitle(D::tr("Configure color detection"));
        label_algo->setText(D::tr("Algorithm"));
        combo_algo->setItemText(KMeans, D::tr("k-Means"));
        combo_algo->setItemText(KModes, D::tr("k-Modes"));
        combo_algo->setItemText(Octree, D::tr("Octree"));
        combo_algo->setItemText(EdgeExclusion, D::tr("Edge Exclusion Modes"));
        label_match->setText(D::tr("Match"));
        combo_means_match->setItemText(0, D::tr("None"));
        combo_means_match->setItemText(1, D::tr("Most Frequent"));
        combo_means_match->setItemText(2, D::tr("Closest"));
        label_iterations->setText(D::tr("Max Iterations"));
        label_frequency->setText(D::tr("Min Frequency"));
        textEdit->setHtml(D::tr(
            "<p>k-Means divides the colors into clusters and refines the assignment at every iteration.</p>"
            "<p>This is the best option for tracing images with many colors or shading.</p>"
            "<p>For pictures with many colors, more iterations give better results but may be slower.</p>"
            "<p>The <i>Match</i> option performs some post-processing:</p><ul>"
            "<li><b>None</b>: Don't perform any post-processing and return the means (note this might result in colors not present in the original image)</li>"
            "<li><b>Closest</b>: Find the color in the original image the is the closest to the mean</li>"
            "<li><b>Most Frequent</b>: Find the color in the cluster that appears most often in the source image</li></ul>"));
        plainTextEdit->setPlainText(D::tr(
            "k-Modes gives you the colors that appear most often in the source image.\n\n"
            "It's very fast but it does not give accurate colors for complex images.\n\n"
            "This is the best option when tracing images with flat colors."));
        textEdit_2->setHtml(D::tr(
            "<p>The Octree algorithm merges similar colors from the bottom up.</p>"
            "<p>It gives more accurate colors for complex images but it might result into colors that are not present in the source image.</p>"));
        textEdit_3->setHtml(D::tr(
            "<p>Edge Exclusion Modes takes the most frequent color (mode) in the image, then excludes all pixels touching said area, "
            "then repeats the process until the appropriate number of colors has been found.</p>"
            "<p>This approach removes anti-aliased edges but it might cause small details to not be detected.</p>"
            "<p><b>Min Frequency</b> refers to the minimum amount of pixels that a color must have to be considered "
            "(as a percentage of the total number of pixels in the image).</p>"));
    }

    QLabel* label_algo = nullptr;
    QComboBox* combo_algo = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    QLabel* label_match = nullptr;
    QComboBox* combo_means_match = nullptr;
    QLabel* label_iterations = nullptr;
    QSpinBox* spin_means_iterations = nullptr;
    QTextEdit* textEdit = nullptr;
    QPlainTextEdit* plainTextEdit = nullptr;
    QTextEdit* textEdit_2 = nullptr;
    QLabel* label_frequency = nullptr;
    QDoubleSpinBox* spin_eem_min_frequency = nullptr;
    QTextEdit* textEdit_3 = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
    app::settings::WidgetSettingGroup settings;
};

ColorQuantizationDialog::ColorQuantizationDialog(QWidget* parent) : QDialog(parent), d(std::make_unique<Private>())
{
    d->setup_ui(this);
}

ColorQuantizationDialog::~ColorQuantizationDialog() = default;

void ColorQuantizationDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->retranslate(this);
}

std::vector<QRgb> ColorQuantizationDialog::quantize(const QImage& image, int count) const
{
    switch ( d->combo_algo->currentIndex() )
    {
        case Private::KMeans:
            return utils::quantize::k_means(image, count, d->spin_means_iterations->value(),
                                            utils::quantize::KMeansMatch(d->combo_means_match->currentIndex()));
        case Private::KModes:
            return utils::quantize::k_modes(image, count);
        case Private::Octree:
            return utils::quantize::octree(image, count);
        case Private::EdgeExclusion:
            return utils::quantize::edge_exclusion_modes(image, count, d->spin_eem_min_frequency->value() / 100);
        default:
            return {};
    }
}

void ColorQuantizationDialog::init_settings()
{
    using app::settings::WidgetSetting;
    auto& list = d->settings.settings;
    list.clear();
    list.push_back(std::make_unique<WidgetSetting<QComboBox>>(d->combo_algo, settings_group, settings_prefix));
    list.push_back(std::make_unique<WidgetSetting<QSpinBox>>(d->spin_means_iterations, settings_group, settings_prefix));
    list.push_back(std::make_unique<WidgetSetting<QComboBox>>(d->combo_means_match, settings_group, settings_prefix));
    list.push_back(std::make_unique<WidgetSetting<QDoubleSpinBox>>(d->spin_eem_min_frequency, settings_group, settings_prefix));
    d->settings.define();
}

void ColorQuantizationDialog::save_settings()
{
    d->settings.save();
}

void ColorQuantizationDialog::reset_settings()
{
    d->settings.reset();
}

} // namespace orvanth::gui
