#include "gui/dialogs/trace_dialog.hpp"

#include <QComboBox>
#include <QPointer>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/app_info.hpp"
#include "app/application.hpp"
#include "app/settings/widget_setting.hpp"
#include "app/settings/widget_setting_group.hpp"
#include "app/widgets/no_close_on_enter.hpp"
#include "gui/dialogs/color_quantization_dialog.hpp"
#include "huebench/color_delegate.hpp"
#include "huebench/color_selector.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/image.hpp"
#include "utils/trace/trace_wrapper.hpp"

// Resources of a static library must be registered by name, from the global namespace.
static void init_trace_preset_resource()
{
    Q_INIT_RESOURCE(trace_presets);
}

namespace orvanth::gui {

namespace {

using utils::trace::TraceWrapper;

const QString settings_group = QStringLiteral("internal");
const QString settings_prefix = QStringLiteral("trace_dialog_");

enum Mode
{
    Transparency = 0,
    ClosestColor = 1,
    ExtractColors = 2,
    Pixel = 3,
};

/// Pixel tracing makes one rectangle per pixel run: only small images stay workable.
constexpr int pixel_max_side = 128;
/// From this side on, the first colours come from four detected ones rather than the edge palette.
constexpr int large_side = 1024;

QString data_file(const QString& name)
{
    if ( auto app = qobject_cast<app::Application*>(QCoreApplication::instance()) )
        return app->data_file(name);
    return {};
}

/// A preset's picture from the installed data, or the copy built into the program, so
/// that the list shows what each preset does also where no data is installed.
QIcon preset_icon(const QString& file)
{
    QString path = data_file(QStringLiteral("images/trace/") + file);
    if ( path.isEmpty() )
    {
        init_trace_preset_resource();
        path = QStringLiteral(":/orvanth/trace-presets/") + file;
    }
    return QIcon(path);
}

} // namespace

class TraceDialog::Private
{
public:
    explicit Private(model::Image* image) : trace(image) {}

