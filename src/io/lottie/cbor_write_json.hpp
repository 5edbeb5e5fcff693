#pragma once

#include <QByteArray>
#include <QCborMap>

namespace orvanth::io::lottie {

/**
 * JSON text of @p object, UTF-8, in the layout of QJsonDocument::toJson, keys in insertion
 * order. Compact mode writes doubles with at most three decimals; indented mode writes the
 * shortest text that reads back exactly and leaves the top-level members unindented.
 */
QByteArray cbor_write_json(const QCborMap& object, bool compact);

} // namespace orvanth::io::lottie
