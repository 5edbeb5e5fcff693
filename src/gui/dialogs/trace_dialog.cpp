/*
 * Turns a bitmap image into vector shapes and previews the result against the original. The simple
 * face picks a preset, the advanced one sets mode, colours and limits by hand, and run_trace reads
 * whichever is shown. update_preview draws the results as scene items; apply traces once more,
 * passes the results to the wrapper and keeps the node it returns. Both faces share the colour
 * list, which presets can fill as they run. The constructor connects and fills the widgets before
 * it sets initialized, so signals raised on the way do not start a trace.
 */
#include "gui/dialogs/trace_dialog.hpp"

#include <QComboBox>
#include <QPointer>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QToolButton>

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
#include "ui_trace_dialog.h"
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

// Indexes of the mode combo box, used as they are in the switch of run_trace, so its entries must
// stand in this order.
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

// Empty when the application object is of another type, which sends preset_icon to the built-in
// copy.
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

    bool advanced() const { return ui.button_advanced->isChecked(); }

    // The list widget is the only store of the palette, so colours edited in place count in the
    // next trace.
    std::vector<QRgb> colors() const
    {
        std::vector<QRgb> out;
        for ( int row = 0; row < ui.list_colors->count(); row++ )
            out.push_back(ui.list_colors->item(row)->data(Qt::DisplayRole).value<QColor>().rgb() | 0xff000000u);
        return out;
    }

    // Leaves the colour count field alone; callers that want it to follow set it themselves.
    void set_colors(const std::vector<QRgb>& palette)
    {
        ui.list_colors->clear();
        for ( QRgb rgb : palette )
            append_color(QColor::fromRgb(rgb));
    }

    void append_color(const QColor& color)
    {
        auto item = new QListWidgetItem();
        item->setData(Qt::EditRole, color);
        item->setData(Qt::DisplayRole, color);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        ui.list_colors->addItem(item);
    }

    // Returns only when the trace is done, with the progress bar shown meanwhile. On the simple
    // face without a chosen row nothing is traced and the result is empty.
    std::vector<TraceWrapper::TraceResult> run_trace()
    {
        std::vector<TraceWrapper::TraceResult> results;
        ui.progress_bar->setValue(0);
        ui.progress_bar->show();
        if ( advanced() )
        {
            trace.options().set_min_area(ui.spin_min_area->value());
            // The field holds a percentage: 75 becomes 0.75.
            trace.options().set_smoothness(ui.spin_smoothness->value() / 100);
            switch ( ui.combo_mode->currentIndex() )
            {
                case Transparency:
                    trace.trace_mono(ui.color_mono->color(), ui.check_inverted->isChecked(), ui.spin_alpha_threshold->value(), results);
                    break;
                case ClosestColor:
                    trace.trace_closest(colors(), results);
                    break;
                case ExtractColors:
                    trace.trace_exact(colors(), ui.spin_tolerance->value(), results);
                    break;
                case Pixel:
                    trace.trace_pixel(results);
                    break;
            }
        }
        else if ( ui.list_presets->currentRow() >= 0 )
        {
            std::vector<QRgb> palette;
            // The row number is cast straight to the preset, so the list entries must follow the
            // order of TraceWrapper::Preset.
            trace.trace_preset(TraceWrapper::Preset(ui.list_presets->currentRow()), ui.spin_posterize->value(), palette, results);
            // The advanced face later starts from the colours the preset used.
            if ( !palette.empty() )
                set_colors(palette);
        }
        // The preview adds items in this order and later ones lie on top, so the first colour
        // traced ends up uppermost.
        std::reverse(results.begin(), results.end());
        ui.progress_bar->hide();
        return results;
    }

    // Width of the stroke drawn round each shape in its own fill colour. Presets use 1, the pixel
    // preset 0; the advanced face reads the field only in the two modes that work from the colour
    // list.
    double outline_width() const
    {
        if ( !advanced() )
            return ui.list_presets->currentRow() == TraceWrapper::PixelPreset ? 0 : 1;
        int mode = ui.combo_mode->currentIndex();
        return mode == ClosestColor || mode == ExtractColors ? ui.spin_outline->value() : 0;
    }

    void fit_view()
    {
        // fitInView replaces the whole view transform, so the user's zoom has to be applied again:
        // at 200 percent the image shows at twice the fitted size.
        ui.preview->fitInView(scene.sceneRect(), Qt::KeepAspectRatio);
        ui.preview->scale(zoom, zoom);
        rescale_background();
    }

    // The view paints its background through its own transform. The inverse on the brush cancels
    // that, so the pattern keeps its size on screen: at a view scale of 4 the brush is scaled by
    // 0.25.
    void rescale_background()
    {
        QBrush brush = ui.preview->backgroundBrush();
        brush.setTransform(ui.preview->transform().inverted());
        ui.preview->setBackgroundBrush(brush);
    }

    // Needed when the dialog opens on the advanced face, where no preset has run to fill the list.
    // One long side is enough for the detected colours: 1024x10 gets them, 1023x1023 does not.
    void initial_colors()
    {
        QSize size = trace.size();
        if ( size.width() >= large_side || size.height() >= large_side )
        {
            ui.spin_color_count->setValue(4);
            set_colors(quantize_dialog.quantize(trace.image(), 4));
        }
        else
        {
            set_colors(trace.eem_colors());
            ui.spin_color_count->setValue(ui.list_colors->count());
        }
    }

    Ui_TraceDialog ui;
    TraceWrapper trace;
    // Turns null by itself if the node is deleted after the trace.
    QPointer<model::DocumentNode> created;
    QGraphicsScene scene;
    // The scene owns both frames. Each clips its children, so the size of its rectangle decides
    // how much of the trace or of the original is seen.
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

};

