#include "gui/dialogs/startup_dialog.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/settings/settings.hpp"
#include "gui/settings/document_templates.hpp"
#include "gui/widgets/spin_2d.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/layer.hpp"
#include "model/visitor.hpp"

namespace orvanth::gui {

namespace {

enum TimeUnit
{
    Frames = 0,
    Seconds = 1,
};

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
    void setup_ui(QDialog* dialog)
    {
        dialog->resize(774, 564);
        auto layout = new QVBoxLayout(dialog);
        auto top = new QHBoxLayout();
        layout->addLayout(top);

        group_new = new QGroupBox(dialog);
        auto new_layout = new QVBoxLayout(group_new);
        view_presets = new QTableWidget(group_new);
        view_presets->setObjectName(QStringLiteral("view_presets"));
        view_presets->setColumnCount(5);
        view_presets->setSelectionMode(QAbstractItemView::SingleSelection);
        view_presets->setSelectionBehavior(QAbstractItemView::SelectRows);
        view_presets->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view_presets->setShowGrid(false);
        view_presets->verticalHeader()->hide();
        new_layout->addWidget(view_presets);

        group_settings = new QGroupBox(group_new);
        auto grid = new QGridLayout(group_settings);
        label_size = new QLabel(group_settings);
        spin_size = new Spin2D(group_settings);
        spin_size->setObjectName(QStringLiteral("spin_size"));
        label_fps = new QLabel(group_settings);
        spin_fps = new QDoubleSpinBox(group_settings);
        spin_fps->setObjectName(QStringLiteral("spin_fps"));
        spin_fps->setRange(1, 999.99);
        spin_fps->setSuffix(QStringLiteral(" fps"));
        label_duration = new QLabel(group_settings);
        spin_duration = new QDoubleSpinBox(group_settings);
        spin_duration->setObjectName(QStringLiteral("spin_duration"));
        // Long enough for hours at the highest frame rate: a lower limit clamped long animations unseen.
        spin_duration->setRange(0, 99999999.99);
        combo_time_units = new QComboBox(group_settings);
        combo_time_units->setObjectName(QStringLiteral("combo_time_units"));
        combo_time_units->addItem(QString());
        combo_time_units->addItem(QString());
        combo_time_units->setCurrentIndex(Seconds);
        grid->addWidget(label_size, 0, 0);
        grid->addWidget(spin_size, 0, 1, 1, 2);
        grid->addWidget(label_fps, 1, 0);
        grid->addWidget(spin_fps, 1, 1, 1, 2);
        grid->addWidget(label_duration, 2, 0);
        grid->addWidget(spin_duration, 2, 1);
        grid->addWidget(combo_time_units, 2, 2);
        new_layout->addWidget(group_settings);
        top->addWidget(group_new, 2);

        group_open = new QGroupBox(dialog);
        auto open_layout = new QVBoxLayout(group_open);
        view_recent = new QListWidget(group_open);
        view_recent->setObjectName(QStringLiteral("view_recent"));
        open_layout->addWidget(view_recent);
        button_open_browse = new QPushButton(group_open);
        button_open_browse->setObjectName(QStringLiteral("button_open_browse"));
        button_open_browse->setIcon(QIcon::fromTheme(QStringLiteral("document-open")));
        open_layout->addWidget(button_open_browse);
        top->addWidget(group_open, 1);

        auto bottom = new QHBoxLayout();
        check_show_at_startup = new QCheckBox(dialog);
        check_show_at_startup->setObjectName(QStringLiteral("check_show_at_startup"));
        check_show_at_startup->setChecked(true);
        bottom->addWidget(check_show_at_startup);
        buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok, dialog);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));
        bottom->addWidget(buttonBox);
        layout->addLayout(bottom);
        retranslate(dialog);
        shown_unit = combo_time_units->currentIndex();
    }

    void retranslate(QDialog* dialog)
    {
        dialog->setWindowTitle(StartupDialog::tr("Startup"));
        group_new->setTitle(StartupDialog::tr("Create New"));
        view_presets->setHorizontalHeaderLabels({StartupDialog::tr("Name"), StartupDialog::tr("Size"),
            StartupDialog::tr("Framerate"), StartupDialog::tr("Aspect"), StartupDialog::tr("Duration")});
        group_settings->setTitle(StartupDialog::tr("Settings"));
        label_size->setText(StartupDialog::tr("Size"));
        label_fps->setText(StartupDialog::tr("Framerate"));
        label_duration->setText(StartupDialog::tr("Duration"));
        combo_time_units->setItemText(Frames, StartupDialog::tr("Frames"));
        combo_time_units->setItemText(Seconds, StartupDialog::tr("Seconds"));
        group_open->setTitle(StartupDialog::tr("Open"));
        button_open_browse->setText(StartupDialog::tr("Browse..."));
        check_show_at_startup->setText(StartupDialog::tr("Show at startup"));
    }

    bool seconds() const { return combo_time_units->currentIndex() == Seconds; }

    void adjust_duration_spin()
    {
        if ( seconds() )
        {
            spin_duration->setDecimals(2);
            spin_duration->setSuffix(QStringLiteral("'"));
        }
        else
        {
            spin_duration->setDecimals(0);
            spin_duration->setSuffix(QStringLiteral("f"));
        }
    }

    QString format_duration(const settings::DocumentTemplate& templ) const
    {
        double duration = templ.duration();
        if ( seconds() && templ.fps() > 0 )
            duration /= templ.fps();
        return QString::number(duration, 'g', 6) + (seconds() ? QStringLiteral("'") : QStringLiteral("f"));
    }

    double duration_frames() const
    {
        return seconds() ? spin_duration->value() * spin_fps->value() : spin_duration->value();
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
        comp->width.set(int(spin_size->x()));
        comp->height.set(int(spin_size->y()));
        comp->fps.set(spin_fps->value());
        comp->animation->last_frame.set(frames);
        SetLayerEnd(frames).visit(comp);
    }

    int shown_unit = Seconds;
    QGroupBox* group_new = nullptr;
    QTableWidget* view_presets = nullptr;
    QGroupBox* group_settings = nullptr;
    QLabel* label_size = nullptr;
    Spin2D* spin_size = nullptr;
    QLabel* label_fps = nullptr;
    QDoubleSpinBox* spin_fps = nullptr;
    QLabel* label_duration = nullptr;
    QDoubleSpinBox* spin_duration = nullptr;
    QComboBox* combo_time_units = nullptr;
    QGroupBox* group_open = nullptr;
    QListWidget* view_recent = nullptr;
    QPushButton* button_open_browse = nullptr;
    QCheckBox* check_show_at_startup = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};

