#pragma once

#include <QString>

#include <functional>

namespace app::log {

/**
 * Receives the text of each problem a reader, a codec or a download meets, for the
 * caller to show or log as it sees fit; an empty callback drops the texts.
 */
using MessageCallback = std::function<void(const QString& message)>;

} // namespace app::log