TraceDialog::TraceDialog(model::Image* image, QWidget* parent)
    : QDialog(parent), d(std::make_unique<Private>(image))
{
    QSize size = d->trace.size();
    d->width = size.width();
    d->height = size.height();

    d->ui.setupUi(this);
    d->ui.color_mono->setColor(Qt::black);
    d->result_frame = d->scene.addRect(0, 0, d->width, d->height, Qt::NoPen, Qt::NoBrush);
    d->result_frame->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
    d->bitmap_frame = d->scene.addRect(d->width, 0, 0, d->height, Qt::NoPen, Qt::NoBrush);
    d->bitmap_frame->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
    auto pixmap = new QGraphicsPixmapItem(QPixmap::fromImage(d->trace.image()), d->bitmap_frame);
    pixmap->setPos(0, 0);
    d->scene.setSceneRect(0, 0, d->width, d->height);

    connect(&d->trace, &TraceWrapper::progress_max_changed, d->ui.progress_bar, &QProgressBar::setMaximum);
    connect(&d->trace, &TraceWrapper::progress_changed, d->ui.progress_bar, &QProgressBar::setValue);
    d->ui.preview->setScene(&d->scene);

    connect(d->ui.toolButton, &QToolButton::clicked, this, &TraceDialog::add_color);
    connect(d->ui.toolButton_2, &QToolButton::clicked, this, &TraceDialog::remove_color);
    connect(d->ui.button_quantize_options, &QToolButton::clicked, this, &TraceDialog::color_options);
    connect(d->ui.button_detect_colors, &QPushButton::clicked, this, &TraceDialog::auto_colors);
    connect(d->ui.preview_slider, &QSlider::sliderMoved, this, &TraceDialog::preview_slide);
    connect(d->ui.button_update_preview, &QPushButton::clicked, this, &TraceDialog::update_preview);
    connect(d->ui.spin_preview_zoom, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &TraceDialog::zoom_preview);
    connect(d->ui.button_help, &QPushButton::clicked, this, &TraceDialog::show_help);
    connect(d->ui.button_defaults, &QPushButton::clicked, this, &TraceDialog::reset_settings);
    connect(d->ui.button_advanced, &QPushButton::toggled, this, &TraceDialog::toggle_advanced);
    // Goes to apply rather than accept, as the shapes have to be made before the dialog closes.
    connect(d->ui.buttonBox, &QDialogButtonBox::accepted, this, &TraceDialog::apply);
    connect(d->ui.buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(d->ui.list_presets, &QListWidget::currentRowChanged, this, [this](int row) {
        d->ui.stacked_preset->setCurrentIndex(row);
        update_preview();
    });
    // Connected before the mode is set below, so the page and the enabled fields follow that
    // change too.
    connect(d->ui.combo_mode, qOverload<int>(&QComboBox::currentIndexChanged), this, &TraceDialog::change_mode);

    // Wide images start with a higher limit: a width of 640 gives at least 20.
    d->ui.spin_min_area->setValue(std::max(d->trace.options().min_area(), d->width / 32));
    d->ui.spin_smoothness->setValue(d->trace.options().smoothness() * 100);
    d->ui.progress_bar->hide();
    d->ui.list_colors->setItemDelegate(&d->delegate);
    d->ui.combo_mode->setCurrentIndex(ClosestColor);
    d->ui.button_defaults->hide();

    using app::settings::WidgetSetting;
    auto& list = d->settings.settings;
    list.push_back(std::make_unique<WidgetSetting<QSpinBox>>(d->ui.spin_tolerance, settings_group, settings_prefix));
    list.push_back(std::make_unique<WidgetSetting<QDoubleSpinBox>>(d->ui.spin_outline, settings_group, settings_prefix));
    list.push_back(std::make_unique<WidgetSetting<QDoubleSpinBox>>(d->ui.spin_smoothness, settings_group, settings_prefix));
    list.push_back(std::make_unique<WidgetSetting<QSpinBox>>(d->ui.spin_alpha_threshold, settings_group, settings_prefix));
    list.push_back(std::make_unique<WidgetSetting<QSpinBox>>(d->ui.spin_min_area, settings_group, settings_prefix));
    list.push_back(std::make_unique<WidgetSetting<QSpinBox>>(d->ui.spin_posterize, settings_group, settings_prefix));
    list.push_back(std::make_unique<WidgetSetting<QPushButton>>(d->ui.button_advanced, settings_group, settings_prefix));
    d->settings.define();
    d->quantize_dialog.init_settings();

    d->ui.list_presets->item(0)->setIcon(preset_icon(QStringLiteral("complex.jpg")));
    d->ui.list_presets->item(1)->setIcon(preset_icon(QStringLiteral("flat.png")));
    d->ui.list_presets->item(2)->setIcon(preset_icon(QStringLiteral("pixel.png")));

    // One side above the limit is enough: 128x128 still allows pixel tracing, 129x10 does not.
    // Both the mode entry and the preset row are disabled, as either would start it.
    if ( d->width > pixel_max_side || d->height > pixel_max_side )
    {
        if ( auto model = qobject_cast<QStandardItemModel*>(d->ui.combo_mode->model()) )
            model->item(Pixel)->setEnabled(false);
        auto item = d->ui.list_presets->item(TraceWrapper::PixelPreset);
        item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    }

    // On the advanced face the first trace reads the colour list, so it must be filled by now; the
    // simple face only needs a chosen row.
    if ( d->advanced() )
        d->initial_colors();
    else
        d->ui.list_presets->setCurrentRow(d->trace.preset_suggestion());

    d->initialized = true;
    update_preview();
    d->ui.preview->setBackgroundBrush(QBrush(QPixmap(data_file(QStringLiteral("images/widgets/background.png")))));
    installEventFilter(&d->no_close);
    // Runs on accepting only, so the values of a cancelled dialog are not saved here.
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
        d->ui.retranslateUi(this);
}

void TraceDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    d->fit_view();
}

void TraceDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The view may get its real size only when shown, so the fit made in the constructor is redone
    // along with the trace.
    update_preview();
}

void TraceDialog::update_preview()
{
    if ( !d->initialized )
        return;
    // childItems returns a list of its own, so deleting an item, which takes it out of its parent,
    // does not disturb the loop.
    for ( QGraphicsItem* item : d->result_frame->childItems() )
        delete item;

    double outline = d->outline_width();
    for ( const auto& result : d->run_trace() )
    {
        if ( !result.bezier.beziers().empty() )
        {
            // The curves of one result share a path: under the default odd-even fill a curve
            // inside another cuts a hole, where separate items would paint it over.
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
    // Traced afresh because the preview does not follow every field: a tolerance changed since the
    // last update still counts.
    auto results = d->run_trace();
    d->created = d->trace.apply(results, d->outline_width());
    accept();
}

void TraceDialog::change_mode(int mode)
{
    // The two modes that work from the colour list share page 1; the tolerance matters only to the
    // exact one.
    d->ui.stacked_widget->setCurrentIndex(mode == Transparency ? 0 : mode == Pixel ? 2 : 1);
    d->ui.group_potrace->setEnabled(mode != Pixel);
    d->ui.label_tolerance->setEnabled(mode == ExtractColors);
    d->ui.spin_tolerance->setEnabled(mode == ExtractColors);
}

void TraceDialog::add_color()
{
    d->append_color(Qt::black);
    d->ui.spin_color_count->setValue(d->ui.list_colors->count());
}

void TraceDialog::remove_color()
{
    int count = d->ui.list_colors->count();
    if ( count == 0 )
        return;
    // Without a current row the last colour goes. takeItem ends the list's ownership, so the item
    // must be deleted here.
    int row = d->ui.list_colors->currentRow();
    delete d->ui.list_colors->takeItem(row >= 0 ? row : count - 1);
    d->ui.spin_color_count->setValue(d->ui.list_colors->count());
}

void TraceDialog::auto_colors()
{
    int count = d->ui.spin_color_count->value();
    if ( count == 0 )
        d->ui.list_colors->clear();
    else
        d->set_colors(d->quantize_dialog.quantize(d->trace.image(), count));
    update_preview();
}

void TraceDialog::zoom_preview(double percent)
{
    // The view already contains the old zoom, so only the ratio is applied: going from 200 to 50
    // percent scales by 0.25.
    double factor = percent / 100;
    d->ui.preview->scale(factor / d->zoom, factor / d->zoom);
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
    // The value is a percentage of the width: at 25 on an image 640 wide, the trace covers 0 to
    // 160 and the original the rest. Children are placed from the frame's position, which stays
    // put, so neither picture shifts as the rectangles change.
    int x = d->width * value / 100.0;
    d->result_frame->setRect(0, 0, x, d->height);
    d->bitmap_frame->setRect(x, 0, d->width - x, d->height);
}

void TraceDialog::reset_settings()
{
    d->settings.reset();
    d->quantize_dialog.reset_settings();
    // These two are not in the settings group, so its reset does not reach them.
    d->ui.check_inverted->setChecked(false);
    d->ui.combo_mode->setCurrentIndex(ClosestColor);
}

void TraceDialog::color_options()
{
    d->quantize_dialog.exec();
}

void TraceDialog::toggle_advanced(bool checked)
{
    d->ui.stacked_preset_advanced->setCurrentIndex(checked ? 1 : 0);
    d->ui.button_defaults->setVisible(checked);
    if ( !checked )
    {
        // Goes back to the suggested preset, whatever was chosen before. If that row is already
        // current no signal comes, hence the explicit update.
        d->ui.list_presets->setCurrentRow(d->trace.preset_suggestion());
        update_preview();
        return;
    }
    d->ui.spin_min_area->setValue(16);
    d->ui.spin_smoothness->setValue(75);
    // The list still holds the colours the last preset left, and the count starts from them.
    d->ui.spin_color_count->setValue(d->ui.list_colors->count());
    // Picks the mode closest to the last preset; without a current row the mode stays as it was.
    int preset = d->ui.list_presets->currentRow();
    if ( preset == TraceWrapper::ComplexPreset || preset == TraceWrapper::FlatPreset )
        d->ui.combo_mode->setCurrentIndex(ClosestColor);
    else if ( preset == TraceWrapper::PixelPreset )
        d->ui.combo_mode->setCurrentIndex(Pixel);
}

} // namespace orvanth::gui
