#pragma once

#include <memory>
#include <vector>

#include <QWidget>

// The selection signal carries node lists, which the meta-object needs whole.
#include "model/visual_node.hpp"

class QMenu;
class QTreeView;

namespace orvanth::model {
class Composition;
class Document;
} // namespace orvanth::model

namespace orvanth::gui {

namespace item_models {
class PropertyModelFull;
} // namespace item_models

class SelectionManager;
class TimelineWidget;

/// The "Timeline" dock: composition tabs over the property tree and the keyframe
/// timeline side by side, scrolled together by one scroll bar.
class CompoundTimelineWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CompoundTimelineWidget(QWidget* parent = nullptr);
    ~CompoundTimelineWidget() override;

    void set_controller(SelectionManager* controller);
    SelectionManager* controller() const;
    void set_document(model::Document* document);
    void clear_document();
    void set_composition(model::Composition* composition);
    void set_current_node(model::DocumentNode* node);
    void select(const std::vector<model::VisualNode*>& selected, const std::vector<model::VisualNode*>& deselected);
    void reset_view();
    QByteArray save_state() const;
    void load_state(const QByteArray& state);

    item_models::PropertyModelFull* raw_model() const;
    TimelineWidget* timeline() const;
    QTreeView* tree() const;
    /// The menu of a keyframe mark, shown by a right click on it.
    QMenu* keyframe_menu() const;

Q_SIGNALS:
    void current_node_changed(orvanth::model::VisualNode* node);
    void switch_composition(orvanth::model::Composition* composition, int index);
    void selection_changed(const std::vector<orvanth::model::VisualNode*>& selected,
                           const std::vector<orvanth::model::VisualNode*>& deselected);

protected:
    void changeEvent(QEvent* event) override;

private:
    void custom_context_menu(const QPoint& point);
    void add_keyframe();
    void remove_keyframe();
    void copy_keyframe();
    void click_index(const QModelIndex& index);
    void select_line(quintptr id, bool selected, bool replace_selection);
    void on_scroll(int amount);

    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui
