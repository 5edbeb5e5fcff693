/*
 * Keeps an animatable list of colour stops and edits it undoably. split_segment and remove_stop
 * each hand edit_stops a function that maps one stop list to a new one or declines. edit_stops
 * applies it to the keyframes if there are any, otherwise to the plain value. When the stops
 * change, a signal goes out and the linked gradients are told to invalidate their icons.
 */
#include "model/assets/gradient_colors.hpp"

#include <algorithm>

#include <QLinearGradient>
#include <QPainter>

#include "model/assets/assets.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_stop_comparator.hpp"
#include "model/command/animation_commands.hpp"
#include "model/command/base.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/document_node_p.hpp"
#include "model/factory.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(GradientColors)

namespace {

/// Side of the square icon of a colour list.
constexpr int icon_size = 32;

} // namespace

GradientColors::GradientColors(Document* document)
    : Asset(document)
{
}

void GradientColors::on_colors_changed(const QGradientStops& stops)
{
    Q_EMIT colors_changed(stops);
    docnode_private()->for_each_linked_user(this, &Gradient::colors, [](Gradient* gradient) { gradient->on_ref_visual_changed(); });
}

QString GradientColors::type_name_human() const
{
    return tr("Gradient");
}

QIcon GradientColors::instance_icon() const
{
    QPixmap icon(icon_size, icon_size);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    QLinearGradient ramp(0, 0, icon.width(), 0);
    ramp.setStops(colors.get());
    painter.fillRect(icon.rect(), ramp);
    // Painting ends before the icon takes its copy, since a pixmap should not be copied while a
    // painter is active on it.
    painter.end();
    return QIcon(icon);
}

bool GradientColors::remove_if_unused(bool clean_up)
{
    if ( !clean_up || has_users() || !document() )
        return false;
    push_command(new command::RemoveObject<GradientColors>(this, &document()->assets()->gradient_colors->values));
    return true;
}

QGradientStops GradientColors::split_stops(const QGradientStops& stops, int segment_index, double factor, const QColor& new_color)
{
    const int count = stops.size();
    if ( count < 2 )
        return {};
    segment_index = std::max(segment_index, 0);
    int a = segment_index;
    int b = segment_index + 1;
    // An index past the end falls back to the last segment: with three stops, index 5 gives b = 6,
    // so stops 1 and 2 are used.
    if ( b >= count )
    {
        a = count - 2;
        b = count - 1;
    }

    // With ends at 0.5 and 1 and a factor of 0.25, the new offset is 0.5 * 0.75 + 1 * 0.25 =
    // 0.625.
    const double offset = stops[a].first * (1 - factor) + stops[b].first * factor;
    QColor color = new_color;
    // An invalid colour, such as a default QColor, asks for an even mix whatever the factor:
    // opaque black and opaque white give mid grey.
    if ( !color.isValid() )
    {
        const QColor& ca = stops[a].second;
        const QColor& cb = stops[b].second;
        color = QColor::fromRgbF(
            0.5f * ca.redF() + 0.5f * cb.redF(),
            0.5f * ca.greenF() + 0.5f * cb.greenF(),
            0.5f * ca.blueF() + 0.5f * cb.blueF(),
            0.5f * ca.alphaF() + 0.5f * cb.alphaF()
        );
    }

    QGradientStops result = stops;
    result.push_back({offset, color});
    // Stable, so a stop that shares its offset with the new one stays before it.
    std::stable_sort(result.begin(), result.end(), &utils::gradient_stop_comparator);
    return result;
}

void GradientColors::edit_stops(const QString& text, const std::function<std::optional<QGradientStops>(const QGradientStops&)>& edit)
{
    if ( !document() )
        return;

    // Edits are gathered before anything is pushed, so a call that changes nothing opens no undo
    // macro.
    std::vector<std::pair<FrameTime, QGradientStops>> keyframe_edits;
    std::optional<QGradientStops> static_edit;
    const int keyframe_count = colors.keyframe_count();
    if ( keyframe_count > 0 )
    {
        for ( int i = 0; i < keyframe_count; i++ )
        {
            const auto* keyframe = colors.keyframe(i);
            if ( auto edited = edit(keyframe->get()) )
                keyframe_edits.emplace_back(keyframe->time(), *edited);
        }
        if ( keyframe_edits.empty() )
            return;
    }
    else
    {
        static_edit = edit(colors.get());
        if ( !static_edit )
            return;
    }

    command::UndoMacroGuard guard(text, document());
    for ( const auto& [time, stops] : keyframe_edits )
        document()->push_command(new command::SetKeyframe(&colors, time, QVariant::fromValue(stops), true, false));
    if ( static_edit )
        colors.set_undoable(QVariant::fromValue(*static_edit), true);
}

void GradientColors::split_segment(int segment_index, float factor, const QColor& new_color)
{
    edit_stops(tr("Add color to %1").arg(name.get()), [=](const QGradientStops& stops) -> std::optional<QGradientStops> {
        QGradientStops split = split_stops(stops, segment_index, double(factor), new_color);
        // Empty means fewer than two stops; it becomes an empty optional so that edit_stops skips
        // the list instead of storing one without stops.
        if ( split.empty() )
            return {};
        return split;
    });
}

void GradientColors::remove_stop(int index)
{
    // A negative index removes the first stop.
    index = std::max(index, 0);
    edit_stops(tr("Remove color from %1").arg(name.get()), [=](const QGradientStops& stops) -> std::optional<QGradientStops> {
        // The check runs per list because keyframes may hold different numbers of stops: index 2
        // removes the last of three stops but leaves a list of two alone.
        if ( index >= stops.size() )
            return {};
        QGradientStops result = stops;
        result.removeAt(index);
        return result;
    });
}

} // namespace orvanth::model

#include "moc_gradient_colors.cpp"
