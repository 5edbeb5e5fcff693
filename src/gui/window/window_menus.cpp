// Menu entries made at run time: the new-modifier entries of the layer menu, the
// new-from-template submenu and saving the document as a template.

#include <QInputDialog>
#include <QMenu>

#include "gui/settings/document_templates.hpp"
#include "gui/window/orvanth_window_p.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/modifiers/inflate_deflate.hpp"
#include "model/shapes/modifiers/offset_path.hpp"
#include "model/shapes/modifiers/repeater.hpp"
#include "model/shapes/modifiers/round_corners.hpp"
#include "model/shapes/modifiers/trim.hpp"
#include "model/shapes/modifiers/zig_zag.hpp"

namespace orvanth::gui {

template<class T>
void OrvanthWindow::Private::add_modifier_menu_action(QMenu* menu)
{
    QAction* action = menu->addAction(T::static_tree_icon(), T::static_type_name_human());
    // The action is the context: the entry and its handler go together.
    QObject::connect(action, &QAction::triggered, action, [this] {
        if ( current_document )
            parent->layer_new_impl(std::make_unique<T>(current_document.get()));
    });
    // Also the key its shortcut is stored under.
    action->setObjectName(QStringLiteral("action_new_") +
                          model::detail::naked_type_name(&T::staticMetaObject).toLower());
}

void OrvanthWindow::Private::init_modifier_actions()
{
    add_modifier_menu_action<model::Repeater>(menu_new_layer);
    add_modifier_menu_action<model::Trim>(menu_new_layer);
    add_modifier_menu_action<model::InflateDeflate>(menu_new_layer);
    add_modifier_menu_action<model::RoundCorners>(menu_new_layer);
    add_modifier_menu_action<model::OffsetPath>(menu_new_layer);
    add_modifier_menu_action<model::ZigZag>(menu_new_layer);
}

void OrvanthWindow::Private::init_template_menu()
{
    menu_new_from_template->clear();
    auto& registry = settings::DocumentTemplates::instance();
    for ( const auto& templ : registry.templates() )
        menu_new_from_template->addAction(registry.create_action(templ, menu_new_from_template));
}

void OrvanthWindow::Private::init_template_actions()
{
    init_template_menu();
    auto& registry = settings::DocumentTemplates::instance();
    QObject::connect(&registry, &settings::DocumentTemplates::loaded, parent, [this] { init_template_menu(); });
    QObject::connect(&registry, &settings::DocumentTemplates::create_from, parent,
                     [this](const settings::DocumentTemplate& templ) { new_from_template(templ); });
    QObject::connect(action_save_as_template, &QAction::triggered, parent, [this] { save_as_template(); });
}

void OrvanthWindow::Private::new_from_template(const settings::DocumentTemplate& templ)
{
    bool ok = false;
    std::unique_ptr<model::Document> document = templ.create(&ok);
    const model::Document* created = document.get();
    // Installing closes the open document first, which the user may refuse.
    setup_document_ptr(std::move(document));
    if ( current_document.get() != created )
        return;
    if ( !ok )
        show_warning(gui::OrvanthWindow::tr("New from Template"), gui::OrvanthWindow::tr("Could not load template"),
                     app::log::Warning);
}

void OrvanthWindow::Private::save_as_template()
{
    if ( !current_document || current_document->assets()->compositions->values.size() == 0 )
        return;
    // The template is listed under its first composition's name, so that is the name asked for.
    model::Composition* comp = current_document->assets()->compositions->values[0];
    const QString old_name = comp->name.get();
    const QString title = gui::OrvanthWindow::tr("Save as Template");
    bool ok = false;
    QString name = QInputDialog::getText(parent, title, gui::OrvanthWindow::tr("Name"), QLineEdit::Normal, old_name, &ok);
    if ( !ok )
        return;

    // Named for the file only: the document itself keeps its name and its undo history.
    comp->name.set(name);
    if ( !settings::DocumentTemplates::instance().save_as_template(current_document.get()) )
        show_warning(title, gui::OrvanthWindow::tr("Could not save template"), app::log::Warning);
    comp->name.set(old_name);
}

} // namespace orvanth::gui
