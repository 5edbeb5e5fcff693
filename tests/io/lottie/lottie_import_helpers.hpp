#pragma once

// Runs the Lottie import on JSON text and keeps every message it sent.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QStringList>

#include "io/lottie/lottie_format.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/document.hpp"
#include "utils/gzip/gzip.hpp"

/// Readable strings in test failures.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace orvanth::test {

struct LottieImport
{
    std::unique_ptr<model::Document> document = std::make_unique<model::Document>();
    std::vector<std::pair<QString, app::log::Severity>> messages;
    bool ok = false;

    model::Composition* main() const { return document->assets()->compositions->values[0]; }
    model::Composition* comp(int index) const { return document->assets()->compositions->values[index]; }

    QStringList texts(app::log::Severity severity) const
    {
        QStringList list;
        for ( const auto& [text, sev] : messages )
            if ( sev == severity )
                list.push_back(text);
        return list;
    }
    QStringList warnings() const { return texts(app::log::Warning); }
    QStringList errors() const { return texts(app::log::Error); }
    QStringList infos() const { return texts(app::log::Info); }
};

/// Records the messages @p format sends while @p run runs.
template<class Func>
std::vector<std::pair<QString, app::log::Severity>> record_messages(io::ImportExport& format, const Func& run)
{
    std::vector<std::pair<QString, app::log::Severity>> messages;
    auto connection = QObject::connect(&format, &io::ImportExport::message,
        [&messages](const QString& text, app::log::Severity severity) { messages.emplace_back(text, severity); });
    run();
    QObject::disconnect(connection);
    return messages;
}

/// Imports @p text as if read from a file in @p folder (none: from memory).
inline LottieImport import_lottie(const QByteArray& text, const QString& folder = {})
{
    io::lottie::LottieFormat format;
    LottieImport result;
    result.messages = record_messages(format, [&] {
        result.ok = format.load_json(text, result.document.get(), folder);
    });
    return result;
}

inline LottieImport import_lottie(const QJsonObject& json, const QString& folder = {})
{
    return import_lottie(QJsonDocument(json).toJson(QJsonDocument::Compact), folder);
}

/// @p data compressed as a sticker is.
inline QByteArray gzipped(const QByteArray& data)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(utils::gzip::compress(data, buffer, {}));
    return out;
}

/// Parses JSON written in a test, which must be valid.
inline QJsonObject json_object(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace orvanth::test
