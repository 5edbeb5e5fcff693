/*
 * Lets the user pick a font by family, style and size, keeping one QFont up to date from several
 * linked controls. The constructor builds the widgets, attaches the models, fills the writing
 * systems and only then connects the signals. An edit arrives in a slot, which changes the shared
 * font, resolves it again into info and emits font_changed and font_edited. set_font goes the
 * other way and pushes a given font into the controls. A new family also rebuilds the style list,
 * whose selection feeds back into the same font.
 */
#include "gui/font/font_style_widget.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QTableView>

#include "gui/font/font_delegate.hpp"
#include "gui/font/font_model.hpp"
#include "gui/font/font_size_widget.hpp"
#include "gui/font/named_widget.hpp"

namespace orvanth::gui::font {

namespace {

/// The last writing system with a name; newer Qt versions may add more.
constexpr int last_writing_system = 33;

} // namespace

// Child widgets belong to their Qt parents, while the models and the delegate are plain members
// that the views point to without owning.
class FontStyleWidget::Private
{
public:
    void build(FontStyleWidget* parent)
    {
        auto grid = new QGridLayout(parent);
        label_family = named(new QLabel(parent), "label_family");
        label_style = named(new QLabel(parent), "label_style");
        label_size = named(new QLabel(parent), "label_size");
        grid->addWidget(label_family, 0, 0);
        grid->addWidget(label_style, 0, 1);
        grid->addWidget(label_size, 0, 2);

        edit_family = named(new QLineEdit(parent), "edit_family");
        grid->addWidget(edit_family, 1, 0);
        view_family = named(new QTableView(parent), "view_family");
        view_family->setSelectionMode(QAbstractItemView::SingleSelection);
        view_family->setSelectionBehavior(QAbstractItemView::SelectRows);
        view_family->setShowGrid(false);
        view_family->horizontalHeader()->hide();
        view_family->verticalHeader()->hide();
        grid->addWidget(view_family, 2, 0, 2, 1);

        view_style = named(new QListView(parent), "view_style");
        grid->addWidget(view_style, 1, 1, 2, 1);
        group_filters = named(new QGroupBox(parent), "group_filters");
        auto form = new QFormLayout(group_filters);
        label_system = new QLabel(group_filters);
        combo_system = named(new QComboBox(group_filters), "combo_system");
        form->addRow(label_system, combo_system);
        label_monospace = new QLabel(group_filters);
        check_monospace = named(new QCheckBox(group_filters), "check_monospace");
        // Checked before the constructor connects toggled, so setting the initial state does not
        // call filter_flags_changed.
        check_monospace->setChecked(true);
        form->addRow(label_monospace, check_monospace);
        label_proportional = new QLabel(group_filters);
        check_proportional = named(new QCheckBox(group_filters), "check_proportional");
        check_proportional->setChecked(true);
        form->addRow(label_proportional, check_proportional);
        grid->addWidget(group_filters, 3, 1);

        size_widget = named(new FontSizeWidget(parent), "size_widget");
        grid->addWidget(size_widget, 1, 2, 3, 1);
        // Spare width is shared 20:5:5: of 300 extra pixels the family column gets 200 and the
        // other two 50 each.
        grid->setColumnStretch(0, 20);
        grid->setColumnStretch(1, 5);
        grid->setColumnStretch(2, 5);

        QWidget::setTabOrder(edit_family, view_family);
        QWidget::setTabOrder(view_family, view_style);
        QWidget::setTabOrder(view_style, combo_system);
        QWidget::setTabOrder(combo_system, check_monospace);
        QWidget::setTabOrder(check_monospace, check_proportional);
        // Has to come last, because retranslate writes to labels and a group box whose pointers
        // are null until created above.
        retranslate();
    }

    void retranslate()
    {
        label_family->setText(tr("Font"));
        label_style->setText(tr("Font Style"));
        label_size->setText(tr("Size"));
        group_filters->setTitle(tr("Filters"));
        label_system->setText(tr("Writing System"));
        label_monospace->setText(tr("Monospace"));
        label_proportional->setText(tr("Proportional"));
    }

    // Private is no QObject, so it looks its texts up in the widget's translation context.
    static QString tr(const char* text) { return FontStyleWidget::tr(text); }

    // Lists the styles of the family Qt resolved, which can differ from the requested one if that
    // is not installed. font must already hold the new family. Making a valid row current runs
    // style_selected through the connected selection model, so a call can also write the style
    // name into font and emit both signals.
    void refresh_styles()
    {
        info = QFontInfo(font);
        styles.setStringList(QFontDatabase::styles(info.family()));
        const int row = styles.stringList().indexOf(info.styleName());
        // A style name missing from the list gives -1, and then no row is current.
        view_style->setCurrentIndex(row == -1 ? QModelIndex() : styles.index(row, 0));
    }

    // Looks up the family in info, not in font, so info has to be recomputed before this is
    // called.
    void select_current_family()
    {
        view_family->setCurrentIndex(model.index_for_font(info.family()));
    }

    QLabel* label_family = nullptr;
    QLabel* label_style = nullptr;
    QLabel* label_size = nullptr;
    QLabel* label_system = nullptr;
    QLabel* label_monospace = nullptr;
    QLabel* label_proportional = nullptr;
    QGroupBox* group_filters = nullptr;
    QLineEdit* edit_family = nullptr;
    QTableView* view_family = nullptr;
    QListView* view_style = nullptr;
    QComboBox* combo_system = nullptr;
    QCheckBox* check_monospace = nullptr;
    QCheckBox* check_proportional = nullptr;
    FontSizeWidget* size_widget = nullptr;

