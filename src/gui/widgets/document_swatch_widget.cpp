/*
 * Mirrors the document's named colours into a swatch palette and back, and runs the swatch's menu,
 * import and export actions. Palette edits arrive in the swatch_palette slots and become document
 * commands; changes of the document's list arrive in the swatch_doc slots and are copied to the
 * palette. Both directions share the updating_swatch flag, raised by whichever slot acts first so
 * that the echo from the other side is dropped. Cells and list entries are matched by position
 * alone, so both must keep the same order.
 */
#include "gui/widgets/document_swatch_widget.hpp"

#include <map>

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include "huebench/color_dialog.hpp"
#include "huebench/color_palette_model.hpp"
#include "huebench/swatch.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/assets/named_color.hpp"
#include "model/assets/named_color_list.hpp"
#include "model/command/base.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/document.hpp"
#include "model/shapes/styler.hpp"
#include "model/visitor.hpp"

namespace orvanth::gui {

namespace {

/// Colours that look the same in the document share a key.
QString color_key(const QColor& color)
{
    // HexArgb keeps the alpha in the key: opaque red gives #ffff0000 and red with alpha 128 gives
    // #80ff0000, so the two are not merged.
    return color.name(QColor::HexArgb);
}

/// Fills and strokes that paint their own, unanimated colour and may be relinked.
model::Styler* linkable_styler(model::DocumentNode* node)
{
    // The cast gives null for other node types, so the visitors can pass every node they meet
    // without checking it first.
    auto styler = qobject_cast<model::Styler*>(node);
    if ( !styler || styler->use.get() || styler->color.animated() || styler->docnode_locked_recursive() )
        return nullptr;
    return styler;
}

/**
 * Removes a named colour as one step, its users first keeping its look: a save would
 * otherwise write links to a colour that is no longer in the document.
 */
void remove_named_color(model::NamedColor* color)
{
    model::Document* document = color->document();
    command::UndoMacroGuard macro(QObject::tr("Remove %1").arg(color->object_name()), document);
    // Held by value, because clearing a link in the loop can take that user out of the colour's
    // own collection.
    const auto users = color->users();
    for ( model::ReferencePropertyBase* user : users )
    {
        // The colour is copied before the link is cut, so the styler passes from the linked look
        // to an equal one of its own. Users that are not stylers are just unlinked.
        if ( auto styler = qobject_cast<model::Styler*>(user->object()) )
            styler->color.set_undoable(color->color.get(), true);
        user->set_undoable(QVariant::fromValue<model::DocumentNode*>(nullptr), true);
    }
    document->push_command(new command::RemoveObject<model::NamedColor>(color, &document->assets()->colors->values));
}

// Links each linkable styler to a named colour with the same key, adding that colour when the list
// has none. With an empty list and two unlinked red fills, the first adds red to the list and the
// map, and the second finds it there. The macro is a member, so the undo step stays open until the
// visitor is destroyed after the walk.
class FetchColorVisitor : public model::Visitor
{
protected:
    // Has to run before the nodes are visited: it sets assets, which the node overload
    // dereferences for a colour not yet in the map.
    void on_visit(model::Document* document, model::Composition*) override
    {
        macro = std::make_unique<command::UndoMacroGuard>(DocumentSwatchWidget::tr("Gather Document Swatch"),
                                                          document);
        assets = document->assets();
        for ( const auto& named : assets->colors->values )
        {
            // An animated colour has no single value to match, so it gets no key. Of two named
            // colours with equal keys, the later one in the list replaces the earlier.
            if ( !named->color.animated() )
                color_map[color_key(named->color.get())] = named.get();
        }
    }

