#pragma once

#include <utility>

#include <QEventLoop>
#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include "gui/window/document_pause.hpp"

namespace orvanth::gui {

/**
 * Runs @p task on the global thread pool and returns its result once it has finished.
 *
 * Meanwhile the GUI thread paints and delivers timers and queued signals (the format's
 * messages reach the status dialog), but no user input, so no edit can start; @p pause
 * holds back what else would change the document the task reads. The wait sleeps in an
 * event loop woken by the task's end rather than polling, so a long save costs no CPU
 * on the GUI thread.
 */
template<class Task>
auto run_pooled_task(DocumentPause* pause, Task task) -> decltype(task())
{
    using Result = decltype(task());
    DocumentPause::Hold hold(pause);
    QFutureWatcher<Result> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<Result>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run(QThreadPool::globalInstance(), std::move(task)));
    // Always through the loop, even when the task has already finished: what the task
    // posted to this thread (the format's messages) is delivered before the watcher's
    // end, which the watcher posts even for a future that finished before it watched.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    watcher.waitForFinished();
    return watcher.result();
}

} // namespace orvanth::gui
