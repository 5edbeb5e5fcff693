/*
 * Records what a font loader emits as a list of strings, so a test can compare a whole run, order
 * included, with one expected list.
 */
#pragma once

#include <QStringList>

#include "gui/font/font_loader.hpp"

namespace orvanth::gui::font::test {

/// Every signal of a loader, in the order it came, as short readable words.
struct LoaderLog
{
    // The lambdas keep this and have no context object, so the log must stay at one address and
    // outlive the loader's last signal.
    explicit LoaderLog(FontLoader& loader)
    {
        QObject::connect(&loader, &FontLoader::finished, [this] { events << QStringLiteral("finished"); });
        QObject::connect(&loader, &FontLoader::fonts_loaded, [this](int n) { events << QStringLiteral("loaded %1").arg(n); });
        QObject::connect(&loader, &FontLoader::fonts_queued, [this](int n) { events << QStringLiteral("queued %1").arg(n); });
        QObject::connect(&loader, &FontLoader::success, [this](int id) { events << QStringLiteral("success %1").arg(id); });
        // An error with id 3 is logged as "error 3"; its message goes to errors at the same
        // moment.
        QObject::connect(&loader, &FontLoader::error, [this](const QString& message, int id) {
            events << QStringLiteral("error %1").arg(id);
            errors << message;
        });
    }

    QStringList events;
    QStringList errors;
};

} // namespace orvanth::gui::font::test