    void setup_ui(QDialog* dialog)
    {
        dialog->setWindowIcon(QIcon::fromTheme(QStringLiteral("bitmap-trace")));
        auto outer = new QVBoxLayout(dialog);
        auto columns = new QHBoxLayout();
        outer->addLayout(columns);

        stacked_preset_advanced = new QStackedWidget(dialog);
        stacked_preset_advanced->setObjectName(QStringLiteral("stacked_preset_advanced"));
        columns->addWidget(stacked_preset_advanced);

        // Page 0: the presets.
        auto widget_presets = new QWidget();
        widget_presets->setObjectName(QStringLiteral("widget_presets"));
        auto presets_layout = new QHBoxLayout(widget_presets);
        list_presets = new QListWidget(widget_presets);
        list_presets->setObjectName(QStringLiteral("list_presets"));
        list_presets->setViewMode(QListView::IconMode);
        list_presets->setFlow(QListView::TopToBottom);
        list_presets->setIconSize(QSize(128, 128));
        list_presets->setFixedWidth(140);
        list_presets->setMinimumHeight(550);
        list_presets->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list_presets->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list_presets->setMovement(QListView::Static);
        for ( int i = 0; i < 3; i++ )
            list_presets->addItem(new QListWidgetItem());
        presets_layout->addWidget(list_presets);
        stacked_preset = new QStackedWidget(widget_presets);
        stacked_preset->setObjectName(QStringLiteral("stacked_preset"));
        auto detailed = new QWidget();
        auto detailed_layout = new QVBoxLayout(detailed);
        textBrowser = new QTextBrowser(detailed);
        textBrowser->setObjectName(QStringLiteral("textBrowser"));
        textBrowser->setOpenExternalLinks(true);
        detailed_layout->addWidget(textBrowser);
        auto posterize_row = new QFormLayout();
        label_posterize = new QLabel(detailed);
        spin_posterize = new QSpinBox(detailed);
        spin_posterize->setObjectName(QStringLiteral("spin_posterize"));
        spin_posterize->setRange(1, 999);
        spin_posterize->setValue(16);
        posterize_row->addRow(label_posterize, spin_posterize);
        detailed_layout->addLayout(posterize_row);
        stacked_preset->addWidget(detailed);
        textEdit_2 = help_page(stacked_preset, "textEdit_2");
        textEdit_3 = help_page(stacked_preset, "textEdit_3");
        stacked_preset->setCurrentIndex(1);
        presets_layout->addWidget(stacked_preset);
        stacked_preset_advanced->addWidget(widget_presets);

        // Page 1: the advanced options.
        auto widget_advanced = new QWidget();
        widget_advanced->setObjectName(QStringLiteral("widget_advanced"));
        auto advanced = new QVBoxLayout(widget_advanced);
        auto mode_row = new QFormLayout();
        label_mode = new QLabel(widget_advanced);
        combo_mode = new QComboBox(widget_advanced);
        combo_mode->setObjectName(QStringLiteral("combo_mode"));
        for ( int i = 0; i < 4; i++ )
            combo_mode->addItem(QString());
        mode_row->addRow(label_mode, combo_mode);
        advanced->addLayout(mode_row);

        groupBox_2 = new QGroupBox(widget_advanced);
        groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
        auto image_options = new QVBoxLayout(groupBox_2);
        stacked_widget = new QStackedWidget(groupBox_2);
        stacked_widget->setObjectName(QStringLiteral("stacked_widget"));
        auto page = new QWidget();
        page->setObjectName(QStringLiteral("page"));
        auto mono = new QFormLayout(page);
        label_color = new QLabel(page);
        color_mono = new huebench::ColorSelector(page);
        color_mono->setObjectName(QStringLiteral("color_mono"));
        color_mono->setColor(Qt::black);
        label_invert = new QLabel(page);
        check_inverted = new QCheckBox(page);
        check_inverted->setObjectName(QStringLiteral("check_inverted"));
        label_threshold = new QLabel(page);
        spin_alpha_threshold = new QSpinBox(page);
        spin_alpha_threshold->setObjectName(QStringLiteral("spin_alpha_threshold"));
        spin_alpha_threshold->setRange(0, 255);
        spin_alpha_threshold->setValue(128);
        mono->addRow(label_color, color_mono);
        mono->addRow(label_invert, check_inverted);
        mono->addRow(label_threshold, spin_alpha_threshold);
        stacked_widget->addWidget(page);

        auto page_2 = new QWidget();
        page_2->setObjectName(QStringLiteral("page_2"));
        auto colors = new QFormLayout(page_2);
        label_colors = new QLabel(page_2);
        auto list_column = new QVBoxLayout();
        list_colors = new QListWidget(page_2);
        list_colors->setObjectName(QStringLiteral("list_colors"));
        list_colors->setDragDropMode(QAbstractItemView::InternalMove);
        list_colors->setDefaultDropAction(Qt::MoveAction);
        list_column->addWidget(list_colors);
        auto list_buttons = new QHBoxLayout();
        toolButton = new QToolButton(page_2);
        toolButton->setObjectName(QStringLiteral("toolButton"));
        toolButton->setIcon(QIcon::fromTheme(QStringLiteral("list-add")));
        toolButton_2 = new QToolButton(page_2);
        toolButton_2->setObjectName(QStringLiteral("toolButton_2"));
        toolButton_2->setIcon(QIcon::fromTheme(QStringLiteral("list-remove")));
        list_buttons->addWidget(toolButton);
        list_buttons->addWidget(toolButton_2);
        list_buttons->addStretch();
        list_column->addLayout(list_buttons);
        colors->addRow(label_colors, list_column);
        label_tolerance = new QLabel(page_2);
        label_tolerance->setObjectName(QStringLiteral("label_tolerance"));
        spin_tolerance = new QSpinBox(page_2);
        spin_tolerance->setObjectName(QStringLiteral("spin_tolerance"));
        spin_tolerance->setRange(0, 512);
        spin_tolerance->setSingleStep(10);
        spin_tolerance->setValue(10);
        colors->addRow(label_tolerance, spin_tolerance);
        label_outline = new QLabel(page_2);
        spin_outline = new QDoubleSpinBox(page_2);
        spin_outline->setObjectName(QStringLiteral("spin_outline"));
        spin_outline->setDecimals(2);
        spin_outline->setRange(0, 99.99);
        spin_outline->setSingleStep(0.5);
        colors->addRow(label_outline, spin_outline);
        auto detect_row = new QHBoxLayout();
        button_quantize_options = new QToolButton(page_2);
        button_quantize_options->setObjectName(QStringLiteral("button_quantize_options"));
        button_quantize_options->setIcon(QIcon::fromTheme(QStringLiteral("settings-configure")));
        button_detect_colors = new QPushButton(page_2);
        button_detect_colors->setObjectName(QStringLiteral("button_detect_colors"));
        spin_color_count = new QSpinBox(page_2);
        spin_color_count->setObjectName(QStringLiteral("spin_color_count"));
        spin_color_count->setRange(0, 32);
        detect_row->addWidget(button_quantize_options);
        detect_row->addWidget(button_detect_colors);
        detect_row->addWidget(spin_color_count);
        colors->addRow(detect_row);
        stacked_widget->addWidget(page_2);
        auto page_3 = new QWidget();
        page_3->setObjectName(QStringLiteral("page_3"));
        stacked_widget->addWidget(page_3);
        stacked_widget->setCurrentIndex(1);
        image_options->addWidget(stacked_widget);
        advanced->addWidget(groupBox_2);

        group_potrace = new QGroupBox(widget_advanced);
        group_potrace->setObjectName(QStringLiteral("group_potrace"));
        auto curve = new QFormLayout(group_potrace);
        label_smoothness = new QLabel(group_potrace);
        spin_smoothness = new QDoubleSpinBox(group_potrace);
        spin_smoothness->setObjectName(QStringLiteral("spin_smoothness"));
        spin_smoothness->setDecimals(0);
        spin_smoothness->setRange(0, 100);
        spin_smoothness->setSingleStep(5);
        spin_smoothness->setSuffix(QStringLiteral("%"));
        label_min_area = new QLabel(group_potrace);
        spin_min_area = new QSpinBox(group_potrace);
        spin_min_area->setObjectName(QStringLiteral("spin_min_area"));
        spin_min_area->setRange(0, 99);
        curve->addRow(label_smoothness, spin_smoothness);
        curve->addRow(label_min_area, spin_min_area);
        advanced->addWidget(group_potrace);
        advanced->addStretch();
        stacked_preset_advanced->addWidget(widget_advanced);

        // The preview.
        group_preview = new QGroupBox(dialog);
        group_preview->setObjectName(QStringLiteral("group_preview"));
        auto preview_layout = new QVBoxLayout(group_preview);
        preview = new QGraphicsView(group_preview);
        preview->setObjectName(QStringLiteral("preview"));
        preview->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        preview->setMinimumSize(320, 320);
        preview_layout->addWidget(preview);
        preview_slider = new QSlider(Qt::Horizontal, group_preview);
        preview_slider->setObjectName(QStringLiteral("preview_slider"));
        preview_slider->setRange(0, 100);
        preview_slider->setValue(100);
        preview_layout->addWidget(preview_slider);
        progress_bar = new QProgressBar(group_preview);
        progress_bar->setObjectName(QStringLiteral("progress_bar"));
        preview_layout->addWidget(progress_bar);
        auto preview_buttons = new QHBoxLayout();
        button_update_preview = new QPushButton(group_preview);
        button_update_preview->setObjectName(QStringLiteral("button_update_preview"));
        button_update_preview->setIcon(QIcon::fromTheme(QStringLiteral("document-preview")));
        label_zoom = new QLabel(group_preview);
        spin_preview_zoom = new QDoubleSpinBox(group_preview);
        spin_preview_zoom->setObjectName(QStringLiteral("spin_preview_zoom"));
        spin_preview_zoom->setDecimals(0);
        spin_preview_zoom->setStepType(QAbstractSpinBox::AdaptiveDecimalStepType);
        spin_preview_zoom->setRange(1, 10000);
        spin_preview_zoom->setValue(100);
        spin_preview_zoom->setSuffix(QStringLiteral("%"));
        preview_buttons->addWidget(button_update_preview);
        preview_buttons->addStretch();
        preview_buttons->addWidget(label_zoom);
        preview_buttons->addWidget(spin_preview_zoom);
        preview_layout->addLayout(preview_buttons);
        columns->addWidget(group_preview, 1);

        // The buttons.
        auto layout_buttons = new QHBoxLayout();
        button_help = new QPushButton(dialog);
        button_help->setObjectName(QStringLiteral("button_help"));
        button_help->setIcon(QIcon::fromTheme(QStringLiteral("help-contents")));
        button_defaults = new QPushButton(dialog);
        button_defaults->setObjectName(QStringLiteral("button_defaults"));
        button_defaults->setIcon(QIcon::fromTheme(QStringLiteral("kt-restore-defaults")));
        button_advanced = new QPushButton(dialog);
        button_advanced->setObjectName(QStringLiteral("button_advanced"));
        button_advanced->setIcon(QIcon::fromTheme(QStringLiteral("preferences-system")));
        button_advanced->setCheckable(true);
        buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));
        layout_buttons->addWidget(button_help);
        layout_buttons->addWidget(button_defaults);
        layout_buttons->addWidget(button_advanced);
        layout_buttons->addStretch();
        layout_buttons->addWidget(buttonBox);
        outer->addLayout(layout_buttons);
        retranslate(dialog);
    }

    static QTextEdit* help_page(QStackedWidget* stack, const char* name)
    {
        auto page = new QWidget();
        auto layout = new QVBoxLayout(page);
        auto edit = new QTextEdit(page);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        edit->setTextInteractionFlags(Qt::TextBrowserInteraction);
        layout->addWidget(edit);
        stack->addWidget(page);
        return edit;
    }

    void retranslate(QDialog* dialog)
    {
        using D = TraceDialog;
        dialog->setWindowTitle(D::tr("Trace Bitmap"));
        list_presets->item(0)->setText(D::tr("Detailed"));
        list_presets->item(1)->setText(D::tr("Flat"));
        list_presets->item(2)->setText(D::tr("Pixel Art"));
        label_posterize->setText(D::tr("Posterization Level"));
        textBrowser->setHtml(D::tr(
            "<p>This option is best suited for photos, paintings and detailed illustrations.</p>"
            "<p>The number of colors is reduced based on <b>Posterization Level</b> below.</p>"
            "<p>Note that there is a significant reduction in image quality when converting this kind of images to vector graphics.</p>"));
        textEdit_2->setHtml(D::tr(
            "<p>This option is best suited for flat-shaded digital images, stickers, and cartoons.</p>"
            "<p>The number of colors will be reduced automatically, picking the most common colors in the source image.</p>"
            "<p>Very small details might get lost in the process.</p>"));
        textEdit_3->setHtml(D::tr(
            "<p>This is suited for pixel art. The traced vector will retain all colors in the original image as well the pixelated edges.</p>"
            "<p>This is only suitable for fairly small images with a low number of colors.</p>"));
        label_mode->setText(D::tr("Mode"));
        combo_mode->setItemText(Transparency, D::tr("Transparency"));
        combo_mode->setItemText(ClosestColor, D::tr("Closest Color"));
        combo_mode->setItemText(ExtractColors, D::tr("Extract Colors"));
        combo_mode->setItemText(Pixel, D::tr("Pixel"));
        groupBox_2->setTitle(D::tr("Image Options"));
        label_color->setText(D::tr("Output Color"));
        label_invert->setText(D::tr("Invert"));
        label_threshold->setText(D::tr("Threshold"));
        label_colors->setText(D::tr("Colors"));
        toolButton->setText(D::tr("Add"));
        toolButton->setToolTip(D::tr("Add Color"));
        toolButton_2->setText(D::tr("Remove"));
        toolButton_2->setToolTip(D::tr("Remove Color"));
        label_tolerance->setText(D::tr("Tolerance"));
        label_outline->setText(D::tr("Outline"));
        button_quantize_options->setText(D::tr("Configure..."));
        button_quantize_options->setToolTip(D::tr("Configure Color Detection"));
        button_detect_colors->setText(D::tr("Detect Colors"));
        group_potrace->setTitle(D::tr("Curve Options"));
        label_smoothness->setText(D::tr("Smoothness"));
        label_min_area->setText(D::tr("Minimum Area"));
        group_preview->setTitle(D::tr("Preview"));
        button_update_preview->setText(D::tr("Update"));
        label_zoom->setText(D::tr("Zoom"));
        button_help->setText(D::tr("Help..."));
        button_defaults->setText(D::tr("Revert to Defaults"));
        button_advanced->setText(D::tr("Advanced"));
    }

    bool advanced() const { return button_advanced->isChecked(); }

    std::vector<QRgb> colors() const
    {
        std::vector<QRgb> out;
        for ( int row = 0; row < list_colors->count(); row++ )
            out.push_back(list_colors->item(row)->data(Qt::DisplayRole).value<QColor>().rgb() | 0xff000000u);
        return out;
    }

    void set_colors(const std::vector<QRgb>& palette)
    {
        list_colors->clear();
        for ( QRgb rgb : palette )
            append_color(QColor::fromRgb(rgb));
    }

    void append_color(const QColor& color)
    {
        auto item = new QListWidgetItem();
        item->setData(Qt::EditRole, color);
        item->setData(Qt::DisplayRole, color);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        list_colors->addItem(item);
    }

    std::vector<TraceWrapper::TraceResult> run_trace()
    {
        std::vector<TraceWrapper::TraceResult> results;
        progress_bar->setValue(0);
        progress_bar->show();
        if ( advanced() )
        {
            trace.options().set_min_area(spin_min_area->value());
            trace.options().set_smoothness(spin_smoothness->value() / 100);
            switch ( combo_mode->currentIndex() )
            {
                case Transparency:
                    trace.trace_mono(color_mono->color(), check_inverted->isChecked(), spin_alpha_threshold->value(), results);
                    break;
                case ClosestColor:
                    trace.trace_closest(colors(), results);
                    break;
                case ExtractColors:
                    trace.trace_exact(colors(), spin_tolerance->value(), results);
                    break;
                case Pixel:
                    trace.trace_pixel(results);
                    break;
            }
        }
        else if ( list_presets->currentRow() >= 0 )
        {
            std::vector<QRgb> palette;
            trace.trace_preset(TraceWrapper::Preset(list_presets->currentRow()), spin_posterize->value(), palette, results);
            // The advanced face later starts from the colours the preset used.
            if ( !palette.empty() )
                set_colors(palette);
        }
        std::reverse(results.begin(), results.end());
        progress_bar->hide();
        return results;
    }

    double outline_width() const
    {
        if ( !advanced() )
            return list_presets->currentRow() == TraceWrapper::PixelPreset ? 0 : 1;
        int mode = combo_mode->currentIndex();
        return mode == ClosestColor || mode == ExtractColors ? spin_outline->value() : 0;
    }

    void fit_view()
    {
        preview->fitInView(scene.sceneRect(), Qt::KeepAspectRatio);
        preview->scale(zoom, zoom);
        rescale_background();
    }

    void rescale_background()
    {
        QBrush brush = preview->backgroundBrush();
        brush.setTransform(preview->transform().inverted());
        preview->setBackgroundBrush(brush);
    }

    void initial_colors()
    {
        QSize size = trace.size();
        if ( size.width() >= large_side || size.height() >= large_side )
        {
            spin_color_count->setValue(4);
            set_colors(quantize_dialog.quantize(trace.image(), 4));
        }
        else
        {
            set_colors(trace.eem_colors());
            spin_color_count->setValue(list_colors->count());
        }
    }

    TraceWrapper trace;
    QPointer<model::DocumentNode> created;
    QGraphicsScene scene;
    QGraphicsRectItem* result_frame = nullptr;
    QGraphicsRectItem* bitmap_frame = nullptr;
    huebench::ColorDelegate delegate;
    double zoom = 1;
    app::widgets::NoCloseOnEnter no_close;
    ColorQuantizationDialog quantize_dialog;
    app::settings::WidgetSettingGroup settings;
    int width = 0;
    int height = 0;
    bool initialized = false;

    QStackedWidget* stacked_preset_advanced = nullptr;
    QListWidget* list_presets = nullptr;
    QStackedWidget* stacked_preset = nullptr;
    QLabel* label_posterize = nullptr;
    QSpinBox* spin_posterize = nullptr;
    QTextBrowser* textBrowser = nullptr;
    QTextEdit* textEdit_2 = nullptr;
    QTextEdit* textEdit_3 = nullptr;
    QLabel* label_mode = nullptr;
    QComboBox* combo_mode = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QStackedWidget* stacked_widget = nullptr;
    QLabel* label_color = nullptr;
    huebench::ColorSelector* color_mono = nullptr;
    QLabel* label_invert = nullptr;
    QCheckBox* check_inverted = nullptr;
    QLabel* label_threshold = nullptr;
    QSpinBox* spin_alpha_threshold = nullptr;
    QLabel* label_colors = nullptr;
    QListWidget* list_colors = nullptr;
    QToolButton* toolButton = nullptr;
    QToolButton* toolButton_2 = nullptr;
    QLabel* label_tolerance = nullptr;
    QSpinBox* spin_tolerance = nullptr;
    QLabel* label_outline = nullptr;
    QDoubleSpinBox* spin_outline = nullptr;
    QToolButton* button_quantize_options = nullptr;
    QPushButton* button_detect_colors = nullptr;
    QSpinBox* spin_color_count = nullptr;
    QGroupBox* group_potrace = nullptr;
    QLabel* label_smoothness = nullptr;
    QDoubleSpinBox* spin_smoothness = nullptr;
    QLabel* label_min_area = nullptr;
    QSpinBox* spin_min_area = nullptr;
    QGroupBox* group_preview = nullptr;
    QGraphicsView* preview = nullptr;
    QSlider* preview_slider = nullptr;
    QProgressBar* progress_bar = nullptr;
    QPushButton* button_update_preview = nullptr;
    QLabel* label_zoom = nullptr;
    QDoubleSpinBox* spin_preview_zoom = nullptr;
    QPushButton* button_help = nullptr;
    QPushButton* button_defaults = nullptr;
    QPushButton* button_advanced = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};

