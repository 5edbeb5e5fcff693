/*
 * Runs one text editor item on the canvas, either for a new text or laid over an existing shape. A
 * click goes to the open editor, opens the text under it, closes what is open, or starts a new
 * text, in that order of preference. Edits of an existing shape are written to it as they are
 * typed, while a new text becomes a shape only in commit(). Both ways end in clear(), which takes
 * the editor out of its scene; being in a scene is what the mouse handlers test to see whether a
 * text is open.
 */
#include "gui/tools/text_tool.hpp"

#include <climits>

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include "gui/graphics/document_scene.hpp"
#include "gui/widgets/text_tool_widget.hpp"
#include "gui/window/selection_manager.hpp"
#include "model/command/base.hpp"
#include "model/assets/assets.hpp"
#include "model/document.hpp"
#include "model/text/custom_font_database.hpp"
#include "model/shapes/font.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/text_shape.hpp"

namespace orvanth::gui::tools {

Autoreg<TextTool> TextTool::autoreg{INT_MIN + 3};

QString TextTool::id() const
{
    return QStringLiteral("text");
}

QIcon TextTool::icon() const
{
    return QIcon::fromTheme(QStringLiteral("draw-text"));
}

QString TextTool::name() const
{
    return QObject::tr("Draw Text");
}

QKeySequence TextTool::key_sequence() const
{
    return QKeySequence(QObject::tr("F8"), QKeySequence::PortableText);
}

int TextTool::group() const
{
    return 2;
}

QCursor TextTool::cursor()
{
    return Qt::IBeamCursor;
}

QGraphicsTextItem* TextTool::editor()
{
    if ( !editor_item )
    {
        // A lost editor (its scene cleared) took the open text with it.
        target_shape = nullptr;
        editing_shape = false;
        forward_to_editor = false;
        modified = false;
        editor_item = new QGraphicsTextItem();
        editor_item->setTextInteractionFlags(Qt::TextEditorInteraction);
        // Above every node item and editor handle.
        editor_item->setZValue(9001);
        // Fires for changes made by the tool itself as well as for typing, so apply_changes() has
        // to tell them apart.
        QObject::connect(editor_item->document(), &QTextDocument::contentsChanged, this, [this] { apply_changes(); });
        // Its text layout holds fonts, which must go before the application does.
        if ( QCoreApplication::instance() )
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                             &TextTool::delete_editor, Qt::UniqueConnection);
    }
    return editor_item;
}

void TextTool::delete_editor()
{
    // Takes the item out of its scene and resets the editing state first; after the delete the
    // guarded pointer is null, and editor() would build a new item.
    clear();
    delete editor_item.data();
}

TextTool::~TextTool()
{
    // Still in a scene, the editor belongs to it.
    if ( editor_item && !editor_item->scene() )
        delete editor_item.data();
}

model::TextShape* TextTool::target() const
{
    return target_shape;
}

TextToolWidget* TextTool::text_options()
{
    return qobject_cast<TextToolWidget*>(get_settings_widget());
}

QWidget* TextTool::on_create_widget()
{
    auto widget = new TextToolWidget();
    QObject::connect(widget, &ShapeToolWidget::checks_changed, this, [this] { update_format(); });
    QObject::connect(widget, &TextToolWidget::font_changed, this, [this](const QFont& f) { on_font_changed(f); });
    QObject::connect(widget, &TextToolWidget::custom_font_selected, this, [this](int index) {
        // Embedded in the document, so the text looks the same wherever it is opened.
        if ( window && window->document() )
            window->document()->assets()->add_font(model::CustomFontDatabase::instance().get_font(index));
    });
    // Takes over the panel's initial font, so that a text created before any font change already
    // uses what the panel shows.
    font = widget->font();
    return widget;
}

void TextTool::initialize(const Event&)
{
    editor();
    text_options();
}