StartupDialog::StartupDialog(QWidget* parent) : QDialog(parent), d(std::make_unique<Private>())
{
    d->setup_ui(this);
    connect(d->view_recent, &QListWidget::clicked, this, &StartupDialog::click_recent);
    connect(d->combo_time_units, qOverload<int>(&QComboBox::activated), this, &StartupDialog::update_time_units);
    connect(d->check_show_at_startup, &QCheckBox::clicked, this, &StartupDialog::update_startup_enabled);
    connect(d->view_presets, &QTableWidget::clicked, this, &StartupDialog::select_preset);
    connect(d->view_presets, &QTableWidget::activated, this, &StartupDialog::select_preset);
    connect(d->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(d->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(d->button_open_browse, &QPushButton::clicked, this, &QDialog::reject);

    reload_presets();
    connect(&settings::DocumentTemplates::instance(), &settings::DocumentTemplates::loaded,
            this, &StartupDialog::reload_presets);
    connect(d->button_open_browse, &QPushButton::clicked, this, &StartupDialog::open_browse);

    const QString defaults = QStringLiteral("defaults");
    d->spin_size->enable_ratio_lock();
    d->spin_size->set_decimals(0);
    d->spin_size->set_value(app::settings::get<int>(defaults, QStringLiteral("width"), 512),
                            app::settings::get<int>(defaults, QStringLiteral("height"), 512));
    d->spin_fps->setValue(app::settings::get<float>(defaults, QStringLiteral("fps"), 60));
    d->adjust_duration_spin();
    d->spin_duration->setValue(app::settings::get<float>(defaults, QStringLiteral("duration"), 3));

    for ( const QString& path : app::settings::get<QStringList>(QStringLiteral("open_save"), QStringLiteral("recent_files"), {}) )
    {
        QFileInfo info(path);
        if ( !info.isFile() || !info.isReadable() )
            continue;
        auto item = new QListWidgetItem(QIcon::fromTheme(QStringLiteral("document-open-recent")), info.fileName());
        item->setToolTip(path);
        d->view_recent->addItem(item);
    }

    d->view_presets->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for ( int column = 1; column < 5; column++ )
        d->view_presets->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);

    d->check_show_at_startup->setChecked(app::settings::get<bool>(QStringLiteral("ui"), QStringLiteral("startup_dialog"), true));
}

StartupDialog::~StartupDialog() = default;

void StartupDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->retranslate(this);
}

void StartupDialog::reload_presets()
{
    QTableWidget* table = d->view_presets;
    table->setRowCount(0);
    const auto& templates = settings::DocumentTemplates::instance().templates();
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
    const auto& templates = settings::DocumentTemplates::instance().templates();
    if ( !index.isValid() || index.row() >= int(templates.size()) )
        return;
    const auto& templ = templates[index.row()];
    d->spin_size->set_value(templ.size());
    d->spin_fps->setValue(templ.fps());
    double duration = templ.duration();
    if ( d->seconds() && templ.fps() > 0 )
        duration /= templ.fps();
    d->spin_duration->setValue(duration);
}

void StartupDialog::click_recent(const QModelIndex& index)
{
    Q_EMIT open_recent(index.data(Qt::ToolTipRole).toString());
    reject();
}

void StartupDialog::update_time_units()
{
    int unit = d->combo_time_units->currentIndex();
    if ( unit == d->shown_unit )
        return;
    d->shown_unit = unit;
    // Read before the decimals change, which would round the old value.
    double value = d->spin_duration->value();
    d->adjust_duration_spin();
    if ( unit == Seconds )
        d->spin_duration->setValue(value * (1 / d->spin_fps->value()));
    else
        d->spin_duration->setValue(value * d->spin_fps->value());

    const auto& templates = settings::DocumentTemplates::instance().templates();
    for ( int row = 0; row < d->view_presets->rowCount() && row < int(templates.size()); row++ )
        if ( auto item = d->view_presets->item(row, 4) )
            item->setText(d->format_duration(templates[row]));
}

void StartupDialog::update_startup_enabled(bool on)
{
    app::settings::set(QStringLiteral("ui"), QStringLiteral("startup_dialog"), on);
}

std::unique_ptr<model::Document> StartupDialog::create() const
{
    QModelIndex current = d->view_presets->currentIndex();
    const auto& templates = settings::DocumentTemplates::instance().templates();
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
    layer->animation->last_frame.set(d->duration_frames());
    layer->name.set(layer->type_name_human());
    QPointF center(d->spin_size->x() / 2, d->spin_size->y() / 2);
    layer->transform->anchor_point.set(center);
    layer->transform->position.set(center);
    comp->shapes.insert(std::move(layer), 0);
    return document;
}

} // namespace orvanth::gui