TraceDialog::TraceDialog(model::Image* image, QWidget* parent)
    : QDialog(parent), d(std::make_unique<Private>(image))
{
    QSize size = d->trace.size();
    d->width = size.width();
    d->height = size.height();

    d->setup_ui(this);
    d->result_frame = d->scene.addRect(0, 0, d->width, d->height, Qt::NoPen, Qt::NoBrush);
    d->result_frame->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
    d->bitmap_frame = d->scene.addRect(d->width, 0, 0, d->height, Qt::NoPen, Qt::NoBrush);
    d->bitmap_frame->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
    auto pixmap = new QGraphicsPixmapItem(QPixmap::fromImage(d->trace.image()), d->bitmap_frame);
    pixmap->setPos(0, 0);
    d->scene.setSceneRect(0, 0, d->width, d->height);

    connect(&d->trace, &TraceWrapper::progress_max_changed, d->progress_bar, &QProgressBar::setMaximum);
    connect(&d->trace, &TraceWrapper::progress_changed, d->progress_bar, &QProgressBar::setValue);
    d->preview->setScene(&d->scene);

    connect(d->toolButton, &QToolButton::clicked, this, &TraceDialog::add_color);
    connect(d->toolButton_2, &QToolButton::clicked, this, &TraceDialog::remove_color);
    connect(d->button_quantize_options, &QToolButton::clicked, this, &TraceDialog::color_options);
    connect(d->button_detect_colors, &QPushButton::clicked, this, &TraceDialog::auto_colors);
    connect(d->preview_slider, &QSlider::sliderMoved, this, &TraceDialog::preview_slide);
    connect(d->button_update_preview, &QPushButton::clicked, this, &TraceDialog::update_preview);
    connect(d->spin_preview_zoom, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &TraceDialog::zoom_preview);
    connect(d->button_help, &QPushButton::clicked, this, &TraceDialog::show_help);
    connect(d->button_defaults, &QPushButton::clicked, this, &TraceDialog::reset_settings);
    connect(d->button_advanced, &QPushButton::toggled, this, &TraceDialog::toggle_advanced);
    connect(d->buttonBox, &QDialogButtonBox::accepted, this, &TraceDialog::apply);
    connect(d->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(d->list_presets, &QListWidget::currentRowChanged, this, [this](int row) {
        d->stacked_preset->setCurrentIndex(row);
        update_preview();
    });
    connect(d->combo_mode, qOverload<int>(&QComboBox::currentIndexChanged), this, &TraceDialog::change_mode);

    d->spin_min_area->setValue(std::max(d->trace.options().min_area(), d->width / 32));
    d->spin_smoothness->setValue(d->trace.options().smoothness() * 100);
    d->progress_bar->hide();
    d->list_colors->setItemDelegate(&d->delegate);
    d->combo_mode->setCurrentIndex(ClosestColor);
    d->button_defaults->hide();

    using app::settings::WidgetSetting;
    auto& list = d->settings.settings;
    list.push_back(std::make_unique<WidgetSetting<QSpinBox>>(d->spin_tolerance, settings_group, settings_prefix));
    list.push_back(std::make_unique<WidgetSetting<QDoubleSpinBox>>(d->spin_outline, settings_group, settings_prefix));
    list.push_back(std::make_unique<WidgetSetting<QDoubleSpinBox>>(d->spin_smoothness, settings_group, settings_prefix));
    list.push_back(std::make_unique<WidgetSetting<QSpinBox>>(d->spin_alpha_threshold, settings_group, settings_prefix));
    list.push_back(std::make_unique<WidgetSetting<QSpinBox>>(d->spin_min_area, settings_group, settings_prefix));
    list.push_back(std::make_unique<WidgetSetting<QSpinBox>>(d->spin_posterize, settings_group, settings_prefix));
    list.push_back(std::make_unique<WidgetSetting<QPushButton>>(d->button_advanced, settings_group, settings_prefix));
    d->settings.define();
    d->quantize_dialog.init_settings();

    d->list_presets->item(0)->setIcon(preset_icon(QStringLiteral("complex.jpg")));
    d->list_presets->item(1)->setIcon(preset_icon(QStringLiteral("flat.png")));
    d->list_presets->item(2)->setIcon(preset_icon(QStringLiteral("pixel.png")));

    if ( d->width > pixel_max_side || d->height > pixel_max_side )
    {
        if ( auto model = qobject_cast<QStandardItemModel*>(d->combo_mode->model()) )
            model->item(Pixel)->setEnabled(false);
        auto item = d->list_presets->item(TraceWrapper::PixelPreset);
        item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    }

    if ( d->advanced() )
        d->initial_colors();
    else
        d->list_presets->setCurrentRow(d->trace.preset_suggestion());

    d->initialized = true;
    update_preview();
    d->preview->setBackgroundBrush(QBrush(QPixmap(data_file(QStringLiteral("images/widgets/background.png")))));
    installEventFilter(&d->no_close);
    connect(this, &QDialog::accepted, this, [this] {
        d->settings.save();
        d->quantize_dialog.save_settings();
    });
}

TraceDialog::~TraceDialog() = default;

model::DocumentNode* TraceDialog::created() const
{
    return d->created;
}

void TraceDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->retranslate(this);
}

void TraceDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    d->fit_view();
}

void TraceDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    update_preview();
}

void TraceDialog::update_preview()
{
    if ( !d->initialized )
        return;
    for ( QGraphicsItem* item : d->result_frame->childItems() )
        delete item;

    double outline = d->outline_width();
    for ( const auto& result : d->run_trace() )
    {
        if ( !result.bezier.beziers().empty() )
        {
            QPainterPath path;
            for ( const auto& bezier : result.bezier.beziers() )
                bezier.add_to_painter_path(path);
            auto item = new QGraphicsPathItem(path, d->result_frame);
            item->setBrush(result.color);
            item->setPen(outline > 0 ? QPen(result.color, outline) : QPen(Qt::NoPen));
        }
        for ( const QRectF& rect : result.rects )
        {
            auto item = new QGraphicsRectItem(rect, d->result_frame);
            item->setPen(Qt::NoPen);
            item->setBrush(result.color);
        }
    }
    d->fit_view();
}

void TraceDialog::apply()
{
    auto results = d->run_trace();
    d->created = d->trace.apply(results, d->outline_width());
    accept();
}

void TraceDialog::change_mode(int mode)
{
    d->stacked_widget->setCurrentIndex(mode == Transparency ? 0 : mode == Pixel ? 2 : 1);
    d->group_potrace->setEnabled(mode != Pixel);
    d->label_tolerance->setEnabled(mode == ExtractColors);
    d->spin_tolerance->setEnabled(mode == ExtractColors);
}

