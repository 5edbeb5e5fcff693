#pragma once

#include <QString>

#include "gui/window/window_access.hpp"

class QIODevice;
class QObject;
class QTimerEvent;

namespace orvanth::io {
struct Options;
} // namespace orvanth::io

namespace orvanth::gui {

class DocumentPause;

/**
 * The backup copy of the open document and the autosave timer that writes it.
 *
 * While the document has unsaved changes a copy in the native format is written at a
 * fixed period, beside the document's file when its folder allows it, else in the
 * backup folder under the document's UUID. The copy goes only once the document was
 * closed for good; one found when a file is opened means a crash (or another instance
 * editing the file), and can be loaded back.
 */
class BackupCopies
{
public:
    /// What the backup needs of the window.
    class Host : public virtual WindowAccess
    {
    public:
        /**
         * Replaces the document by the one read from @p file with @p options, through the
         * open road with its unsaved-changes question. True when the copy was read and is
         * now the current document.
         */
        virtual bool open_backup(QIODevice& file, const io::Options& options) = 0;
    };

    static constexpr int default_minute_ms = 60000;

    /**
     * @p timer_owner runs the autosave timer (the window, which hands its timer events to
     * timer_event()); @p backup_folder holds copies of documents without a usable folder.
     * @p minute_ms is the length of a minute of the autosave period.
     */
    BackupCopies(Host& host, QObject* timer_owner, DocumentPause* pause, QString backup_folder,
                 int minute_ms = default_minute_ms);
    ~BackupCopies();
    BackupCopies(const BackupCopies&) = delete;
    BackupCopies& operator=(const BackupCopies&) = delete;

    /// Where the current document's copy lives; empty when nowhere.
    QString backup_name() const;
    /// Where @p document's copy lives, empty when it has no usable folder and there is no
    /// backup folder; only tests whether a file beside it could be written, leaving no
    /// file behind.
    static QString backup_name(const model::Document& document, const QString& backup_folder);
    /// Whether a copy of the current document is there (a crash, or another instance).
    bool backup_exists() const;
    /// Deletes the current document's copy; call once it was closed for good. Does
    /// nothing while that copy is being loaded.
    void remove_backup();

    /// The offer shown when a copy is found on opening.
    static QString found_backup_text();

    /// Starts the timer with a period in minutes, -1 reading it from the preferences; 0 is off.
    void autosave_timer_start(int minutes = -1);
    /// Applies the preferences' period after they changed.
    void autosave_timer_load_settings();
    /// Restarts the timer when @p minutes differs from the period in use.
    void apply_period(int minutes);
    /// Runs the tick when @p event is the autosave timer's; true when it was.
    bool timer_event(QTimerEvent* event);
    /// Writes the copy when the document has unsaved changes.
    void autosave_timer_tick();

    int timer_id() const { return timer_id_; }
    int minutes() const { return minutes_; }
    /// The period of the running timer in milliseconds, 0 when none runs.
    int interval_ms() const;

    /// Replaces @p document by its copy, keeping the options of its own file.
    void load_backup(model::Document* document);
    bool loading_backup() const { return loading; }

private:
    Host& host;
    QObject* timer_owner;
    DocumentPause* pause;
    QString backup_folder;
    int minute_ms;
    int timer_id_ = 0;
    int minutes_ = 0;
    bool loading = false;
};

} // namespace orvanth::gui
