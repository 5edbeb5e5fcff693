#pragma once

#include <QByteArray>

#include <string>
#include <vector>

#include "io/lottie/json_sink.hpp"

class QIODevice;

namespace orvanth::io::lottie {

/**
 * JSON text, UTF-8, in the layout of QJsonDocument::toJson, keys in the order written.
 * Compact mode writes doubles with at most three decimals; indented mode writes the
 * shortest text that reads back exactly and leaves the top-level members unindented.
 *
 * With a device the text goes out in blocks as it is written; without one it is kept
 * for `take`.
 */
class JsonTextWriter : public JsonSink
{
public:
    JsonTextWriter(QIODevice* device, bool compact);

    void begin_object() override;
    void end_object() override;
    void begin_array() override;
    void end_array() override;
    void key(const QString& name) override;
    void scalar(const QCborValue& value) override;
    void string(const QString& text) override;
    void plain_string(std::string_view text) override;

    /// Writes what is left to the device; false when any write to it failed.
    bool finish();
    /// The text written, when there is no device.
    QByteArray take();

    /**
     * A writer, without a device, of values that continue the array this one has open,
     * after what it holds so far and, unless @p first, after values written by other
     * parts: the values can be written apart (on other threads) and added in order.
     */
    JsonTextWriter part(bool first) const;
    /// Adds the values written by @p part, one of this writer's parts; empties it.
    void append(JsonTextWriter& part);

private:
    struct Level
    {
        bool object;
        bool empty = true;
        /// Indentation of the members, and of the closing bracket.
        int content_indent;
        int close_indent;
    };

    void open(char bracket, bool object);
    void close(char bracket);
    /// Separator and indentation ahead of an array element.
    void before_value();
    void indent(int level);
    void flush_if_full();
    void write_out();

    QIODevice* device;
    bool compact;
    bool failed = false;
    /// A standard string: appending to it is inline, where QByteArray calls out for each piece.
    std::string out;
    std::vector<Level> levels;
};

} // namespace orvanth::io::lottie
