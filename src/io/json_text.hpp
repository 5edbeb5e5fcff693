#pragma once

#include <QByteArray>
#include <QJsonDocument>

#include <optional>

#include "app/log/message_callback.hpp"

namespace orvanth::io {

/// What a JSON-based format keeps at the top level of its text.
enum class JsonTopLevel
{
    Object,
    Array,
};

/**
 * Parses the text of a JSON-based file or clipboard form. A text over the JSON budget
 * (checked before parsing), one that does not parse, or one whose top level is not
 * @p expected gives nothing and hands the translated reason to @p report.
 */
std::optional<QJsonDocument> parse_json_text(const QByteArray& data, JsonTopLevel expected,
                                             const app::log::MessageCallback& report);

} // namespace orvanth::io
