#include <gtest/gtest.h>

#include <vector>

#include "app/log/logger.hpp"
#include "gui/settings/keychain_credential_store.hpp"

using orvanth::gui::settings::KeychainCredentialStore;

namespace {

// A headless run (no session bus, so no secret store to ask) reads no token and
// says nothing about it: every export would otherwise start with a warning.
TEST(KeychainCredentialStore, WithoutASessionBusReadsNothingQuietly)
{
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");

    std::vector<app::log::LogLine> log;
    auto connection = QObject::connect(&app::log::Logger::instance(), &app::log::Logger::logged,
        [&log](const app::log::LogLine& line) { log.push_back(line); });

    KeychainCredentialStore store(QStringLiteral("orvanth-test"));
    EXPECT_EQ(store.read(QStringLiteral("google_fonts_token")), std::nullopt);
    EXPECT_TRUE(log.empty());

    QObject::disconnect(connection);
    if ( !saved.isEmpty() )
        qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
}

} // namespace
