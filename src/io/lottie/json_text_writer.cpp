#include "io/lottie/json_text_writer.hpp"

#include <QIODevice>
#include <QLocale>

#include <cmath>

namespace orvanth::io::lottie {

namespace {

constexpr int indent_width = 4;
constexpr int compact_decimals = 3;
/// From this rounded magnitude on, three decimals in fixed notation would no longer be the short form.
constexpr double compact_fixed_limit = 100000;
/// Text kept before it goes to the device.
constexpr qsizetype block_size = 1 << 16;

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

void append_number(QByteArray& out, double value, bool compact)
{
    QByteArray text = compact ? compact_number(value)
                              : QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    if ( text.endsWith(".000") )
        text.chop(4);
    out += text;
}

} // namespace

JsonTextWriter::JsonTextWriter(QIODevice* device, bool compact) : device(device), compact(compact)
{
    if ( device )
        out.reserve(block_size + block_size / 4);
}

void JsonTextWriter::indent(int level)
{
    if ( !compact )
        out.append(qsizetype(indent_width) * level, ' ');
}

void JsonTextWriter::before_value()
{
    if ( levels.empty() || levels.back().object )
        return;
    Level& array = levels.back();
    if ( !array.empty )
        out += compact ? "," : ",\n";
    array.empty = false;
    indent(array.content_indent);
}

void JsonTextWriter::open(char bracket, bool object)
{
    before_value();
    // A value takes the indentation of what holds it; the top-level object's members have none.
    const bool top = levels.empty();
    const int level = top ? 0 : levels.back().content_indent;
    out += bracket;
    if ( !compact )
        out += '\n';
    levels.push_back({object, true, top ? 0 : level + 1, level});
}

void JsonTextWriter::close(char bracket)
{
    const Level level = levels.back();
    levels.pop_back();
    if ( !compact && !level.empty )
        out += '\n';
    indent(level.close_indent);
    out += bracket;
    if ( levels.empty() && !compact )
        out += '\n';
    flush_if_full();
}

void JsonTextWriter::begin_object()
{
    open('{', true);
}

void JsonTextWriter::end_object()
{
    close('}');
}

void JsonTextWriter::begin_array()
{
    open('[', false);
}

void JsonTextWriter::end_array()
{
    close(']');
}

void JsonTextWriter::key(const QString& name)
{
    Level& object = levels.back();
    if ( !object.empty )
        out += compact ? "," : ",\n";
    object.empty = false;
    indent(object.content_indent);
    out += '"';
    append_escaped(out, name);
    out += compact ? "\":" : "\": ";
}

void JsonTextWriter::scalar(const QCborValue& value)
{
    before_value();
    switch ( value.type() )
    {
        case QCborValue::Integer:
            out += QByteArray::number(value.toInteger());
            break;
        case QCborValue::Double:
        {
            const double number = value.toDouble();
            if ( std::isfinite(number) )
                append_number(out, number, compact);
            else
                out += "null";
            break;
        }
        case QCborValue::String:
            out += '"';
            append_escaped(out, value.toString());
            out += '"';
            break;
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

void JsonTextWriter::flush_if_full()
{
    if ( !device || out.size() < block_size )
        return;
    if ( device->write(out) != out.size() )
        failed = true;
    out.truncate(0);
}

bool JsonTextWriter::finish()
{
    if ( device && !out.isEmpty() )
    {
        if ( device->write(out) != out.size() )
            failed = true;
        out.truncate(0);
    }
    return !failed;
}

} // namespace orvanth::io::lottie
