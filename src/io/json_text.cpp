#include "io/json_text.hpp"

#include <QCoreApplication>
#include <QJsonParseError>

#include "io/json_budget.hpp"

namespace orvanth::io {

std::optional<QJsonDocument> parse_json_text(const QByteArray& data, JsonTopLevel expected,
                                             const app::log::MessageCallback& report)
{
    auto fail = [&report](const QString& reason) -> std::optional<QJsonDocument> {
        if ( report )
            report(reason);
        return {};
    };

    // Counted before parsing: the parser and the model built from its result take tens of
    // times the text's size.
    const QString over_budget = JsonBudget::check(data);
    if ( !over_budget.isEmpty() )
        return fail(over_budget);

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
