// Builds a small animated document in the model and prints its values at a few frames.
#include <QGuiApplication>
#include <QTextStream>

#include <memory>

#include "model/animation/keyframe_transition.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/named_color.hpp"
#include "model/command/animation_commands.hpp"
#include "model/document.hpp"
#include "model/math/bezier/point.hpp"
#include "model/transform.hpp"

using namespace orvanth;

namespace {

constexpr double last_frame = 60;
constexpr double frame_step = 15;

} // namespace

int main(int argc, char** argv)
{
    // A console demo: it needs the GUI types, not a screen.
    if ( qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") )
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);

    model::Document document(QStringLiteral("demo.rawr"));
    auto color = document.assets()->colors->values.insert(std::make_unique<model::NamedColor>(&document));
    model::Transform transform(&document);

    // Every edit goes through the undo stack, as in the editor.
    document.push_command(new command::SetKeyframe(&color->color, 0, QColor(Qt::red), true));
    document.push_command(new command::SetKeyframe(&color->color, last_frame, QColor(Qt::blue), true));
    document.push_command(new command::SetKeyframeTransition(&color->color, 0, model::KeyframeTransition(model::KeyframeTransition::Ease)));

    // The position follows a curved motion path at constant speed.
    math::bezier::Point start(QPointF(0, 0), QPointF(0, 0), QPointF(0, 100));
    document.push_command(new command::SetKeyframe(&transform.position, 0, QVariant::fromValue(start), true));
    document.push_command(new command::SetKeyframe(&transform.position, last_frame, QPointF(200, 0), true));
    document.push_command(new command::SetKeyframe(&transform.rotation, 0, 0.f, true));
    document.push_command(new command::SetKeyframe(&transform.rotation, last_frame, 360.f, true));
    document.push_command(new command::SetKeyframeTransition(&transform.rotation, 0, model::KeyframeTransition(model::KeyframeTransition::Fast)));

    out << "frame  colour     position           rotation\n";
    for ( double frame = 0; frame <= last_frame; frame += frame_step )
    {
        document.set_current_time(frame);
        transform.set_time(frame);
        QPointF pos = transform.position.get();
        out << QStringLiteral("%1  %2  (%3, %4)  %5\n")
            .arg(frame, 5)
            .arg(color->color.get().name())
            .arg(pos.x(), 7, 'f', 2).arg(pos.y(), 7, 'f', 2)
            .arg(transform.rotation.get(), 8, 'f', 2);
    }

    out << "undo steps: " << document.undo_stack().count() << "\n";
    while ( document.undo() )
        ;
    out << "after undoing them: " << color->color.keyframe_count() + transform.position.keyframe_count()
        + transform.rotation.keyframe_count() << " keyframes\n";
    return 0;
}
