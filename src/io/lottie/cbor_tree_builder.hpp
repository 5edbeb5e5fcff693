#pragma once

#include <QCborArray>
#include <QCborMap>

#include <vector>

#include "io/lottie/json_sink.hpp"

namespace orvanth::io::lottie {

/// A sink that builds the document as a CBOR tree, for callers that look at it before writing.
class CborTreeBuilder : public JsonSink
{
public:
    void begin_object() override;
    void end_object() override;
    void begin_array() override;
    void end_array() override;
    void key(const QString& name) override;
    void scalar(const QCborValue& value) override;

    /// The top-level value written so far.
    QCborValue take() { return std::move(result); }

private:
    struct Level
    {
        bool object;
        QCborMap map;
        QCborArray array;
        QString key;
    };

    void put(const QCborValue& value);

    std::vector<Level> levels;
    QCborValue result;
};

} // namespace orvanth::io::lottie
