#include "io/json_text.hpp"

#include <QCoreApplication>
#include <QJsonParseError>

namespace orvanth::io {

std::optional<QJsonDocument> parse_json_text(const QByteArray& data, JsonTopLevel expected,
                                             const app::log::MessageCallback& report)
{
    auto fail = [&report](const QString& reason) -> std::optional<QJsonDocument> {
        if ( report )
            report(reason);
        return {};
    };

    QJsonParseError error;
    QJsonDocument json = QJsonDocument::fromJson(data, &error);
    if ( error.error != QJsonParseError::NoError )
        return fail(QCoreApplication::translate("JsonText", "Could not parse JSON: %1").arg(error.errorString()));

    // The clipboard form keeps a list of objects; its wrong shape reads as the files' does.
    const bool shaped = expected == JsonTopLevel::Object ? json.isObject() : json.isArray();
    if ( !shaped )
        return fail(QCoreApplication::translate("JsonText", "No JSON object found"));
    return json;
}

} // namespace orvanth::io
