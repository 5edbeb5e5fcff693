/*
 * Edits a working copy, d->palette, shown in a table and a preview. Changing the entry of
 * combo_saved runs select_palette(), which loads the copy from the settings. update_color()
 * carries a changed cell into the copy, the preview and the stored palettes, where an edit to a
 * built-in entry lands in a new custom one. Adding, editing and removing change settings->palettes
 * at once, while the selected palette and the style are set only by apply_palette().
 */
#include "app/widgets/widget_palette_editor.hpp"

#include <QApplication>
#include <QEvent>
#include <QInputDialog>
#include <QStyle>
#include <QStyleFactory>

#include "app/settings/palette_settings.hpp"
#include "huebench/color_delegate.hpp"
#include "ui_widget_palette_editor.h"

using app::settings::PaletteSettings;

namespace {

constexpr int active_column = 0;
constexpr int disabled_column = 1;
// Each colour cell carries its role and group under these two keys, so update_color() need not
// work them out from row and column.
constexpr int role_data = Qt::UserRole;
constexpr int group_data = Qt::UserRole + 1;
// The entry that stands for default_palette, told apart by its position and not by its name.
constexpr int default_entry = 0;

} // namespace

class WidgetPaletteEditor::Private
{
public:
    PaletteSettings* settings = nullptr;
    Ui_WidgetPaletteEditor ui;
    huebench::ColorDelegate color_delegate;
    QPalette palette;
    // Owned here, since setStyle() takes no ownership; null until another style is picked in the
    // combo box.
    QStyle* preview_style = nullptr;

    /// Built-in entries (and the start-up palette) are never edited in place.
    bool current_is_built_in() const
    {
        // The flag is the item's user data, set in the constructor. Entries made by add_palette()
        // carry none, so toBool() gives false and they can be edited.
        return ui.combo_saved->currentData(Qt::UserRole).toBool();
    }

    QTableWidgetItem* color_item(QPalette::ColorGroup group, QPalette::ColorRole role) const
    {
        auto item = new QTableWidgetItem;
        item->setData(Qt::DisplayRole, palette.color(group, role));
        item->setData(role_data, int(role));
        item->setData(group_data, int(group));
        return item;
    }

    void refill_table()
    {
        // Filling the cells would emit the table's change signals, as if the user had edited them.
        QSignalBlocker block(ui.palette_view);
        const auto& roles = PaletteSettings::roles();
        // This deletes the old items, so no item pointer may be kept across a refill.
        ui.palette_view->clearContents();
        ui.palette_view->setRowCount(int(roles.size()));
        for ( int row = 0; row < int(roles.size()); row++ )
        {
            const auto& [name, role] = roles[row];
            ui.palette_view->setVerticalHeaderItem(row, new QTableWidgetItem(name));
            ui.palette_view->setItem(row, active_column, color_item(QPalette::Active, role));
            ui.palette_view->setItem(row, disabled_column, color_item(QPalette::Disabled, role));
        }
    }

    // Stores the working copy under a free name and makes it current. With "Custom" and "Custom 1"
    // taken, the loop tries both and ends at "Custom 2".
    void add_palette(QString name)
    {
        if ( name.isEmpty() )
            name = WidgetPaletteEditor::tr("Custom");

        QString candidate = name;
        for ( int counter = 1; settings->palettes.count(candidate); counter++ )
            candidate = WidgetPaletteEditor::tr("%1 %2").arg(name).arg(counter);

        // Has to be stored before its entry becomes current: the index change runs
        // select_palette(), which reads the palette back by name and would otherwise fall back to
        // the default.
        settings->palettes[candidate] = PaletteSettings::Palette(palette, false);
        ui.combo_saved->addItem(candidate);
        ui.combo_saved->setCurrentIndex(ui.combo_saved->count() - 1);
    }

    // A widget's style does not pass to its children, so each one is set by hand. The old style is
    // deleted last, once no preview widget points at it. An unknown name creates a null style,
    // which means the application's own.
    void preview_with_style(const QString& name)
    {
        QStyle* old_style = preview_style;
        preview_style = QStyleFactory::create(name);
        ui.preview_widget->setStyle(preview_style);
        const auto children = ui.preview_widget->findChildren<QWidget*>();
        for ( QWidget* child : children )
            child->setStyle(preview_style);
        delete old_style;
    }
};

