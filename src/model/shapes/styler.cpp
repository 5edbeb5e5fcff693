/*
 * Turns a styler's colour or linked style into a brush, and the shapes it collects into one
 * painter path that is kept between frames. Both results sit in mutable members filled from const
 * methods. The path cache is invalidated when the affected shapes or the graphics change, while
 * the kept brush is compared with the current colour at each call. The drawing itself is left to
 * on_paint(), wrapped so that the painter's state comes back as it was.
 */
#include "model/shapes/styler.hpp"

#include <QPainter>

#include "model/assets/assets.hpp"
#include "model/assets/gradient_list.hpp"
#include "model/assets/named_color.hpp"
#include "model/assets/named_color_list.hpp"
#include "model/document.hpp"

namespace orvanth::model {

void Styler::paint(QPainter* painter, FrameTime t, PaintMode mode, Modifier* modifier) const
{
    if ( !visible.get() )
        return;
    const QBrush brush = painter->brush();
    const QPen pen = painter->pen();
    const qreal opacity = painter->opacity();
    on_paint(painter, t, mode, modifier);
    painter->setBrush(brush);
    painter->setPen(pen);
    painter->setOpacity(opacity);
}

QBrush Styler::brush(FrameTime t) const
{
    if ( BrushStyle* style = use.get() )
        return style->brush_style(t);
    const QColor solid = color.get_at(t);
    // The style is tested too: a default QBrush is black with no pattern, so comparing colours
    // alone would take it for a black fill and paint nothing.
    if ( solid_brush_.style() != Qt::SolidPattern || solid_brush_.color() != solid )
        solid_brush_ = QBrush(solid);
    return solid_brush_;
}

std::vector<DocumentNode*> Styler::valid_uses() const
{
    std::vector<DocumentNode*> uses{nullptr};
    Assets* assets = document() ? document()->assets() : nullptr;
    if ( !assets )
        return uses;
    for ( const auto& gradient : assets->gradients->values )
        uses.push_back(gradient.get());
    for ( const auto& named : assets->colors->values )
        uses.push_back(named.get());
    return uses;
}

bool Styler::is_valid_use(DocumentNode* node) const
{
    if ( !node )
        return true;
    Assets* assets = document() ? document()->assets() : nullptr;
    if ( !assets )
        return false;
    return assets->gradients->values.position_of(node) != -1 || assets->colors->values.position_of(node) != -1;
}

void Styler::on_use_changed(BrushStyle* new_use, BrushStyle* old_use)
{
    QColor remembered;
    if ( auto named = qobject_cast<NamedColor*>(old_use) )
        remembered = named->color.get();
    // Read after the old style, so a new swatch wins over the one it replaces. When neither is a
    // named colour, remembered stays invalid and "color" is left alone.
    if ( auto named = qobject_cast<NamedColor*>(new_use) )
        remembered = named->color.get();

    // The swatch's colour stays in "color", so unlinking it keeps the look.
    if ( remembered.isValid() )
        color.set(remembered);

    Q_EMIT use_changed(new_use);
    Q_EMIT use_changed_from(old_use, new_use);
}

void Styler::on_update_style()
{
    Q_EMIT property_changed(&use, use.value());
}

QPainterPath Styler::shapes_painter_path(FrameTime t) const
{
    const bool time_independent = affected_static();
    if ( shapes_path_cache_.is_dirty(t, time_independent) )
    {
        // A group's fill and stroke draw the same path: one builds it, the other shares it.
        auto twin = static_cast<const Styler*>(collection_twin());
        // The twin's path is taken only when it is already up to date for this time; otherwise
        // this styler collects the shapes itself. QPainterPath is implicitly shared, so handing it
        // over copies no elements. The cast above relies on collection_twin() returning a Styler
        // or null.
        if ( twin && !twin->shapes_path_cache_.is_dirty(t, time_independent) )
            shapes_path_cache_.set(twin->shapes_path_cache_.get(), t, time_independent);
        else
            shapes_path_cache_.set(painter_path(collected(t)), t, time_independent);
    }
    return shapes_path_cache_.get();
}

const ShapeOperator* Styler::collection_twin() const
{
    const ShapeListProperty* list = owner();
    if ( !list )
        return nullptr;
    for ( const ShapeOperator* op : list->operators() )
    {
        // With other affected shapes the twin's path would be the wrong one, so both lists must be
        // equal.
        if ( op == this || op->visible.get() != visible.get() || op->affected() != affected() )
            continue;
        if ( qobject_cast<const Styler*>(op) )
            return op;
    }
    return nullptr;
}

void Styler::affected_changed()
{
    shapes_path_cache_.invalidate();
    ShapeOperator::affected_changed();
}

void Styler::release_caches() const
{
    shapes_path_cache_.release();
    ShapeOperator::release_caches();
}

void Styler::on_graphics_changed()
{
    shapes_path_cache_.invalidate();
    ShapeOperator::on_graphics_changed();
}

QPainterPath Styler::painter_path(const math::bezier::MultiBezier& shapes)
{
    // Room for every element at once: a group's path otherwise grows a few times over.
    int elements = 0;
    // One element starts the sub-path, each segment between neighbouring points takes three, and a
    // closed bezier gets four more: four points, closed, reserve 1 + 9 + 4 = 14.
    for ( const auto& bezier : shapes.beziers() )
        if ( bezier.size() > 1 )
            elements += 1 + 3 * (bezier.size() - 1) + (bezier.closed() ? 4 : 0);
    QPainterPath path;
    if ( elements > 0 )
        path.reserve(elements);
    for ( const auto& bezier : shapes.beziers() )
        bezier.add_to_painter_path(path);
    return path;
}

} // namespace orvanth::model

#include "moc_styler.cpp"
