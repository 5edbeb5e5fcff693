#pragma once

#include <QCborValue>
#include <QStringView>

#include <functional>
#include <string_view>

namespace orvanth::io::lottie {

/**
 * Receiver of a JSON document, one token at a time: the Lottie exporter writes through
 * it so that a large animation goes out as it is converted instead of as a whole tree.
 */
class JsonSink
{
public:
    /// Writes the content a placeholder stands for, with its number, through the sink.
    using Deferred = std::function<void(qint64 index, JsonSink& sink)>;

    /// Tag of a placeholder value (its tagged value is the number given to `Deferred`).
    static constexpr QCborTag deferred_tag = QCborTag(0x6f72);

    virtual ~JsonSink();

    virtual void begin_object() = 0;
    virtual void end_object() = 0;
    virtual void begin_array() = 0;
    virtual void end_array() = 0;
    /// The name of the next member of the object being written.
    virtual void key(const QString& name) = 0;
    /// A value that is neither a map, an array nor a placeholder.
    virtual void scalar(const QCborValue& value) = 0;
    /// A text value; the same as scalar(), without the copy a QCborValue makes of it.
    virtual void string(const QString& text);
    /// A text value that is printable ASCII without quotes or backslashes, so needs no escaping.
    virtual void plain_string(std::string_view text);

    /// Writes @p value: maps and arrays member by member, placeholders through `deferred`.
    void value(const QCborValue& value);

    void set_deferred(Deferred callback) { deferred = std::move(callback); }

    /// A placeholder for content written when the writing reaches it.
    static QCborValue placeholder(qint64 index) { return QCborValue(deferred_tag, index); }

private:
    Deferred deferred;
};

} // namespace orvanth::io::lottie
