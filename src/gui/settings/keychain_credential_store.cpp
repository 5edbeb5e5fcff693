#include "gui/settings/keychain_credential_store.hpp"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include "app/log/log.hpp"

namespace orvanth::gui::settings {

namespace {

// A store that does not answer (a locked wallet nobody unlocks) must not hang start-up or exit.
constexpr int job_timeout_ms = 30000;

/// Runs the job to its end; false when it timed out.
bool run(QKeychain::Job& job)
{
    job.setAutoDelete(false);
    // Never fall back to keeping secrets in a plain settings file.
    job.setInsecureFallback(false);

    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(job_timeout_ms);
    job.start();
    loop.exec();
    return timeout.isActive();
}

/// The Linux secret stores answer over the D-Bus session bus; without one (a server or a
/// CI machine running a headless export) there is nothing to ask, and asking only prints
/// a warning on every run.
bool has_secret_store()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
#else
    return true;
#endif
}

void report(const char* what, const QString& key, const QKeychain::Job& job, bool finished)
{
    // The error text names the entry, never the secret.
    app::log::Log(credentials_log_source, key).stream(app::log::Warning)
        << what << ":" << (finished ? job.errorString() : QStringLiteral("the secret store did not answer"));
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service)
    : service_(std::move(service))
{}

std::optional<QString> KeychainCredentialStore::read(const QString& key)
{
    if ( !has_secret_store() )
        return std::nullopt;
    QKeychain::ReadPasswordJob job(service_);
    job.setKey(key);
    bool finished = run(job);
    if ( finished && job.error() == QKeychain::NoError )
        return job.textData();
    if ( !finished || job.error() != QKeychain::EntryNotFound )
        report("Could not read from the secret store", key, job, finished);
    return std::nullopt;
}

bool KeychainCredentialStore::write(const QString& key, const QString& secret)
{
    QKeychain::WritePasswordJob job(service_);
    job.setKey(key);
    job.setTextData(secret);
    bool finished = run(job);
    if ( finished && job.error() == QKeychain::NoError )
        return true;
    report("Could not write to the secret store", key, job, finished);
    return false;
}

bool KeychainCredentialStore::remove(const QString& key)
{
    QKeychain::DeletePasswordJob job(service_);
    job.setKey(key);
    bool finished = run(job);
    if ( finished && (job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound) )
        return true;
    report("Could not remove from the secret store", key, job, finished);
    return false;
}

} // namespace orvanth::gui::settings
