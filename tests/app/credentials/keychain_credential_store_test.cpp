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

// With a session bus to ask, the store is reached through the secret-store module: one
// that cannot be reached is told with the store's own reason, which only the module can
// give (not that the module is missing, nor that the store never answered).
TEST(KeychainCredentialStore, AnUnreachableStoreIsToldWithItsOwnReason)
{
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orvanth-test-bus");

    std::vector<app::log::LogLine> log;
    auto connection = QObject::connect(&app::log::Logger::instance(), &app::log::Logger::logged,
        [&log](const app::log::LogLine& line) { log.push_back(line); });

    KeychainCredentialStore store(QStringLiteral("orvanth-test"));
    EXPECT_EQ(store.read(QStringLiteral("google_fonts_token")), std::nullopt);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].severity, app::log::Warning);
    EXPECT_EQ(log[0].source_detail, QStringLiteral("google_fonts_token"));
    EXPECT_TRUE(log[0].message.startsWith(QStringLiteral("Could not read from the secret store"))) << log[0].message.toStdString();
    EXPECT_FALSE(log[0].message.contains(QStringLiteral("not installed"))) << log[0].message.toStdString();
    EXPECT_FALSE(log[0].message.contains(QStringLiteral("did not answer"))) << log[0].message.toStdString();

    QObject::disconnect(connection);
    if ( saved.isEmpty() )
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
}

} // namespace
