#include "gui/window/backup_copies.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTimerEvent>

#include "app/log/log.hpp"
#include "app/settings/settings.hpp"
#include "gui/window/document_pause.hpp"
#include "io/io_registry.hpp"
#include "io/orvanth/orvanth_format.hpp"
#include "io/output_file.hpp"
#include "model/document.hpp"

namespace orvanth::gui {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("orvanth::gui::OrvanthWindow", text);
}

const QString backup_suffix = QStringLiteral(".bak.rawr");

/// Whether @p path can be written, leaving no file behind that the test itself made:
/// an existing file of that name is then always a copy an autosave wrote.
bool can_write(const QString& path)
{
    QFile file(path);
    if ( file.exists() )
        return file.open(QIODevice::ReadWrite | QIODevice::Append);
    if ( !file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::NewOnly) )
        return false;
    file.close();
    file.remove();
    return true;
}

app::log::Log autosave_log()
{
    return app::log::Log(QStringLiteral("Autosave"));
}

} // namespace

BackupCopies::BackupCopies(Host& host, QObject* timer_owner, DocumentPause* pause, QString backup_folder,
                           int minute_ms)
    : host(host), timer_owner(timer_owner), pause(pause), backup_folder(std::move(backup_folder)),
      minute_ms(minute_ms)
{
}

BackupCopies::~BackupCopies()
{
    if ( timer_id_ && timer_owner )
        timer_owner->killTimer(timer_id_);
}

QString BackupCopies::backup_name(const model::Document& document, const QString& backup_folder)
{
    const io::Options& options = document.io_options();
    if ( !options.filename.isEmpty() )
    {
        // The stored name may be a full path or a name relative to the document's folder.
        QFileInfo file(options.path, options.filename);
        if ( file.exists() && file.isFile() )
        {
            // Beside the file itself: the options' folder can be another one when the
            // stored name is a full path.
            QString beside = file.absoluteDir().filePath('.' + file.fileName() + backup_suffix);
            if ( can_write(beside) )
                return beside;
        }
    }
    // Without a backup folder there is nowhere safe: never the working folder.
    if ( backup_folder.isEmpty() )
        return {};
    return QDir(backup_folder).filePath(document.uuid().toString(QUuid::Id128) + backup_suffix);
}

QString BackupCopies::backup_name() const
{
    model::Document* document = host.document();
    return document ? backup_name(*document, backup_folder) : QString();
}

bool BackupCopies::backup_exists() const
{
    QString name = backup_name();
    return !name.isEmpty() && QFileInfo::exists(name);
}

void BackupCopies::remove_backup()
{
    if ( loading )
        return;
    QString name = backup_name();
    if ( !name.isEmpty() && QFileInfo(name).isFile() )
        QFile::remove(name);
}

QString BackupCopies::found_backup_text()
{
    return tr("Looks like this file is being edited by another Orvanth instance or it was being edited when "
              "Orvanth crashed.");
}

void BackupCopies::autosave_timer_start(int minutes)
{
    if ( minutes == -1 )
        minutes = app::settings::get<int>(QStringLiteral("open_save"), QStringLiteral("backup_frequency"), 5);
    minutes_ = std::max(0, minutes);
    if ( minutes_ != 0 && timer_owner )
        timer_id_ = timer_owner->startTimer(interval_ms(), Qt::CoarseTimer);
}

void BackupCopies::autosave_timer_load_settings()
{
    apply_period(app::settings::get<int>(QStringLiteral("open_save"), QStringLiteral("backup_frequency"), 5));
}

void BackupCopies::apply_period(int minutes)
{
    // The same period keeps the running timer's phase.
    if ( minutes == minutes_ )
        return;
    if ( timer_id_ && timer_owner )
        timer_owner->killTimer(timer_id_);
    timer_id_ = 0;
    autosave_timer_start(minutes);
}

int BackupCopies::interval_ms() const
{
    return minutes_ * minute_ms;
}

bool BackupCopies::timer_event(QTimerEvent* event)
{
    // Other timers of the window (Qt's own among them) must not write a copy each time they fire.
    if ( !timer_id_ || event->timerId() != timer_id_ )
        return false;
    autosave_timer_tick();
    return true;
}

void BackupCopies::autosave_timer_tick()
{
    model::Document* document = host.document();
    if ( !document || document->undo_stack().isClean() || loading )
        return;
    // A save on the thread pool reads the document meanwhile; the next tick writes the copy.
    if ( pause && pause->paused() )
        return;
    model::Composition* composition = host.composition();
    if ( !composition )
        return;

    QString name = backup_name();
    if ( name.isEmpty() )
        return;
    // A copy is replaced only by a complete one: a full disk keeps the previous copy.
    io::OutputFile file(name);
    io::orvanth::OrvanthFormat format;
    if ( !file.open() || !format.save(file.device(), name, composition, {}) || !file.commit() )
    {
        QString reason = file.reason().isEmpty() ? tr("the document could not be written") : file.reason();
        autosave_log().log(tr("Could not write the backup copy %1: %2").arg(name, reason), app::log::Warning);
    }
}

void BackupCopies::load_backup(model::Document* document)
{
    if ( !document || document != host.document() )
    {
        host.warning(tr("Backup"), tr("Cannot load backup of a closed file"));
        return;
    }

    io::Options own_file = document->io_options();
    io::Options backup_options;
    backup_options.format = io::IoRegistry::instance().from_slug(QStringLiteral("orvanth"));
    backup_options.path = QDir(backup_folder);
    backup_options.filename = backup_name();

    loading = true;
    QFile file(backup_options.filename);
    bool opened = host.open_backup(file, backup_options);
    loading = false;

    model::Document* recovered = host.document();
    // A copy that could not be read keeps what a failed open leaves: it must not take over
    // the file's options, or Save would write the fragment over the file.
    if ( !opened || !recovered || recovered == document )
        return;
    recovered->set_io_options(own_file);
    // The changes exist only in the copy until saved: it counts as modified, so that closing
    // asks and the copy stays until the document is saved or closed for good.
    recovered->undo_stack().resetClean();
}

} // namespace orvanth::gui
