/*
 * Counts opening braces and brackets in one pass over the raw bytes, tracking only whether it is
 * inside a string, and does not check that the text is valid JSON.
 */
#include "io/json_budget.hpp"

#include <QCoreApplication>

namespace orvanth::io {

qint64 JsonBudget::count_containers(const QByteArray& text, qint64 limit)
{
    qint64 count = 0;
    bool in_string = false;
    bool escaped = false;
    for ( const char c : text )
    {
        if ( in_string )
        {
            // An escaped quote does not end the string: {"a":"\"["} counts 1, as the bracket is
            // still inside it.
            if ( escaped )
                escaped = false;
            else if ( c == '\\' )
                escaped = true;
            else if ( c == '"' )
                in_string = false;
        }
        else if ( c == '"' )
        {
            in_string = true;
        }
        else if ( c == '{' || c == '[' )
        {
            // Stops at limit + 1, enough for check() to refuse; exactly the limit passes.
            if ( ++count > limit )
                return count;
        }
    }
    return count;
}

QString JsonBudget::check(const QByteArray& text, qint64 limit)
{
    if ( count_containers(text, limit) <= limit )
        return {};
    return QCoreApplication::translate("JsonBudget", "The file has more than %1 objects and arrays: it is not read")
        .arg(limit);
}

} // namespace orvanth::io