    void on_visit(model::DocumentNode* node) override
    {
        model::Styler* styler = linkable_styler(node);
        if ( !styler )
            return;
        const QString key = color_key(styler->color.get());
        auto found = color_map.find(key);
        model::NamedColor* named = found != color_map.end() ? found->second : nullptr;
        if ( !named )
        {
            named = assets->add_color(styler->color.get());
            color_map[key] = named;
        }
        styler->use.set_undoable(QVariant::fromValue(named), true);
    }

private:
    std::unique_ptr<command::UndoMacroGuard> macro;
    std::map<QString, model::NamedColor*> color_map;
    model::Assets* assets = nullptr;
};

// Links stylers only to the colours handed in and leaves those without a match alone. The map
// holds plain pointers, so the named colours must outlive the walk.
class ApplyColorVisitor : public model::Visitor
{
public:
    template<class Range>
    explicit ApplyColorVisitor(const Range& colors)
    {
        // The elements may be smart pointers, as in the document's list, or raw ones, as in a
        // vector built for one colour; &*named gives a plain pointer for both.
        for ( const auto& named : colors )
        {
            if ( !named->color.animated() )
                color_map[color_key(named->color.get())] = &*named;
        }
    }

protected:
    void on_visit(model::Document* document, model::Composition*) override
    {
        // The macro starts here and not in the constructor, because the document is first known
        // here.
        macro = std::make_unique<command::UndoMacroGuard>(DocumentSwatchWidget::tr("Link Shapes to Swatch"),
                                                          document);
    }

    void on_visit(model::DocumentNode* node) override
    {
        model::Styler* styler = linkable_styler(node);
        if ( !styler )
            return;
        auto found = color_map.find(color_key(styler->color.get()));
        if ( found != color_map.end() )
            styler->use.set_undoable(QVariant::fromValue(found->second), true);
    }

private:
    std::unique_ptr<command::UndoMacroGuard> macro;
    std::map<QString, model::NamedColor*> color_map;
};

/// Sets a flag for one scope, leaving it as it was before.
class FlagGuard
{
public:
    // The old value is restored instead of a plain false, so an inner guard cannot lower the flag
    // while an outer one still needs it.
    explicit FlagGuard(bool& flag) : flag(flag), before(flag) { flag = true; }
    ~FlagGuard() { flag = before; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag;
    bool before;
};

} // namespace

class DocumentSwatchWidget::Private
{
public:
    void setup_ui(DocumentSwatchWidget* form)
    {
        form->resize(312, 276);
        action_generate = new QAction(form);
        action_generate->setObjectName("action_generate");
        action_generate->setIcon(QIcon::fromTheme("document-export"));
        action_save = new QAction(form);
        action_save->setObjectName("action_save");
        action_save->setIcon(QIcon::fromTheme("document-save"));
        action_open = new QAction(form);
        action_open->setObjectName("action_open");
        action_open->setIcon(QIcon::fromTheme("document-open"));

        verticalLayout = new QVBoxLayout(form);
        verticalLayout->setObjectName("verticalLayout");
        swatch = new huebench::Swatch(form);
        swatch->setObjectName("swatch");
        swatch->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
        swatch->setColorSize(QSize(32, 32));
        swatch->setShowClearColor(true);
        verticalLayout->addWidget(swatch);

        horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setObjectName("horizontalLayout_2");
        // tool_button() appends to horizontalLayout_2, so the order of calls is the visible order:
        // menu button, stretching spacer, add, remove. The layout must exist before the first
        // call.
        button_extra = tool_button(form, "button_extra", "open-menu-symbolic");
        horizontalLayout_2->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        toolButton = tool_button(form, "toolButton", "list-add");
        toolButton_2 = tool_button(form, "toolButton_2", "list-remove");
        verticalLayout->addLayout(horizontalLayout_2);
        retranslate_ui();

        QObject::connect(toolButton_2, &QToolButton::clicked, swatch, &huebench::Swatch::removeSelected);
        QObject::connect(toolButton, &QToolButton::clicked, form, &DocumentSwatchWidget::swatch_add);
        QObject::connect(swatch, &huebench::Swatch::clicked, form, &DocumentSwatchWidget::swatch_link);
        QObject::connect(swatch, &huebench::Swatch::rightClicked, form, &DocumentSwatchWidget::swatch_menu);
    }

    QToolButton* tool_button(QWidget* form, const char* name, const char* icon)
    {
        auto button = new QToolButton(form);
        button->setObjectName(name);
        button->setIcon(QIcon::fromTheme(icon));
        horizontalLayout_2->addWidget(button);
        return button;
    }

