/*
 * Collects size, frame rate and length for a new document, prefilled from the settings or from a
 * template row, and builds the document on request. Picking a template only copies its values into
 * the fields; create reads the fields back later. Templates and documents count length in frames
 * while the field shows frames or seconds, so values pass between them through a frame rate.
 * Opening an existing file is left to whoever receives the signals, and the dialog then closes as
 * rejected.
 */
#include "gui/dialogs/startup_dialog.hpp"

#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>

#include "app/settings/settings.hpp"
#include "gui/settings/document_templates.hpp"
#include "gui/widgets/spin_2d.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/layer.hpp"
#include "model/visitor.hpp"
#include "ui_startup_dialog.h"

namespace orvanth::gui {

namespace {

// The values are the row numbers of the unit combo box, so both must keep the same order.
enum TimeUnit
{
    Frames = 0,
    Seconds = 1,
};

// Gives the layers it visits one common last frame.
class SetLayerEnd : public model::Visitor
{
public:
    explicit SetLayerEnd(float end) : end(end) {}

protected:
    using model::Visitor::on_visit;
    void on_visit(model::DocumentNode* node) override
    {
        if ( auto layer = qobject_cast<model::Layer*>(node) )
            layer->animation->last_frame.set(end);
    }

private:
    float end;
};

} // namespace

class StartupDialog::Private
{
public:
    explicit Private(settings::DocumentTemplates& templates) : templates(templates) {}

    settings::DocumentTemplates& templates;

    bool seconds() const { return ui.combo_time_units->currentIndex() == Seconds; }

    // Has to run before a new value is set: 2.5 seconds would be rounded while the field still has
    // no decimals.
    void adjust_duration_spin()
    {
        if ( seconds() )
        {
            ui.spin_duration->setDecimals(2);
            ui.spin_duration->setSuffix(QStringLiteral("'"));
        }
        else
        {
            ui.spin_duration->setDecimals(0);
            ui.spin_duration->setSuffix(QStringLiteral("f"));
        }
    }

    // A template's length is in frames: 180 at 60 fps reads 3' in seconds and 180f in frames. Six
    // significant digits are kept, so 100 frames at 24 fps read 4.16667'.
    QString format_duration(const settings::DocumentTemplate& templ) const
    {
        double duration = templ.duration();
        if ( seconds() && templ.fps() > 0 )
            duration /= templ.fps();
        return QString::number(duration, 'g', 6) + (seconds() ? QStringLiteral("'") : QStringLiteral("f"));
    }

    // Converts with the rate in the field, not that of a template: 2.5 seconds at 24 fps are 60
    // frames.
    double duration_frames() const
    {
        return seconds() ? ui.spin_duration->value() * ui.spin_fps->value() : ui.spin_duration->value();
    }

    /// The typed size, rate and length. Only on the main composition: other compositions
    /// of a template are precompositions with their own size and timing.
    void apply_to_document(model::Document* document) const
    {
        auto& comps = document->assets()->compositions->values;
        if ( comps.empty() )
            return;
        model::Composition* comp = comps[0];
        float frames = duration_frames();
        comp->width.set(int(ui.spin_size->x()));
        comp->height.set(int(ui.spin_size->y()));
        comp->fps.set(ui.spin_fps->value());
        comp->animation->last_frame.set(frames);
        // Layers have ranges of their own: without this, a template whose layers end at 180 would
        // go empty after that frame when its length is set to 300.
        SetLayerEnd(frames).visit(comp);
    }

