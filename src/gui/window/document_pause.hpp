#pragma once

#include <functional>
#include <vector>

#include <QObject>
#include <QPointer>

namespace orvanth::gui {

/**
 * Keeps the open document still while a worker thread reads it.
 *
 * A save, an export or a web preview reads the composition on the global thread
 * pool while the GUI thread goes on delivering timers and queued signals. Whatever
 * would change or replace the document from those (playback, the autosave, font
 * downloads, the host link) asks here first: while paused it holds back, or hands
 * its work to when_resumed(), which runs it once the reader has finished.
 */
class DocumentPause : public QObject
{
    Q_OBJECT

public:
    /// Pauses for as long as it lives; a null pause holds nothing.
    class Hold
    {
    public:
        explicit Hold(DocumentPause* pause);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        QPointer<DocumentPause> pause;
    };

    using QObject::QObject;
    ~DocumentPause() override;

    bool paused() const { return depth > 0; }

    /// Pauses; calls nest.
    void pause();
    /// Ends one pause; the last one runs the work held back meanwhile, in order.
    void resume();

    /// Runs @p work now when not paused, else once the pause ends; dropped when
    /// @p context (may be null) is destroyed first.
    void when_resumed(QObject* context, std::function<void()> work);

Q_SIGNALS:
    /// Emitted when the first pause starts and when the last one ends.
    void paused_changed(bool paused);

private:
    struct Pending
    {
        QPointer<QObject> context;
        bool has_context = false;
        std::function<void()> work;
    };

    void run_pending();

    int depth = 0;
    std::vector<Pending> pending;
};

} // namespace orvanth::gui