WidgetPaletteEditor::WidgetPaletteEditor(PaletteSettings* settings, QWidget* parent)
    : QWidget(parent), d(std::make_unique<Private>())
{
    d->settings = settings;
    d->ui.setupUi(this);

    d->palette = settings->default_palette;
    d->ui.palette_view->setItemDelegateForColumn(active_column, &d->color_delegate);
    d->ui.palette_view->setItemDelegateForColumn(disabled_column, &d->color_delegate);
    d->ui.palette_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    d->refill_table();

    // Marked as built-in, so that editing it makes a copy and it cannot be removed. The stored
    // palettes follow from index 1.
    d->ui.combo_saved->setItemData(default_entry, true, Qt::UserRole);
    for ( const auto& [name, palette] : settings->palettes )
        d->ui.combo_saved->addItem(name, palette.built_in);

    connect(d->ui.combo_saved, qOverload<int>(&QComboBox::currentIndexChanged), this, [this]{
        select_palette(d->ui.combo_saved->currentText());
    });
    // Done after the connection above, so that restoring the selection also loads its palette. An
    // unknown or empty name leaves the current entry alone.
    if ( settings->palettes.count(settings->selected) )
        d->ui.combo_saved->setCurrentText(settings->selected);

    d->ui.combo_style->addItems(QStyleFactory::keys());
    if ( !settings->style.isEmpty() )
    {
        d->ui.combo_style->setCurrentText(settings->style);
    }
    else
    {
        // Show the style in use, so Apply on a palette alone does not switch the style to the first listed.
        int in_use = d->ui.combo_style->findText(QApplication::style()->name(), Qt::MatchFixedString);
        // The search ignores case, so "fusion" finds "Fusion".
        if ( in_use != -1 )
            d->ui.combo_style->setCurrentIndex(in_use);
    }
    // Connected after the initial choice, so opening the page creates no preview style.
    connect(d->ui.combo_style, &QComboBox::currentTextChanged, this, [this](const QString& name){
        d->preview_with_style(name);
    });
}

WidgetPaletteEditor::~WidgetPaletteEditor()
{
    // The preview widgets still point at the style; hand them back the application's first.
    if ( d->preview_style )
    {
        d->ui.preview_widget->setStyle(nullptr);
        const auto children = d->ui.preview_widget->findChildren<QWidget*>();
        for ( QWidget* child : children )
            child->setStyle(nullptr);
        delete d->preview_style;
    }
    // The table must drop the delegate before it goes with d.
    d->ui.palette_view->setItemDelegateForColumn(active_column, nullptr);
    d->ui.palette_view->setItemDelegateForColumn(disabled_column, nullptr);
}

void WidgetPaletteEditor::update_color(int row, int column)
{
    QTableWidgetItem* item = d->ui.palette_view->item(row, column);
    if ( !item )
        return;

    // Everything is read from the item now, because add_palette() below refills the table and
    // deletes it.
    auto group = QPalette::ColorGroup(item->data(group_data).toInt());
    auto role = QPalette::ColorRole(item->data(role_data).toInt());
    QColor color = item->data(Qt::DisplayRole).value<QColor>();

    d->palette.setBrush(group, role, QBrush(color));
    // There is no column for inactive windows: they follow the active colours.
    if ( group == QPalette::Active )
        d->palette.setBrush(QPalette::Inactive, role, QBrush(color));
    d->ui.preview_widget->setPalette(d->palette);

    // The edited copy gets a new name, and the built-in palette keeps its colours.
    if ( d->current_is_built_in() )
        d->add_palette(QString());
    else
        d->settings->palettes[d->ui.combo_saved->currentText()] = PaletteSettings::Palette(d->palette, false);
}

void WidgetPaletteEditor::select_palette(const QString& name)
{
    auto found = d->settings->palettes.find(name);
    // The index is checked as well as the name, so a stored palette named like the default entry
    // is not loaded in its place.
    if ( d->ui.combo_saved->currentIndex() != default_entry && found != d->settings->palettes.end() )
        d->palette = found->second;
    else
        d->palette = d->settings->default_palette;

    d->refill_table();
    d->ui.preview_widget->setPalette(d->palette);
}

void WidgetPaletteEditor::add_palette()
{
    QString proposed = d->ui.combo_saved->currentText();
    if ( d->ui.combo_saved->currentIndex() == default_entry || proposed.isEmpty() )
        proposed = tr("Custom");

    // Cancelling changes nothing; an accepted empty name becomes "Custom" in
    // Private::add_palette().
    bool ok = false;
    QString name = QInputDialog::getText(this, tr("Add Theme"), tr("Name"), QLineEdit::Normal, proposed, &ok);
    if ( ok )
        d->add_palette(name);
}

void WidgetPaletteEditor::apply_palette()
{
    if ( d->ui.combo_saved->currentIndex() != default_entry )
    {
        const QString name = d->ui.combo_saved->currentText();
        auto found = d->settings->palettes.find(name);
        // Read before the entry is overwritten, so that a built-in palette stays marked as one.
        bool built_in = found != d->settings->palettes.end() && found->second.built_in;
        d->settings->palettes[name] = PaletteSettings::Palette(d->palette, built_in);
        d->settings->set_selected(name);
    }
    else
    {
        // The empty name stands for the default entry: the constructor finds no palette under it
        // and leaves that entry current.
        d->settings->set_selected(QString());
    }
    d->settings->set_style(d->ui.combo_style->currentText());
}

void WidgetPaletteEditor::remove_palette()
{
    if ( d->current_is_built_in() )
        return;

    // Index and text are taken while the entry is still current; after removeItem() the text would
    // name another palette, and that one would be erased.
    int index = d->ui.combo_saved->currentIndex();
    d->settings->palettes.erase(d->ui.combo_saved->currentText());
    // Removing the current entry makes another current, which selects it.
    d->ui.combo_saved->removeItem(index);
}

void WidgetPaletteEditor::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->ui.retranslateUi(this);
}
