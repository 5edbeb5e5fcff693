#pragma once

#include <QByteArray>
#include <QString>

namespace orvanth::io {

/**
 * Bounds the work of reading a JSON text, not only its size.
 *
 * A JSON parser and the model built from it take tens of times the text's size, so a
 * compressed file well under the byte cap can still exhaust memory. This counts the
 * objects and arrays with a scan that allocates nothing, before anything is built.
 */
struct JsonBudget
{
    /// Most objects and arrays a document file may hold.
    static constexpr qint64 max_containers = 500'000;

    /// Objects and arrays in @p text, outside strings; stops counting past @p limit.
    static qint64 count_containers(const QByteArray& text, qint64 limit = max_containers);

    /// Empty when @p text is within the budget, else the message that refuses it.
    static QString check(const QByteArray& text, qint64 limit = max_containers);
};

} // namespace orvanth::io
