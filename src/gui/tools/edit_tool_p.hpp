#pragma once

#include <array>
#include <limits>
#include <map>

#include <QActionGroup>
#include <QMenu>
#include <QPointer>

#include "gui/graphics/bezier_item.hpp"
#include "gui/tools/edit_tool.hpp"
#include "model/math/bezier/operations.hpp"
#include "model/shapes/shape.hpp"
#include "model/transform.hpp"

namespace orvanth::gui::tools {

class EditTool::Private
{
public:
    enum InputState
    {
        Idle,
        Pressed,
        RubberBand,
        ForwardToScene,
        VertexPressed,
        VertexDragging,
        AddingVertex,
        Molding,
    };

    struct SelectedBezier
    {
        graphics::BezierItem* item = nullptr;
        QTransform scene_to_item;
        QPointF last_pos;

        void drag(const QPointF& scene_pos, std::vector<model::AnimatableBase*>& properties,
                  QVariantList& before, QVariantList& after);
    };

    struct Selection
    {
        std::map<graphics::BezierItem*, SelectedBezier> beziers;
        QPointer<graphics::PointItem> pressed_point;
        QPointF drag_start;

        void clear();
        void add_bezier_item(graphics::BezierItem* item);
        void add_bezier_point_item(graphics::PointItem* point);
        void toggle_handle(graphics::MoveHandle* handle);
        void start_drag();
        void drag(const MouseEvent& event, bool commit);
    };

    /// Transforms between the scene and an editor's Bezier, read from the item itself
    /// so that motion paths, drawn in their parent's coordinates, are right too.
    struct PathCache
    {
        QTransform to_scene;
        QTransform from_scene;
    };

    static math::bezier::ProjectResult no_projection()
    {
        math::bezier::ProjectResult result;
        result.distance = std::numeric_limits<double>::max();
        return result;
    }

    PathCache& cache_for(graphics::BezierItem* item);
    void add_bezier_editor(graphics::BezierItem* item);
    void impl_extract_selection_recursive_item(graphics::DocumentScene* scene, model::VisualNode* node);
    void extract_editor(graphics::DocumentScene* scene, model::VisualNode* node);
    void show_position_editor(graphics::DocumentScene* scene, model::VisualNode* node, model::Transform* transform);
    /// Whether the hovered curve is near enough to the pointer, in view pixels, and
    /// away from its ends, to be grabbed.
    bool can_mold(const MouseEvent& event);
    void hover(const MouseEvent& event);
    void mold_bezier(const QPointF& scene_pos, bool commit);
    void delete_nodes(bool dissolve);
    void delete_nodes_bezier(graphics::BezierItem* item, bool dissolve);

    // The node edit context menus.
    void context_menu(EditTool* tool, const MouseEvent& event);
    void vertex_menu(QMenu& menu, graphics::PointItem* point, int role, graphics::MoveHandle* handle);
    void node_type_action(QMenu* menu, QActionGroup* group, graphics::PointItem* point, math::bezier::PointType type);
    void gradient_menu(QMenu& menu, graphics::MoveHandle* handle, QWidget* parent);

    InputState input_state = Idle;
    QPointF band_start;
    QPointF band_end;
    QPointer<model::Shape> hover_shape;
    Selection selection;
    std::map<graphics::BezierItem*, PathCache> path_cache;
    math::bezier::ProjectResult hover_projection = no_projection();
    math::bezier::Point insert_preview;
    QPointer<graphics::BezierItem> hover_bezier;
    std::array<QPointF, 4> mold_segment;
    Qt::CursorShape cursor_shape = Qt::ArrowCursor;
    /// Nearest distance, in view pixels, at which a curve can be grabbed.
    static constexpr double mold_radius = 6;
    /// Set while a menu runs, so its actions reach the window of the click.
    SelectionManager* window = nullptr;
};

} // namespace orvanth::gui::tools
