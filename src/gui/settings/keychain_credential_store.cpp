#include "gui/settings/keychain_credential_store.hpp"

#include <QtGlobal>

#include "app/log/log.hpp"
#include "gui/program_module.hpp"
#include "gui/secret_store/secret_store.hpp"

namespace orvanth::gui::settings {

namespace {

using secret_store::Answer;
using secret_store::Operation;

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

/// What the store answered; an unanswered one when the module cannot be opened, with the reason.
Answer ask(Operation operation, const QString& service, const QString& key, const QString& secret = {})
{
    static const ModuleFunction found = program_module_function(
        QStringLiteral(ORVANTH_SECRET_STORE_INSTALLED), QStringLiteral(ORVANTH_SECRET_STORE_BUILT),
        secret_store::run_symbol);
    Answer answer;
    if ( found.address )
        found.as<secret_store::Run>()(operation, service, key, secret, answer);
    else
        answer.error = found.error;
    return answer;
}

void report(const char* what, const QString& key, const Answer& answer)
{
    // The error text names the entry, never the secret.
    const bool unanswered = !answer.finished && answer.error.isEmpty();
    app::log::Log(credentials_log_source, key).stream(app::log::Warning)
        << what << ":" << (unanswered ? QStringLiteral("the secret store did not answer") : answer.error);
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service)
    : service_(std::move(service))
{}

std::optional<QString> KeychainCredentialStore::read(const QString& key)
{
    if ( !has_secret_store() )
        return std::nullopt;
    const Answer answer = ask(Operation::Read, service_, key);
    if ( answer.succeeded )
        return answer.text;
    if ( !answer.not_found )
        report("Could not read from the secret store", key, answer);
    return std::nullopt;
}

bool KeychainCredentialStore::write(const QString& key, const QString& secret)
{
    const Answer answer = ask(Operation::Write, service_, key, secret);
    if ( answer.succeeded )
        return true;
    report("Could not write to the secret store", key, answer);
    return false;
}

bool KeychainCredentialStore::remove(const QString& key)
{
    const Answer answer = ask(Operation::Remove, service_, key);
    if ( answer.succeeded || answer.not_found )
        return true;
    report("Could not remove from the secret store", key, answer);
    return false;
}

} // namespace orvanth::gui::settings
