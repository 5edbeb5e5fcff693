#pragma once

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
class ShapeElement;
class VisualNode;
template<class T> class ObjectListProperty;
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

    // Clipboard and deletion arrive with the selection and clipboard work; until then
    // the window's actions reach these and they leave the document as it is.
    void copy() const {}
    void cut() {}
    void paste() {}
    void paste_as_composition() {}
    void delete_selected() {}

    QUndoGroup undo_group;
};

} // namespace orvanth::gui
