#pragma once

#include <memory>
#include <vector>

#include <QColor>
#include <QPen>
#include <QStringList>
#include <QUndoGroup>

class QMenu;

namespace orvanth::io::mime {
class MimeSerializer;
} // namespace orvanth::io::mime

namespace orvanth::model {
class BrushStyle;
class Composition;
class Document;
class DocumentNode;
class Object;
class PreCompLayer;
class ShapeElement;
class VisualNode;
template<class T>
class ObjectListProperty;
using ShapeListProperty = ObjectListProperty<ShapeElement>;
} // namespace orvanth::model

namespace orvanth::gui {

namespace item_models {
class DocumentNodeModel;
} // namespace item_models

namespace tools {
class Tool;
} // namespace tools

/// What tools, panels, menus and scripts need of the editing window: the document,
/// the current node and composition, the colours, the selection and the undo group.
class SelectionManager
{
public:
    virtual ~SelectionManager();

    virtual model::Document* document() const = 0;
    virtual model::VisualNode* current_document_node() const = 0;
    virtual void set_current_document_node(model::VisualNode* node) = 0;
    virtual model::Composition* current_composition() const = 0;
    virtual void set_current_composition(model::Composition* composition) = 0;
    virtual QColor current_color() const = 0;
    virtual void set_current_color(const QColor& color) = 0;
    virtual QColor secondary_color() const = 0;
    virtual void set_secondary_color(const QColor& color) = 0;
    virtual QWidget* as_widget() = 0;
    virtual QPen current_pen_style() const = 0;
    virtual qreal current_zoom() const = 0;
    virtual model::BrushStyle* linked_brush_style(bool secondary) const = 0;
    virtual void switch_tool(tools::Tool* tool) = 0;
    virtual std::vector<model::VisualNode*> cleaned_selection() const = 0;
    virtual void set_selection(const std::vector<model::VisualNode*>& nodes) = 0;
    virtual void update_selection(const std::vector<model::VisualNode*>& selected,
                                  const std::vector<model::VisualNode*>& deselected) = 0;
    virtual item_models::DocumentNodeModel* model() const = 0;
    virtual std::vector<io::mime::MimeSerializer*> supported_mimes() const = 0;

    /// The current node when it is a shape, else null.
    model::ShapeElement* current_shape() const;
    /**
     * The shape list new shapes go into: that of the current node when it is a
     * composition or a layer, else that of the nearest group, layer or composition
     * above it; without one, the current composition's; null without a composition.
     */
    model::ObjectListProperty<model::ShapeElement>* current_shape_container() const;
    /// The menu of @p node's own actions for the canvas menu, owned by @p parent; null when
    /// the window has none to offer.
    virtual QMenu* node_menu(model::DocumentNode* node, QWidget* parent);

    /// Puts the cleaned selection on the clipboard; returns what was copied.
    std::vector<model::VisualNode*> copy() const;
    void cut();
    void paste();
    void paste_as_composition();
    void delete_selected();
    /// Removes the unlocked shapes of @p nodes in one undo step named @p undo_text.
    void delete_shapes_impl(const QString& undo_text, const std::vector<model::VisualNode*>& nodes);
    void paste_impl(bool as_composition);
    /// Merges @p source into the open document in one undo step; the caller keeps @p source.
    void paste_document(model::Document* source, const QString& undo_text, bool as_composition);
    /// Adds a layer showing @p comp above the current node, centred on the shown composition.
    model::PreCompLayer* layer_new_comp(model::Composition* comp);
    /// Adds @p element where new shapes go, in its own undo step, and makes it current.
    model::ShapeElement* layer_new_impl(std::unique_ptr<model::ShapeElement> element);

    QUndoGroup undo_group;

protected:
    /// paste_document, with what it adds on top of @p into when given, else where new shapes go.
    void merge_document(model::Document* source, const QString& undo_text, bool as_composition,
                        model::ShapeListProperty* into);

private:
    /// A layer showing @p comp at its size, centred on the shown composition; not yet inserted.
    std::unique_ptr<model::PreCompLayer> make_precomp_layer(model::Composition* comp) const;
};

} // namespace orvanth::gui
