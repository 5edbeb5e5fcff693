/*
 * The constructor does all the work: it runs the reader over an in-memory buffer and fills the
 * result and messages, which tests then inspect.
 */
#pragma once

// A document opened from native-format text, with what the reader said about it.

#include <ostream>
#include <vector>

#include <QBuffer>

#include "io/orvanth/orvanth_format.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"

namespace orvanth::test {

struct Message
{
    QString text;
    app::log::Severity severity;
    bool operator==(const Message& o) const { return text == o.text && severity == o.severity; }
};

inline void PrintTo(const Message& m, std::ostream* os) { *os << int(m.severity) << ":" << m.text.toStdString(); }

struct Opened
{
    model::Document document;
    bool result = false;
    std::vector<Message> messages;

    explicit Opened(const QByteArray& text)
    {
        io::orvanth::OrvanthFormat format;
        // Connected before open(), so no message is lost. Capturing this is sound because the
        // connection ends with the local format.
        QObject::connect(&format, &io::ImportExport::message, [this](const QString& text, app::log::Severity s) {
            messages.push_back({text, s});
        });
        // QBuffer needs a non-const array, hence the copy.
        QByteArray data = text;
        QBuffer buffer(&data);
        result = format.open(buffer, QStringLiteral("test.rawr"), &document, {});
    }

    // Needs at least one composition, so check result first.
    model::Composition* composition() { return document.assets()->compositions->values[0]; }
};

} // namespace orvanth::test