    FontModel model;
    FontDelegate delegate;
    // The font as requested, which selected_font returns. info holds what Qt resolves it to and
    // must be recomputed after each change made here.
    QFont font;
    QFontInfo info{QFont()};
    QStringListModel styles;
};

FontStyleWidget::FontStyleWidget(QWidget* parent)
    : QWidget(parent), d(std::make_unique<Private>())
{
    d->build(this);

    d->view_family->setModel(&d->model);
    d->view_family->setItemDelegateForColumn(0, &d->delegate);
    // Needs the model in place: the header has no sections to configure before setModel.
    d->view_family->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    d->view_family->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    d->view_style->setModel(&d->styles);

    for ( int value = 0; value <= last_writing_system; value++ )
    {
        const auto system = QFontDatabase::WritingSystem(value);
        const QString name = QFontDatabase::writingSystemName(system);
        if ( name.isEmpty() )
            break;
        // The enum value travels as item data, from which system_changed reads it back.
        d->combo_system->addItem(name, value);
    }

    // setModel gives each view a new selection model, so these connections must follow it; setting
    // another model later would leave them on the old one.
    connect(d->view_family->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &FontStyleWidget::family_selected);
    connect(d->view_style->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &FontStyleWidget::style_selected);
    // A new size leaves family and style alone, so the style list is not rebuilt.
    connect(d->size_widget, &FontSizeWidget::font_size_changed, this, [this](double size) {
        d->font.setPointSizeF(size);
        d->info = QFontInfo(d->font);
        Q_EMIT font_changed(d->font);
        Q_EMIT font_edited(d->font);
    });
    // textEdited fires for typing but not for setText, so the texts written by set_font and
    // family_selected do not come back through family_edited.
    connect(d->edit_family, &QLineEdit::textEdited, this, &FontStyleWidget::family_edited);
    connect(d->combo_system, &QComboBox::activated, this, &FontStyleWidget::system_changed);
    connect(d->check_monospace, &QCheckBox::toggled, this, &FontStyleWidget::filter_flags_changed);
    connect(d->check_proportional, &QCheckBox::toggled, this, &FontStyleWidget::filter_flags_changed);
    connect(d->view_family, &QTableView::clicked, this, &FontStyleWidget::family_clicked);
}

// Defined here because unique_ptr can delete Private only where its type is complete.
FontStyleWidget::~FontStyleWidget() = default;

void FontStyleWidget::set_font(const QFont& font)
{
    d->font = font;
    // Comes before the controls are filled, since the family, the styles and the size below are
    // all taken from info.
    d->info = QFontInfo(d->font);
    d->edit_family->setText(d->info.family());
    d->select_current_family();
    d->refresh_styles();
    // The resolved size is in points even for a font set in pixels, where QFont itself reports -1.
    d->size_widget->set_font_size(d->info.pointSizeF());
    Q_EMIT font_changed(d->font);
}

QFont FontStyleWidget::selected_font() const
{
    return d->font;
}

FontModel* FontStyleWidget::model() const
{
    return &d->model;
}

// Runs on each keystroke. Text for which the model has no row, such as a half-typed name, leaves
// the font untouched and emits nothing.
void FontStyleWidget::family_edited(const QString& family)
{
    const QModelIndex index = d->model.index_for_font(family);
    if ( !index.isValid() )
        return;
    {
        // Keeps the row change from reaching family_selected, which would overwrite the text being
        // typed. The block ends before refresh_styles.
        QSignalBlocker block(d->view_family->selectionModel());
        d->view_family->setCurrentIndex(index);
    }
    d->font.setFamily(family);
    d->refresh_styles();
    d->info = QFontInfo(d->font);
    Q_EMIT font_changed(d->font);
    Q_EMIT font_edited(d->font);
}

void FontStyleWidget::family_selected(const QModelIndex& index)
{
    if ( !index.isValid() )
        return;
    // Column 0 holds the family name, whichever column the current index is in.
    const QString family = index.siblingAtColumn(0).data(Qt::EditRole).toString();
    d->edit_family->setText(family);
    d->font.setFamily(family);
    d->refresh_styles();
    d->info = QFontInfo(d->font);
    Q_EMIT font_changed(d->font);
    Q_EMIT font_edited(d->font);
}

void FontStyleWidget::family_clicked(const QModelIndex& index)
{
    // Column 1 acts as the favourite switch; clicks elsewhere only select.
    if ( index.column() == 1 )
        d->model.toggle_favourite(index.siblingAtColumn(0).data(Qt::DisplayRole).toString());
}

void FontStyleWidget::style_selected(const QModelIndex& index)
{
    d->font.setStyleName(index.data(Qt::DisplayRole).toString());
    d->info = QFontInfo(d->font);
    Q_EMIT font_changed(d->font);
    Q_EMIT font_edited(d->font);
}

void FontStyleWidget::filter_flags_changed()
{
    // Both check boxes share this slot, so their state is read here instead of being passed in.
    // Scalable fonts are requested in every case.
    FontModel::FontFilters filters = FontModel::ScalableFonts;
    if ( d->check_monospace->isChecked() )
        filters |= FontModel::MonospacedFonts;
    else if ( d->check_proportional->isChecked() )
        filters |= FontModel::ProportionalFonts;
    d->model.set_font_filters(filters);
    // Looks the family up again after the filter change instead of relying on its earlier row
    // number.
    d->select_current_family();
}

void FontStyleWidget::system_changed(int)
{
    d->model.set_writing_system(QFontDatabase::WritingSystem(d->combo_system->currentData().toInt()));
    d->select_current_family();
}

void FontStyleWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->retranslate();
}

} // namespace orvanth::gui::font