    // Runs at the end of setup_ui(), once the actions and buttons it uses exist, and again on a
    // language change. Texts set elsewhere would keep the old language.
    void retranslate_ui()
    {
        action_generate->setText(tr("Generate"));
        action_generate->setToolTip(tr("Generate Swatch from the open Document"));
        action_save->setText(tr("Save Palette"));
        action_open->setText(tr("From Palette..."));
        button_extra->setToolTip(tr("Swatch"));
        button_extra->setText(tr("Swatch"));
        toolButton->setToolTip(tr("Add color"));
        toolButton->setText(tr("Add"));
        toolButton_2->setText(tr("Remove"));
    }

    static QString tr(const char* text) { return DocumentSwatchWidget::tr(text); }

    huebench::ColorPalette& palette() { return swatch->palette(); }
    model::NamedColorList* colors() const { return document ? document->assets()->colors.get() : nullptr; }
    model::NamedColor* color_at(int index) const
    {
        // Indexes out of range give null. With three colours, 0 to 2 return an entry, while -1 and
        // 3 return null; open() relies on the -1 of an empty list to end its removal loop.
        model::NamedColorList* list = colors();
        return list && index >= 0 && index < list->values.size() ? list->values[index] : nullptr;
    }

    // Previews each colour from the dialog directly on the named colour, outside the undo history,
    // then puts the original back and records one command if the dialog was accepted. Going from
    // red through orange to blue thus leaves a single step from red to blue, and cancelling leaves
    // red with no step.
    void edit_color(model::NamedColor* color, QWidget* parent)
    {
        huebench::ColorDialog dialog(parent);
        const QColor before = color->color.get();
        dialog.setColor(before);
        // The dialog runs its own event loop, during which the colour can be deleted; the guard
        // then reads null in the preview and after exec().
        QPointer<model::NamedColor> guard(color);
        QObject::connect(&dialog, &huebench::ColorDialog::colorChanged, parent, [guard](const QColor& live) {
            if ( guard )
                guard->color.set(live);
        });
        const bool accepted = dialog.exec() == QDialog::Accepted;
        if ( !guard )
            return;
        // Must come before set_undoable(), so that the command starts from the original colour and
        // not from the last previewed one.
        guard->color.set(before);
        if ( accepted )
            guard->color.set_undoable(dialog.color(), true);
    }

    QAction* action_generate;
    QAction* action_save;
    QAction* action_open;
    QVBoxLayout* verticalLayout;
    huebench::Swatch* swatch;
    QHBoxLayout* horizontalLayout_2;
    QToolButton* button_extra;
    QToolButton* toolButton;
    QToolButton* toolButton_2;

