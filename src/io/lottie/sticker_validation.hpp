#pragma once

#include <vector>

#include <QSize>
#include <QString>

#include "app/log/log_line.hpp"
#include "model/visitor.hpp"

namespace orvanth::io {
class ImportExport;
} // namespace orvanth::io

namespace orvanth::io::lottie {

/**
 * Checks a composition against the limits of a sticker platform: its size, frame
 * rate and length, then every node of the document against the features the
 * platform plays. Findings are messages of @ref format; there is no result.
 */
class ValidationVisitor : public model::Visitor
{
public:
    /**
     * A negative side of @p fixed_size, an empty @p allowed_fps and a @p max_frames below 1 turn
     * those checks off. @p max_seconds above 0 also bounds the length in time, so that a lower
     * frame rate does not allow a longer animation.
     */
    ValidationVisitor(ImportExport* format, QSize fixed_size, std::vector<int> allowed_fps, int max_frames,
                      double max_seconds = 0);

    /// Sends "name: message" for @p node.
    void show_error(model::DocumentNode* node, const QString& message, app::log::Severity severity) const;

protected:
    // The node hook stays visible beside the document hook defined here.
    using model::Visitor::on_visit;
    void on_visit(model::Document* document, model::Composition* composition) override;

    ImportExport* format;
    QSize fixed_size;
    std::vector<int> allowed_fps;
    int max_frames;
    double max_seconds;
};

} // namespace orvanth::io::lottie