// Shift from a text's baseline start to the top left corner of the editor item, which is what Qt
// positions. With no border or padding, a margin of 4 and an ascent of 12 it is (-4, -16). It
// depends on the font member, so that must be set before any placement.
QPointF TextTool::editor_offset() const
{
    QTextFrameFormat format = editor_item->document()->rootFrame()->frameFormat();
    double border = format.border() + format.padding();
    return QPointF(-border - format.leftMargin(), -border - format.topMargin() - QFontMetrics(font).ascent());
}

double TextTool::base_line_spacing() const
{
    QFontMetrics metrics(editor_item->font());
    return metrics.ascent() + metrics.descent();
}

void TextTool::set_text_format(const QBrush& brush, const QPen& pen, double line_spacing)
{
    QGraphicsTextItem* item = editor();
    item->document()->setUseDesignMetrics(true);
    QTextCursor cursor(item->document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    ShapeToolWidget* panel = widget();
    if ( panel && panel->create_stroke() )
        format.setTextOutline(pen);
    if ( panel && panel->create_fill() )
        format.setForeground(brush);
    cursor.setCharFormat(format);
    QTextBlockFormat block;
    // This height type adds a distance between lines instead of setting their full height, so only
    // the excess is passed: a wanted spacing of 30 with ascent plus descent of 24 adds 6, and a
    // new text adds 0.
    block.setLineHeight(line_spacing - base_line_spacing(), QTextBlockFormat::LineDistanceHeight);
    cursor.setBlockFormat(block);
    item->setTextCursor(cursor);
}

void TextTool::create(const MouseEvent& event)
{
    if ( !has_target(event) )
        return;
    // Drops any target before the editor is emptied and restyled below, so none of these changes
    // can be written to a shape.
    clear();
    QGraphicsTextItem* item = editor();
    item->setPlainText(QString());
    item->setFont(font);
    item->setDefaultTextColor(Qt::black);
    // Comes after setFont(), since base_line_spacing() measures the font of the item.
    set_text_format(QBrush(event.window->current_color()), event.window->current_pen_style(), base_line_spacing());
    // The same item serves all texts, and place_over_target() may have left the matrix of an
    // earlier shape on it.
    item->setTransform(QTransform());
    item->setPos(event.pos + editor_offset());
    event.scene->addItem(item);
    item->setFocus(Qt::OtherFocusReason);
    if ( auto panel = text_options() )
        panel->set_preview_text(QString());
}

void TextTool::place_over_target()
{
    QTransform matrix = target_shape->transform_matrix(target_shape->time());
    QPointF origin = target_shape->position.get() + editor_offset();
    editor_item->setPos(0, 0);
    // The offset goes into the transform, ahead of the shape's matrix, because it is measured in
    // the shape's own coordinates. Qt applies the left factor first, so a shape scaled by 2 also
    // doubles the offset; set through setPos() it would stay unscaled.
    editor_item->setTransform(QTransform::fromTranslate(origin.x(), origin.y()) * matrix);
}

void TextTool::select(graphics::DocumentScene* scene, model::TextShape* shape)
{
    clear();
    QGraphicsTextItem* item = editor();
    // The target is still null here, so a font change reported by the panel during this call
    // cannot be written back to the shape.
    if ( auto panel = text_options() )
        panel->set_font(shape->font->query());

    scene->addItem(item);
    target_shape = shape;
    editing_shape = true;
    item->setPlainText(shape->text.get());
    // Must precede place_over_target(), which reads the ascent of this member through
    // editor_offset().
    font = shape->font->query();
    item->setFont(font);
    item->setFocus(Qt::OtherFocusReason);

    // The shape stays visible below: the editor shows only an outline of its glyphs.
    QPen pen(QColor(128, 0, 0, 100), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setCosmetic(true);
    set_text_format(Qt::transparent, pen, shape->font->line_spacing());
    place_over_target();
    if ( auto panel = text_options() )
        panel->set_preview_text(shape->text.get());
    // Opening the editor is no edit of the shape.
    modified = false;
}

// Opens the shape, then puts the caret at the clicked character. Setting the position also ends
// the selection of the whole text that set_text_format() leaves behind; if the hit test returns
// -1, that selection stays.
void TextTool::select(const MouseEvent& event, model::TextShape* shape)
{
    select(event.scene, shape);
    QGraphicsTextItem* item = editor();
    QPointF local = item->mapFromScene(event.pos);
    int position = item->document()->documentLayout()->hitTest(local, Qt::FuzzyHit);
    if ( position >= 0 )
    {
        QTextCursor cursor = item->textCursor();
        cursor.setPosition(position);
        item->setTextCursor(cursor);
    }
}

// Ends the editing in one of three ways: a live target gets its final text, a new text that is not
// empty becomes a shape, and anything else is dropped. The last case covers a shape that vanished
// while open, where the target is null but editing_shape is still set.
void TextTool::commit(const Event& event)
{
    if ( !editor_item || !editor_item->scene() )
    {
        clear();
        return;
    }

    QString text = editor_item->toPlainText();
    if ( target_shape )
    {
        // The text was already written by apply_changes() with false as the second argument; this
        // closing write passes true. Without a modification nothing is written at all.
        if ( modified && in_document(target_shape) )
            target_shape->text.set_undoable(text, true);
    }
    else if ( !editing_shape && !text.isEmpty() && has_target(event) )
    {
        model::Document* doc = event.window->document();
        // Named after its text once added: a name set before would already count as
        // taken in the document, and the new shape would get "text 1".
        command::UndoMacroGuard macro(QObject::tr("Draw Text"), doc);
        auto shape = std::make_unique<model::TextShape>(doc);
        shape->text.set(text);
        // Takes off the offset that create() added, which turns the editor's corner back into the
        // start of the baseline.
        shape->position.set(editor_item->pos() - editor_offset());
        shape->font->family.set(font.family());
        shape->font->style.set(font.styleName());
        // A font sized in pixels reports a point size of -1, which the lower bound turns into 1.
        shape->font->size.set(float(qBound(1.0, font.pointSizeF(), TextToolWidget::max_font_size)));
        if ( auto added = create_shape(QObject::tr("Draw Text"), event, std::move(shape)) )
            added->name.set_undoable(doc->get_best_name(added, text));
    }
    clear();
}

void TextTool::clear()
{
    // Has to come before the editor is emptied below: with a target still set, apply_changes()
    // would write the empty text into the shape.
    target_shape = nullptr;
    editing_shape = false;
    forward_to_editor = false;
    modified = false;
    if ( !editor_item )
        return;
    // Removing the item hands its ownership from the scene back to the tool.
    if ( auto scene = editor_item->scene() )
        scene->removeItem(editor_item);
    editor_item->setPlainText(QString());
    modified = false;
}

// Copies the editor's text into the open shape after each change. Changes of format alone and text
// loaded from the shape itself end at the comparison, so they neither write to the document nor
// count as a modification.
void TextTool::apply_changes()
{
    // A shape that undo took out of the document is no longer edited here.
    if ( !target_shape || !in_document(target_shape) )
        return;
    QString text = editor_item->toPlainText();
    if ( text == target_shape->text.get() )
        return;
    target_shape->text.set_undoable(text, false);
    modified = true;
}

void TextTool::on_font_changed(const QFont& new_font)
{
    font = new_font;
    font.setPointSizeF(qBound(1.0, font.pointSizeF(), TextToolWidget::max_font_size));
    editor()->setFont(font);
    if ( target_shape && in_document(target_shape) )
    {
        target_shape->font->from_qfont(font);
        // A new font has another ascent, so the editor must move to keep its baseline on that of
        // the shape.
        place_over_target();
    }
}

void TextTool::update_format()
{
    // The panel's fill and stroke settings style only new texts; an editor over a shape keeps the
    // outline look given by select().
    if ( !window || target_shape )
        return;
    set_text_format(QBrush(window->current_color()), window->current_pen_style(), base_line_spacing());
}

void TextTool::mouse_press(const MouseEvent& event)
{
    forward_to_editor = false;
    if ( !editor_item || !editor_item->scene() )
        return;
    // A polygon rather than a rectangle, since the editor may be rotated or skewed along with its
    // shape.
    QPolygonF area = editor_item->mapToScene(editor_item->boundingRect());
    if ( area.containsPoint(event.pos, Qt::WindingFill) )
    {
        forward_to_editor = true;
        event.forward_to_scene();
    }
}

void TextTool::mouse_move(const MouseEvent& event)
{
    event.forward_to_scene();
}

// A release belongs to the editor if the press did, even when the pointer has left it meanwhile,
// as at the end of a text selection. Otherwise a text under the pointer is opened. On empty canvas
// an open text is only closed, so starting another there takes one more click.
void TextTool::mouse_release(const MouseEvent& event)
{
    if ( forward_to_editor )
    {
        event.forward_to_scene();
        forward_to_editor = false;
        return;
    }

    for ( auto item : under_mouse(event, true, graphics::DocumentNodeGraphicsItem::Shape).nodes )
    {
        if ( auto shape = qobject_cast<model::TextShape*>(item->node()) )
        {
            select(event, shape);
            return;
        }
    }

    if ( editor_item && editor_item->scene() )
        commit(event);
    else
        create(event);
}

void TextTool::mouse_double_click(const MouseEvent& event)
{
    if ( !editor_item || !editor_item->scene() )
    {
        mouse_release(event);
        return;
    }

    QPolygonF area = editor_item->mapToScene(editor_item->boundingRect());
    if ( area.containsPoint(event.pos, Qt::WindingFill) )
    {
        event.forward_to_scene();
        // Qt sends one more release after a double click. Without the flag it would go on to the
        // hit test and reopen or close the text.
        forward_to_editor = true;
    }
    else
    {
        commit(event);
    }
}

void TextTool::paint(const PaintEvent&) {}

void TextTool::key_press(const KeyEvent& event)
{
    // The scene hands key events to its focused item, the editor.
    std::unique_ptr<QKeyEvent> copy(event.event->clone());
    QCoreApplication::sendEvent(event.scene, copy.get());
    // The scene worked on a copy because the original is const; the caller still learns from the
    // original whether the key was used.
    const_cast<QKeyEvent*>(event.event)->setAccepted(copy->isAccepted());
}

void TextTool::key_release(const KeyEvent& event)
{
    if ( event.event->key() != Qt::Key_Escape )
    {
        std::unique_ptr<QKeyEvent> copy(event.event->clone());
        QCoreApplication::sendEvent(event.scene, copy.get());
        return;
    }

    // Escape keeps the text rather than discarding it. Committing before the switch leaves the
    // editor out of the scene, so a further commit() from disable_event() finds nothing to do.
    commit(event);
    event.view->viewport()->update();
    const_cast<QKeyEvent*>(event.event)->accept();
    if ( event.window )
        if ( auto select_tool = Registry::instance().tool(QStringLiteral("select")) )
            event.window->switch_tool(select_tool);
}

void TextTool::enable_event(const Event& event)
{
    // Kept beyond the call because the panel's signals reach the tool without an event;
    // disable_event() resets it.
    window = event.window;
    if ( auto panel = text_options() )
        panel->set_document(window ? window->document() : nullptr);
}

void TextTool::disable_event(const Event& event)
{
    commit(event);
    window = nullptr;
}

void TextTool::close_document_event(const Event& event)
{
    if ( auto panel = text_options() )
        panel->set_document(event.window ? event.window->document() : nullptr);
    // The open text is dropped, not committed, as its document is going away.
    clear();
}

namespace {

// Depth-first search in child order, so the first text of a nested group wins over a later
// sibling. A null node gives null, as qobject_cast accepts it.
model::TextShape* first_text(model::VisualNode* node)
{
    if ( auto text = qobject_cast<model::TextShape*>(node) )
        return text;
    if ( auto group = qobject_cast<model::Group*>(node) )
        for ( const auto& child : group->shapes )
            if ( auto text = first_text(child.get()) )
                return text;
    return nullptr;
}

} // namespace

void TextTool::on_selected(graphics::DocumentScene* scene, model::VisualNode* node)
{
    if ( auto text = first_text(node) )
        select(scene, text);
}

} // namespace orvanth::gui::tools