    QPointer<model::Document> document;
    // True while one side is being copied to the other; the slots of both directions return at
    // once when they see it.
    bool updating_swatch = false;
    QPointer<huebench::ColorPaletteModel> palette_model;
    // The row that save() overwrites; when invalid, save() adds a new palette. Being persistent,
    // it follows its row when others are inserted or removed above it, and turns invalid when the
    // row itself goes.
    QPersistentModelIndex palette_index;
};

DocumentSwatchWidget::DocumentSwatchWidget(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>())
{
    // Comes first because palette() goes through the swatch, and the menu needs the actions, which
    // are created here.
    d->setup_ui(this);
    connect(&d->palette(), &huebench::ColorPalette::colorAdded, this, &DocumentSwatchWidget::swatch_palette_color_added);
    connect(&d->palette(), &huebench::ColorPalette::colorRemoved, this,
            &DocumentSwatchWidget::swatch_palette_color_removed);
    connect(&d->palette(), &huebench::ColorPalette::colorChanged, this,
            &DocumentSwatchWidget::swatch_palette_color_changed);
    auto menu = new QMenu(this);
    menu->addAction(d->action_generate);
    menu->addAction(d->action_open);
    menu->addAction(d->action_save);
    d->button_extra->setMenu(menu);
    connect(d->action_generate, &QAction::triggered, this, &DocumentSwatchWidget::generate);
    connect(d->action_open, &QAction::triggered, this, &DocumentSwatchWidget::open);
    connect(d->action_save, &QAction::triggered, this, &DocumentSwatchWidget::save);
}

DocumentSwatchWidget::~DocumentSwatchWidget() = default;

void DocumentSwatchWidget::set_document(model::Document* document)
{
    // colors() still refers to the old document here, so its list stops driving this widget before
    // the pointer is replaced.
    if ( auto list = d->colors() )
        disconnect(list, nullptr, this, nullptr);
    d->document = document;
    if ( !document )
        return;

    // Filling the row can fire the palette's signals; with the flag up they are ignored instead of
    // adding the same colours to the document again.
    FlagGuard guard(d->updating_swatch);
    d->palette().setColors({});
    for ( const auto& named : document->assets()->colors->values )
        d->palette().appendColor(named->color.get(), named->name.get());
    d->palette().setName(QString());
    model::NamedColorList* list = d->colors();
    connect(list, &model::NamedColorList::color_added, this, &DocumentSwatchWidget::swatch_doc_color_added);
    connect(list, &model::NamedColorList::color_removed, this, &DocumentSwatchWidget::swatch_doc_color_removed);
    connect(list, &model::NamedColorList::color_changed, this, &DocumentSwatchWidget::swatch_doc_color_changed);
    d->swatch->update();
}

void DocumentSwatchWidget::set_palette_model(huebench::ColorPaletteModel* model)
{
    d->palette_model = model;
}

huebench::ColorPaletteModel* DocumentSwatchWidget::palette_model() const
{
    return d->palette_model;
}

void DocumentSwatchWidget::add_new_color(const QColor& color)
{
    // The colorAdded slot creates the named colour before this call returns. With three cells, the
    // new one is cell 3 and count() - 1 is 3, its position in the document's list too. Without a
    // document only the cell is added.
    d->palette().appendColor(color, QString());
    if ( d->document )
        Q_EMIT current_color_def(d->color_at(d->palette().count() - 1));
}

model::NamedColor* DocumentSwatchWidget::current_color() const
{
    if ( !d->document || d->swatch->selected() == -1 )
        return nullptr;
    return d->color_at(d->swatch->selected());
}

void DocumentSwatchWidget::swatch_link(int index, Qt::KeyboardModifiers modifiers)
{
    if ( !d->document )
        return;
    // Index -1 stands for no named colour and sends a null style, just as the menu's unlink
    // entries do.
    model::BrushStyle* style = index == -1 ? nullptr : d->color_at(index);
    if ( modifiers & Qt::ShiftModifier )
        Q_EMIT secondary_color_def(style);
    else
        Q_EMIT current_color_def(style);
}

void DocumentSwatchWidget::swatch_add()
{
    Q_EMIT needs_new_color();
}

void DocumentSwatchWidget::swatch_palette_color_added(int index)
{
    if ( !d->document || d->updating_swatch )
        return;
    // Keeps the list's color_added signal, caused by the command below, from inserting a second
    // cell for the same colour.
    FlagGuard guard(d->updating_swatch);
    auto named = std::make_unique<model::NamedColor>(d->document);
    // Colour and name are set before the object joins the list, so the one AddObject command
    // covers them.
    named->color.set(d->palette().colorAt(index));
    named->name.set(d->palette().nameAt(index));
    // At the cell's own position: later cells keep naming the colours they show.
    auto list = d->colors();
    d->document->push_command(new command::AddObject<model::NamedColor>(&list->values, std::move(named), index));
}

void DocumentSwatchWidget::swatch_palette_color_removed(int index)
{
    if ( !d->document || d->updating_swatch )
        return;
    // The cell has already left the palette, but the list still holds the colour at this index, so
    // the lookup finds the right one. The flag keeps the list's own removal signal from erasing
    // the cell that moved into its place.
    FlagGuard guard(d->updating_swatch);
    if ( auto color = d->color_at(index) )
        remove_named_color(color);
}

void DocumentSwatchWidget::swatch_palette_color_changed(int index)
{
    if ( !d->document || d->updating_swatch )
        return;
    FlagGuard guard(d->updating_swatch);
    model::NamedColor* color = d->color_at(index);
    if ( !color )
        return;
    // Groups both properties into one undo step. The flag matters between them as well: an echo of
    // the name change would reset the cell to the old colour before colorAt() reads the new one.
    command::UndoMacroGuard macro(tr("Modify Palette Color"), d->document);
    color->name.set_undoable(d->palette().nameAt(index), true);
    color->color.set_undoable(d->palette().colorAt(index), true);
}

void DocumentSwatchWidget::swatch_doc_color_added(int index, model::NamedColor* color)
{
    if ( d->updating_swatch )
        return;
    // Reached by changes that did not start in the row, such as undo or a duplicate. The flag
    // keeps the inserted cell from coming back as another AddObject command.
    FlagGuard guard(d->updating_swatch);
    d->palette().insertColor(index, color->color.get(), color->name.get());
}

void DocumentSwatchWidget::swatch_doc_color_removed(int index)
{
    if ( d->updating_swatch )
        return;
    // Without the flag, erasing the cell would come back as a palette removal and take out the
    // colour that now has this index.
    FlagGuard guard(d->updating_swatch);
    d->palette().eraseColor(index);
}

void DocumentSwatchWidget::swatch_doc_color_changed(int index, model::NamedColor* color)
{
    if ( d->updating_swatch )
        return;
    // Keeps the cell update from being recorded as an undoable edit, which during the live preview
    // of edit_color() would mean a step for each colour tried.
    FlagGuard guard(d->updating_swatch);
    d->palette().setColorAt(index, color->color.get(), color->name.get());
}

void DocumentSwatchWidget::swatch_menu(int index)
{
    if ( !d->document )
        return;
    QMenu menu;
    if ( index == -1 )
    {
        menu.addSection(tr("Unlink Color"));
        menu.addAction(QIcon::fromTheme("format-fill-color"), tr("Unlink fill"), this,
                       [this] { Q_EMIT current_color_def(nullptr); });
        menu.addAction(QIcon::fromTheme("format-stroke-color"), tr("Unlink stroke"), this,
                       [this] { Q_EMIT secondary_color_def(nullptr); });
        menu.exec(QCursor::pos());
        return;
    }

    // The actions run later, inside exec(), and some open dialogs of their own, so the lambdas
    // hold a guarded pointer that turns null if the colour is deleted meanwhile.
    QPointer<model::NamedColor> color = d->color_at(index);
    if ( !color )
        return;
    menu.addSection(color->object_name());
    menu.addAction(QIcon::fromTheme("edit-rename"), tr("Rename..."), this, [this, color] {
        bool ok = false;
        // Starts from the colour's own name, so a small fix is not a full retyping.
        QString name = QInputDialog::getText(this, tr("Rename Swatch Color"), tr("Name"), QLineEdit::Normal,
                                             color->name.get(), &ok);
        if ( ok && color )
            color->name.set_undoable(name, true);
    });
    menu.addAction(QIcon::fromTheme("color-management"), tr("Edit Color..."), this, [this, color] {
        if ( color )
            d->edit_color(color, this);
    });
    menu.addSeparator();
    // Erases the cell and not the named colour, so that removal goes through
    // swatch_palette_color_removed(), which unlinks the users first.
    menu.addAction(QIcon::fromTheme("list-remove"), tr("Remove"), this, [this, index] { d->palette().eraseColor(index); });
    menu.addAction(QIcon::fromTheme("edit-duplicate"), tr("Duplicate"), this, [this, color, index] {
        if ( !color )
            return;
        // Goes straight to the document's list, and the new cell follows from color_added. A copy
        // of colour 2 gets index 3, right after its source, and later colours move up by one.
        color->push_command(new command::AddObject<model::NamedColor>(&d->colors()->values,
                                                                       color->clone_covariant(), index + 1));
    });
    menu.addSeparator();
    menu.addAction(QIcon::fromTheme("format-fill-color"), tr("Set as fill"), this,
                   [this, color] { Q_EMIT current_color_def(color); });
    menu.addAction(QIcon::fromTheme("format-stroke-color"), tr("Set as stroke"), this,
                   [this, color] { Q_EMIT secondary_color_def(color); });
    // ApplyColorVisitor skips animated colours, so for them this entry would link nothing.
    if ( !color->color.animated() )
    {
        menu.addAction(QIcon::fromTheme("insert-link"), tr("Link shapes with matching colors"), this, [this, color] {
            if ( !color || !d->document )
                return;
            ApplyColorVisitor visitor(std::vector<model::NamedColor*>{color});
            visitor.visit(d->document, nullptr);
        });
    }
    menu.exec(QCursor::pos());
}

void DocumentSwatchWidget::generate()
{
    if ( !d->document )
        return;
    FetchColorVisitor visitor;
    visitor.visit(d->document, nullptr);
}

void DocumentSwatchWidget::open()
{
    if ( !d->document || !d->palette_model )
        return;
    if ( d->palette_model->count() == 0 )
    {
        QMessageBox::information(this, tr("Load from Palette"), tr("No palettes are installed"), QMessageBox::Ok);
        return;
    }

    QDialog dialog(this);
    dialog.setWindowTitle(tr("Swatch from Palette"));
    auto layout = new QVBoxLayout(&dialog);
    auto combo = new QComboBox(&dialog);
    combo->setModel(d->palette_model);
    layout->addWidget(combo);
    auto overwrite = new QCheckBox(tr("Overwrite on save"), &dialog);
    layout->addWidget(overwrite);
    auto link = new QCheckBox(tr("Link shapes with matching colors"), &dialog);
    layout->addWidget(link);
    auto remove = new QCheckBox(tr("Remove existing colors"), &dialog);
    remove->setChecked(true);
    layout->addWidget(remove);
    auto buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    if ( dialog.exec() != QDialog::Accepted || !d->document )
        return;
    const int chosen = combo->currentIndex();
    if ( chosen < 0 || chosen >= d->palette_model->count() )
        return;

    // Remembers the chosen row for save() only when overwriting was asked for. Clearing it
    // otherwise makes the next save add a palette, even if an earlier import had set a row.
    d->palette_index = overwrite->isChecked() ? QPersistentModelIndex(d->palette_model->index(chosen, 0))
                                              : QPersistentModelIndex();
    // The order matters: existing colours go before the new ones arrive, or the loop would remove
    // the imports too, and linking comes last so that it sees them. The loop takes the last entry
    // each time and ends only because every removal shortens the list.
    command::UndoMacroGuard macro(tr("Load Palette"), d->document);
    if ( remove->isChecked() )
    {
        // Colours still in use are unlinked with their look kept, in the same step.
        while ( model::NamedColor* last = d->color_at(d->colors()->values.size() - 1) )
            remove_named_color(last);
    }
    for ( const auto& entry : d->palette_model->palette(chosen).colors() )
        d->document->assets()->add_color(entry.color, entry.name);
    if ( link->isChecked() )
    {
        ApplyColorVisitor visitor(d->document->assets()->colors->values);
        visitor.visit(d->document, nullptr);
    }
}

void DocumentSwatchWidget::save()
{
    if ( !d->document || !d->palette_model )
        return;
    // The name is asked for once and then stays with the palette until set_document() clears it.
    if ( d->palette().name().isEmpty() )
    {
        // The first composition with a name supplies the proposal: for an unnamed one followed by
        // "Intro", the dialog starts with "Intro". If none has a name, the translated "Palette"
        // stays.
        QString proposed = tr("Palette");
        for ( const auto& composition : d->document->assets()->compositions->values )
        {
            if ( !composition->name.get().isEmpty() )
            {
                proposed = composition->name.get();
                break;
            }
        }
        QString name = QInputDialog::getText(this, tr("Save Palette"), tr("Name"), QLineEdit::Normal, proposed);
        // Cancelling also gives an empty string, so this one test covers both cases before
        // anything is stored.
        if ( name.isEmpty() )
            return;
        d->palette().setName(name);
    }

    bool saved = false;
    if ( d->palette_index.isValid() )
    {
        saved = d->palette_model->updatePalette(d->palette_index.row(), d->palette(), true);
    }
    else
    {
        saved = d->palette_model->addPalette(d->palette(), true);
        d->palette_index = d->palette_model->index(d->palette_model->count() - 1, 0);
    }
    if ( !saved )
        QMessageBox::warning(this, tr("Save Palette"), tr("The palette could not be written to %1")
                                                          .arg(d->palette_model->savePath()));
}

void DocumentSwatchWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->retranslate_ui();
}

} // namespace orvanth::gui
