/*
 * Counts nested pauses and holds work back until the last one ends, then runs it in order of
 * arrival. A Hold pauses for as long as it lives.
 */
#include "gui/window/document_pause.hpp"

namespace orvanth::gui {

DocumentPause::Hold::Hold(DocumentPause* pause)
    : pause(pause)
{
    if ( pause )
        pause->pause();
}

DocumentPause::Hold::~Hold()
{
    if ( pause )
        pause->resume();
}

DocumentPause::~DocumentPause() = default;

void DocumentPause::pause()
{
    // Only the outermost pause is announced.
    if ( depth++ == 0 )
        Q_EMIT paused_changed(true);
}

void DocumentPause::resume()
{
    if ( depth == 0 )
        return;
    if ( --depth > 0 )
        return;
    Q_EMIT paused_changed(false);
    run_pending();
}

void DocumentPause::when_resumed(QObject* context, std::function<void()> work)
{
    if ( !paused() )
    {
        work();
        return;
    }
    // Whether a context was given is stored apart, because one destroyed later also reads as null.
    pending.push_back({context, context != nullptr, std::move(work)});
}

void DocumentPause::run_pending()
{
    // Work run here may pause again (a command that saves): what is left waits for that pause.
    while ( !paused() && !pending.empty() )
    {
        // Taken off the queue before it runs, since the work may change the queue itself.
        Pending next = std::move(pending.front());
        pending.erase(pending.begin());
        if ( next.context || !next.has_context )
            next.work();
    }
}

} // namespace orvanth::gui
