#include "io/lottie/cbor_write_json.hpp"

#include <QCborArray>
#include <QCborValue>
#include <QLocale>

#include <cmath>

namespace orvanth::io::lottie {

namespace {

constexpr int indent_width = 4;
constexpr int compact_decimals = 3;
/// From this rounded magnitude on, three decimals in fixed notation would no longer be the short form.
constexpr double compact_fixed_limit = 100000;

QByteArray indentation(int indent, bool compact)
{
    if ( compact )
        return {};
    return QByteArray(indent_width * indent, ' ');
}

void append_hex_escape(QByteArray& out, ushort unit)
{
    static const char digits[] = "0123456789abcdef";
    out += "\\u";
    out += digits[(unit >> 12) & 0xf];
    out += digits[(unit >> 8) & 0xf];
    out += digits[(unit >> 4) & 0xf];
    out += digits[unit & 0xf];
}

/// Appends @p text escaped, without an intermediate copy: documents hold many short strings.
void append_escaped(QByteArray& out, QStringView text)
{
    const qsizetype size = text.size();
    for ( qsizetype i = 0; i < size; i++ )
    {
        QChar c = text[i];
        ushort u = c.unicode();
        switch ( u )
        {
            case '"': out += "\\\""; continue;
            case '\\': out += "\\\\"; continue;
            case '\b': out += "\\b"; continue;
            case '\f': out += "\\f"; continue;
            case '\n': out += "\\n"; continue;
            case '\r': out += "\\r"; continue;
            case '\t': out += "\\t"; continue;
            default: break;
        }

        if ( u < 0x20 )
        {
            append_hex_escape(out, u);
        }
        else if ( u < 0x80 )
        {
            out += char(u);
        }
        else if ( c.isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate() )
        {
            out += text.mid(i, 2).toUtf8();
            i++;
        }
        else if ( c.isSurrogate() )
        {
            // A lone surrogate has no UTF-8 form.
            append_hex_escape(out, u);
        }
        else
        {
            out += QStringView(&c, 1).toUtf8();
        }
    }
}

QByteArray compact_number(double value)
{
    QByteArray fixed = QByteArray::number(value, 'f', compact_decimals);
    // Well inside the limit the fixed form is the answer: no need to read it back.
    if ( std::abs(value) < compact_fixed_limit - 1 )
        return fixed;
    double rounded = fixed.toDouble();
    if ( std::abs(rounded) < compact_fixed_limit )
        return fixed;

    // Four significant digits in exponent form would turn 123456 into 123500: write the
    // rounded value exactly instead, in whichever notation is shortest.
    return QByteArray::number(rounded, 'g', QLocale::FloatingPointShortest);
}

QByteArray number_text(double value, bool compact)
{
    QByteArray text = compact ? compact_number(value)
                              : QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    if ( text.endsWith(".000") )
        text.chop(4);
    return text;
}

void objectContentToJson(const QCborMap& map, QByteArray& out, int indent, bool compact);

void valueToJson(const QCborValue& value, QByteArray& out, int indent, bool compact)
{
    switch ( value.type() )
    {
        case QCborValue::Integer:
            out += QByteArray::number(value.toInteger());
            break;
        case QCborValue::Double:
        {
            double number = value.toDouble();
            if ( std::isfinite(number) )
                out += number_text(number, compact);
            else
                out += "null";
            break;
        }
        case QCborValue::String:
            out += '"';
            append_escaped(out, value.toString());
            out += '"';
            break;
        case QCborValue::Array:
        {
            const QCborArray array = value.toArray();
            out += compact ? "[" : "[\n";
            bool first = true;
            for ( const QCborValue& element : array )
            {
                if ( !first )
                    out += compact ? "," : ",\n";
                first = false;
                out += indentation(indent + 1, compact);
                valueToJson(element, out, indent + 1, compact);
            }
            if ( !compact && !array.isEmpty() )
                out += '\n';
            out += indentation(indent, compact);
            out += ']';
            break;
        }
        case QCborValue::Map:
        {
            out += compact ? "{" : "{\n";
            objectContentToJson(value.toMap(), out, compact ? indent : indent + 1, compact);
            out += indentation(indent, compact);
            out += '}';
            break;
        }
        case QCborValue::True:
            out += "true";
            break;
        case QCborValue::False:
            out += "false";
            break;
        default:
            out += "null";
            break;
    }
}

void objectContentToJson(const QCborMap& map, QByteArray& out, int indent, bool compact)
{
    if ( map.isEmpty() )
        return;

    bool first = true;
    for ( auto it = map.cbegin(); it != map.cend(); ++it )
    {
        if ( !first )
            out += compact ? "," : ",\n";
        first = false;

        out += indentation(indent, compact);
        out += '"';
        const QCborValue key = it.key();
        if ( key.isString() )
            append_escaped(out, key.toString());
        out += compact ? "\":" : "\": ";
        valueToJson(it.value(), out, indent, compact);
    }
    if ( !compact )
        out += '\n';
}

} // namespace

QByteArray cbor_write_json(const QCborMap& object, bool compact)
{
    QByteArray out = compact ? "{" : "{\n";
    objectContentToJson(object, out, 0, compact);
    out += compact ? "}" : "}\n";
    return out;
}

} // namespace orvanth::io::lottie