void TraceDialog::add_color()
{
    d->append_color(Qt::black);
    d->spin_color_count->setValue(d->list_colors->count());
}

void TraceDialog::remove_color()
{
    int count = d->list_colors->count();
    if ( count == 0 )
        return;
    int row = d->list_colors->currentRow();
    delete d->list_colors->takeItem(row >= 0 ? row : count - 1);
    d->spin_color_count->setValue(d->list_colors->count());
}

void TraceDialog::auto_colors()
{
    int count = d->spin_color_count->value();
    if ( count == 0 )
        d->list_colors->clear();
    else
        d->set_colors(d->quantize_dialog.quantize(d->trace.image(), count));
    update_preview();
}

void TraceDialog::zoom_preview(double percent)
{
    double factor = percent / 100;
    d->preview->scale(factor / d->zoom, factor / d->zoom);
    d->zoom = factor;
    d->rescale_background();
}

void TraceDialog::show_help()
{
    QUrl url = AppInfo::instance().url_docs();
    url.setPath(QStringLiteral("/manual/ui/dialogs/"));
    url.setFragment(QStringLiteral("trace-bitmap"));
    // The address comes from the program's identity; only web addresses go to the desktop.
    if ( url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http") )
        QDesktopServices::openUrl(url);
}

void TraceDialog::preview_slide(int value)
{
    int x = d->width * value / 100.0;
    d->result_frame->setRect(0, 0, x, d->height);
    d->bitmap_frame->setRect(x, 0, d->width - x, d->height);
}

void TraceDialog::reset_settings()
{
    d->settings.reset();
    d->quantize_dialog.reset_settings();
    d->check_inverted->setChecked(false);
    d->combo_mode->setCurrentIndex(ClosestColor);
}

void TraceDialog::color_options()
{
    d->quantize_dialog.exec();
}

void TraceDialog::toggle_advanced(bool checked)
{
    d->stacked_preset_advanced->setCurrentIndex(checked ? 1 : 0);
    d->button_defaults->setVisible(checked);
    if ( !checked )
    {
        d->list_presets->setCurrentRow(d->trace.preset_suggestion());
        update_preview();
        return;
    }
    d->spin_min_area->setValue(16);
    d->spin_smoothness->setValue(75);
    d->spin_color_count->setValue(d->list_colors->count());
    int preset = d->list_presets->currentRow();
    if ( preset == TraceWrapper::ComplexPreset || preset == TraceWrapper::FlatPreset )
        d->combo_mode->setCurrentIndex(ClosestColor);
    else if ( preset == TraceWrapper::PixelPreset )
        d->combo_mode->setCurrentIndex(Pixel);
}

} // namespace orvanth::gui