    Ui_StartupDialog ui;
    // The unit that the number in the duration field is in. Kept apart from the combo box, which
    // already shows the new unit when update_time_units runs.
    int shown_unit = Seconds;
};

StartupDialog::StartupDialog(QWidget* parent) : StartupDialog(settings::DocumentTemplates::instance(), parent)
{
}

StartupDialog::StartupDialog(settings::DocumentTemplates& templates, QWidget* parent)
    : QDialog(parent), d(std::make_unique<Private>(templates))
{
    d->ui.setupUi(this);
    d->shown_unit = d->ui.combo_time_units->currentIndex();
    // Long enough for hours at the highest frame rate: a lower limit clamped long animations unseen.
    d->ui.spin_duration->setRange(0, 99999999.99);
    connect(d->ui.view_recent, &QListWidget::clicked, this, &StartupDialog::click_recent);
    connect(d->ui.combo_time_units, qOverload<int>(&QComboBox::activated), this, &StartupDialog::update_time_units);
    connect(d->ui.check_show_at_startup, &QCheckBox::clicked, this, &StartupDialog::update_startup_enabled);
    connect(d->ui.view_presets, &QTableWidget::clicked, this, &StartupDialog::select_preset);
    connect(d->ui.view_presets, &QTableWidget::activated, this, &StartupDialog::select_preset);
    connect(d->ui.buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(d->ui.buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Slots run in the order they were connected, so the dialog is rejected before open_browse is
    // emitted further down.
    connect(d->ui.button_open_browse, &QPushButton::clicked, this, &QDialog::reject);

    reload_presets();
    connect(&d->templates, &settings::DocumentTemplates::loaded,
            this, &StartupDialog::reload_presets);
    connect(d->ui.button_open_browse, &QPushButton::clicked, this, &StartupDialog::open_browse);

    const QString defaults = QStringLiteral("defaults");
    d->ui.spin_size->enable_ratio_lock();
    d->ui.spin_size->set_decimals(0);
    d->ui.spin_size->set_value(app::settings::get<int>(defaults, QStringLiteral("width"), 512),
                            app::settings::get<int>(defaults, QStringLiteral("height"), 512));
    d->ui.spin_fps->setValue(app::settings::get<float>(defaults, QStringLiteral("fps"), 60));
    d->adjust_duration_spin();
    d->ui.spin_duration->setValue(app::settings::get<float>(defaults, QStringLiteral("duration"), 3));

    for ( const QString& path : app::settings::get<QStringList>(QStringLiteral("open_save"), QStringLiteral("recent_files"), {}) )
    {
        QFileInfo info(path);
        if ( !info.isFile() || !info.isReadable() )
            continue;
        // The item shows only the file name; click_recent reads the full path back from the
        // tooltip.
        auto item = new QListWidgetItem(QIcon::fromTheme(QStringLiteral("document-open-recent")), info.fileName());
        item->setToolTip(path);
        d->ui.view_recent->addItem(item);
    }

    d->ui.view_presets->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for ( int column = 1; column < 5; column++ )
        d->ui.view_presets->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);

    // setChecked does not emit clicked, so filling in the box does not write the setting back.
    d->ui.check_show_at_startup->setChecked(app::settings::get<bool>(QStringLiteral("ui"), QStringLiteral("startup_dialog"), true));
}

StartupDialog::~StartupDialog() = default;

void StartupDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->ui.retranslateUi(this);
}

// Builds the table from scratch in the order of the template list. Row numbers serve as indexes
// into that list in select_preset, update_time_units and create, so the table must not be sorted
// on its own.
void StartupDialog::reload_presets()
{
    QTableWidget* table = d->ui.view_presets;
    table->setRowCount(0);
    const auto& templates = d->templates.templates();
    table->setRowCount(int(templates.size()));
    int row = 0;
    for ( const auto& templ : templates )
    {
        auto name = new QTableWidgetItem(QIcon::fromTheme(QStringLiteral("document-new-from-template")), templ.name());
        table->setItem(row, 0, name);
        auto size = new QTableWidgetItem(QStringLiteral("%1x%2").arg(templ.size().width()).arg(templ.size().height()));
        size->setTextAlignment(Qt::AlignCenter);
        table->setItem(row, 1, size);
        auto fps = new QTableWidgetItem(tr("%1 fps").arg(templ.fps(), 0, 'g', 6));
        fps->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(row, 2, fps);
        auto aspect = new QTableWidgetItem(templ.aspect_ratio());
        aspect->setTextAlignment(Qt::AlignCenter);
        table->setItem(row, 3, aspect);
        auto duration = new QTableWidgetItem(d->format_duration(templ));
        duration->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(row, 4, duration);
        row++;
    }
}

void StartupDialog::select_preset(const QModelIndex& index)
{
    const auto& templates = d->templates.templates();
    if ( !index.isValid() || index.row() >= int(templates.size()) )
        return;
    const auto& templ = templates[index.row()];
    d->ui.spin_size->set_value(templ.size());
    d->ui.spin_fps->setValue(templ.fps());
    // Converted with the template's own rate, which the rate field now holds too: 180 frames at 60
    // fps become 3 seconds, and create turns them back into 180 frames.
    double duration = templ.duration();
    if ( d->seconds() && templ.fps() > 0 )
        duration /= templ.fps();
    d->ui.spin_duration->setValue(duration);
}

void StartupDialog::click_recent(const QModelIndex& index)
{
    Q_EMIT open_recent(index.data(Qt::ToolTipRole).toString());
    reject();
}

void StartupDialog::update_time_units()
{
    int unit = d->ui.combo_time_units->currentIndex();
    // The combo box also reports the current entry being chosen again; converting then would turn
    // 3 seconds at 60 fps into 0.05.
    if ( unit == d->shown_unit )
        return;
    d->shown_unit = unit;
    // Read before the decimals change, which would round the old value.
    double value = d->ui.spin_duration->value();
    d->adjust_duration_spin();
    if ( unit == Seconds )
        d->ui.spin_duration->setValue(value * (1 / d->ui.spin_fps->value()));
    else
        d->ui.spin_duration->setValue(value * d->ui.spin_fps->value());

    // Only the text of the length column depends on the unit, so the rows stay in place and the
    // current one is kept.
    const auto& templates = d->templates.templates();
    for ( int row = 0; row < d->ui.view_presets->rowCount() && row < int(templates.size()); row++ )
        if ( auto item = d->ui.view_presets->item(row, 4) )
            item->setText(d->format_duration(templates[row]));
}

void StartupDialog::update_startup_enabled(bool on)
{
    app::settings::set(QStringLiteral("ui"), QStringLiteral("startup_dialog"), on);
}

// Starts from the template in the current row, or from a blank document when there is no such row
// or the template cannot be created. The typed values are applied in both cases, so a template
// picked first and then edited in the fields keeps its content but takes the edits.
std::unique_ptr<model::Document> StartupDialog::create() const
{
    QModelIndex current = d->ui.view_presets->currentIndex();
    const auto& templates = d->templates.templates();
    if ( current.isValid() && current.row() < int(templates.size()) )
    {
        bool ok = false;
        auto document = templates[current.row()].create(&ok);
        if ( ok && document )
        {
            d->apply_to_document(document.get());
            return document;
        }
    }

    auto document = std::make_unique<model::Document>(QString());
    model::Composition* comp = document->assets()->add_comp_no_undo();
    d->apply_to_document(document.get());
    auto layer = std::make_unique<model::Layer>(document.get());
    // The layer joins the composition only after apply_to_document has run, so its end is set
    // here.
    layer->animation->last_frame.set(d->duration_frames());
    layer->name.set(layer->type_name_human());
    // With anchor and position at the same point the layer is not displaced, yet turns and scales
    // about the middle: (256, 256) for a 512x512 document.
    QPointF center(d->ui.spin_size->x() / 2, d->ui.spin_size->y() / 2);
    layer->transform->anchor_point.set(center);
    layer->transform->position.set(center);
    comp->shapes.insert(std::move(layer), 0);
    return document;
}

} // namespace orvanth::gui
