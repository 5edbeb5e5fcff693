#include "gui/secret_store/secret_store.hpp"

#include <memory>
#include <type_traits>

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace {

using orvanth::gui::secret_store::Answer;
using orvanth::gui::secret_store::Operation;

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

std::unique_ptr<QKeychain::Job> make_job(Operation operation, const QString& service, const QString& secret)
{
    switch ( operation )
    {
        case Operation::Read:
            return std::make_unique<QKeychain::ReadPasswordJob>(service);
        case Operation::Write:
        {
            auto job = std::make_unique<QKeychain::WritePasswordJob>(service);
            job->setTextData(secret);
            return job;
        }
        case Operation::Remove:
            return std::make_unique<QKeychain::DeletePasswordJob>(service);
    }
    return {};
}

} // namespace

extern "C" __attribute__((visibility("default"))) void orvanth_secret_store_run(
    Operation operation, const QString& service, const QString& key, const QString& secret, Answer& answer)
{
    std::unique_ptr<QKeychain::Job> job = make_job(operation, service, secret);
    job->setKey(key);
    answer.finished = run(*job);
    if ( !answer.finished )
        return;
    answer.succeeded = job->error() == QKeychain::NoError;
    answer.not_found = job->error() == QKeychain::EntryNotFound;
    answer.error = job->errorString();
    if ( answer.succeeded && operation == Operation::Read )
        answer.text = static_cast<QKeychain::ReadPasswordJob&>(*job).textData();
}

// The entry's type is the one the program looks it up as.
static_assert(std::is_same_v<decltype(&orvanth_secret_store_run), orvanth::gui::secret_store::Run>);
