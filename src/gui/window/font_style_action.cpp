// Choosing the font of text shapes with the font style dialog, until the text
// tool's options offer it: fonts from the web or custom tabs are embedded in the
// document, so the texts keep them when the file is opened elsewhere.

#include <QMenu>

#include "gui/font/font_style_dialog.hpp"
#include "gui/window/orvanth_window_p.hpp"
#include "model/assets/assets.hpp"
#include "model/command/base.hpp"
#include "model/shapes/font.hpp"
#include "model/shapes/text_shape.hpp"

namespace orvanth::gui {

namespace {

void collect_texts(model::DocumentNode* node, std::vector<model::TextShape*>& texts)
{
    if ( auto text = qobject_cast<model::TextShape*>(node) )
    {
        if ( std::find(texts.begin(), texts.end(), text) == texts.end() )
            texts.push_back(text);
        return;
    }
    for ( int i = 0, count = node->docnode_child_count(); i < count; i++ )
        collect_texts(node->docnode_child(i), texts);
}

} // namespace

void OrvanthWindow::Private::init_font_style_action()
{
    // Owned by its menu: the window's own children are the actions of its form.
    auto action = new QAction(QIcon::fromTheme(QStringLiteral("dialog-text-and-font")),
                              gui::OrvanthWindow::tr("&Font Style..."), menu_edit);
    action->setObjectName(QStringLiteral("action_font_style"));
    menu_edit->insertAction(action_preferences, action);
    menu_edit->insertSeparator(action_preferences);
    QObject::connect(action, &QAction::triggered, parent, [this] { edit_font_style(); });
}

void OrvanthWindow::Private::edit_font_style()
{
    if ( !current_document )
        return;
    std::vector<model::TextShape*> texts;
    for ( model::VisualNode* node : cleaned_selection() )
        collect_texts(node, texts);
    // Nothing chosen: every text of the composition on show.
    if ( texts.empty() && current_composition() )
        collect_texts(current_composition(), texts);

    font::FontStyleDialog dialog(parent);
    if ( !texts.empty() )
    {
        dialog.set_font(texts[0]->font->query());
        dialog.set_preview_text(texts[0]->text.get());
    }
    if ( dialog.exec() != QDialog::Accepted || texts.empty() )
        return;

    const QFont font = dialog.selected_font();
    // Embedded before the dialog (and the handle it holds) goes, so the font stays installed.
    const model::CustomFont custom = dialog.custom_font();
    model::Document* document = current_document.get();
    command::UndoMacroGuard guard(gui::OrvanthWindow::tr("Font Style"), document);
    if ( custom.is_valid() )
        document->assets()->add_font(custom);
    for ( model::TextShape* text : texts )
        text->font->from_qfont(font);
}

} // namespace orvanth::gui
