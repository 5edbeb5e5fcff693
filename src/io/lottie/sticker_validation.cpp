/*
 * Compares a composition's size, frame rate and length with the limits given to the constructor
 * and reports each mismatch as an error through the format. The checks do not depend on each
 * other, so one composition can produce several messages. Subclasses add their own checks per node
 * and report them with show_error, which puts the node's name in front.
 */
#include "io/lottie/sticker_validation.hpp"

#include <algorithm>
#include <cmath>

#include <QStringList>

#include "io/base.hpp"
#include "io/lottie/lottie_import_messages.hpp"
#include "model/animation_container.hpp"
#include "model/assets/composition.hpp"
#include "model/document_node.hpp"

namespace orvanth::io::lottie {

using detail::messages::tr;

// The format is kept as a plain pointer and used without a null check, so it must outlive the
// visitor.
ValidationVisitor::ValidationVisitor(ImportExport* format, QSize fixed_size, std::vector<int> allowed_fps,
                                     int max_frames, double max_seconds)
    : format(format), fixed_size(fixed_size), allowed_fps(std::move(allowed_fps)), max_frames(max_frames),
      max_seconds(max_seconds)
{}

void ValidationVisitor::show_error(model::DocumentNode* node, const QString& message,
                                   app::log::Severity severity) const
{
    Q_EMIT format->message(tr("%1: %2").arg(node->object_name(), message), severity);
}

void ValidationVisitor::on_visit(model::Document*, model::Composition* composition)
{
    if ( !composition )
        return;

    // One negative side is enough to skip both comparisons; a side of 0 is still enforced.
    if ( fixed_size.width() >= 0 && fixed_size.height() >= 0 )
    {
        if ( composition->width.get() != fixed_size.width() )
            format->error(tr("Invalid width: %1, should be %2")
                              .arg(double(composition->width.get()))
                              .arg(fixed_size.width()));
        if ( composition->height.get() != fixed_size.height() )
            format->error(tr("Invalid height: %1, should be %2")
                              .arg(double(composition->height.get()))
                              .arg(fixed_size.height()));
    }

    if ( !allowed_fps.empty() )
    {
        const double fps = composition->fps.get();
        bool allowed = false;
        QStringList listed;
        for ( int rate : allowed_fps )
        {
            // The match is exact: with 30 and 60 allowed, 29.97 is reported.
            allowed = allowed || fps == rate;
            listed.push_back(QString::number(rate));
        }
        if ( !allowed )
            format->error(tr("Invalid fps: %1, should be %2").arg(fps).arg(listed.join(QStringLiteral(" or "))));
    }

    if ( max_frames >= 1 )
    {
        const double duration = composition->animation->duration();
        int limit = max_frames;
        // The stricter limit wins: with 180 frames and 3 seconds, 30 fps gives min(180, 90) = 90,
        // while 60 fps gives 180.
        if ( max_seconds > 0 )
            limit = std::min(limit, int(std::floor(max_seconds * composition->fps.get())));
        if ( duration > limit )
            format->error(tr("Too many frames: %1, should be less than %2").arg(duration).arg(limit));
    }
}

} // namespace orvanth::io::lottie
