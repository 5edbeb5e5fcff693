#pragma once

#include <memory>

#include <QGraphicsView>

#include "gui/item_models/property_model_base.hpp"
#include "model/animation/frame_time.hpp"

class QItemSelection;
class QTreeView;

namespace orvanth::model {
class Composition;
class Document;
class KeyframeBase;
} // namespace orvanth::model

namespace orvanth::gui::item_models {
class PropertyModelFull;
} // namespace orvanth::gui::item_models

namespace orvanth::gui {

/// The keyframe timeline: one row per row of the property tree beside it, a header
/// with frame numbers, the current frame and the frame under the mouse. One scene unit
/// is one frame before the view's horizontal scale.
class TimelineWidget : public QGraphicsView
{
    Q_OBJECT

public:
    /// How far in a frame may be zoomed, in pixels per frame: beyond it the positions
    /// of late frames no longer fit the integers they are drawn at.
    static constexpr double max_scale = 1000;

    explicit TimelineWidget(QWidget* parent = nullptr);
    ~TimelineWidget() override;

    int row_height() const;
    void set_row_height(int height);
    int header_height() const;

    void set_document(model::Document* document);
    /**
     * The rows to show: @p rows is the property tree's model (the composition filter, or
     * the full model itself), whose internal ids are the row ids of @p properties.
     */
    void set_model(QAbstractItemModel* rows, item_models::PropertyModelFull* properties, QTreeView* tree);

    void select(const QItemSelection& selected, const QItemSelection& deselected);
    void collapse(const QModelIndex& index);
    void expand(const QModelIndex& index);

    item_models::PropertyModelBase::Item item_at(const QPoint& viewport_pos) const;
    std::pair<model::KeyframeBase*, model::KeyframeBase*> keyframe_at(const QPoint& viewport_pos) const;
    model::FrameTime highlighted_time() const;
    void set_highlighted_time(int time);
    void keep_highlight();

    int time_start() const;
    int time_end() const;
    /// The first multiple of the label step past the end frame.
    int padded_end() const;
    double fit_scale() const;
    /// Frames between labelled frames.
    int frame_skip() const;
    /// The view's current horizontal scale, in pixels per frame.
    double horizontal_scale() const;

    void debug_lines() const;
    void toggle_debug(bool debug);

Q_SIGNALS:
    void frame_clicked(int frame);
    void line_clicked(quintptr id, bool selected, bool replace_selection);
    void scrolled(int line);

public Q_SLOTS:
    void update_timeline_start(orvanth::model::FrameTime start);
    void update_timeline_end(orvanth::model::FrameTime end);
    void reset_view();
    void update_comp(orvanth::model::Composition* comp);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui
