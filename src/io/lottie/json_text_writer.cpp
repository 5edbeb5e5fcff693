#include "io/lottie/json_text_writer.hpp"

#include <QIODevice>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace orvanth::io::lottie {

namespace {

constexpr int indent_width = 4;
constexpr int compact_decimals = 3;
/// From this rounded magnitude on, three decimals in fixed notation would no longer be the short form.
constexpr double compact_fixed_limit = 100000;
/// Text kept before it goes to the device.
constexpr std::size_t block_size = 1 << 16;

void append_bytes(std::string& out, const QByteArray& bytes)
{
    out.append(bytes.constData(), std::size_t(bytes.size()));
}

void append_hex_escape(std::string& out, ushort unit)
{
    static const char digits[] = "0123456789abcdef";
    out += "\\u";
    out += digits[(unit >> 12) & 0xf];
    out += digits[(unit >> 8) & 0xf];
    out += digits[(unit >> 4) & 0xf];
    out += digits[unit & 0xf];
}

/// Whether @p unit stands for itself inside a JSON string: printable ASCII but the quote and backslash.
constexpr bool plain_unit(char16_t unit)
{
    return unit >= 0x20 && unit < 0x80 && unit != '"' && unit != '\\';
}

/// Appends @p text escaped, without an intermediate copy: documents hold many short strings.
void append_escaped(std::string& out, QStringView text)
{
    const qsizetype size = text.size();
    const char16_t* units = text.utf16();
    for ( qsizetype i = 0; i < size; i++ )
    {
        // Runs of printable ASCII, nearly all the text of a file (keys, identifiers,
        // names), go in at once rather than a character at a time.
        qsizetype run = i;
        while ( run < size && plain_unit(units[run]) )
            run++;
        while ( i < run )
        {
            char chunk[64];
            const qsizetype count = std::min<qsizetype>(run - i, qsizetype(sizeof(chunk)));
            for ( qsizetype j = 0; j < count; j++ )
                chunk[j] = char(units[i + j]);
            out.append(chunk, std::size_t(count));
            i += count;
        }
        if ( i == size )
            break;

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
            append_bytes(out, text.mid(i, 2).toUtf8());
            i++;
        }
        else if ( c.isSurrogate() )
        {
            // A lone surrogate has no UTF-8 form.
            append_hex_escape(out, u);
        }
        else
        {
            append_bytes(out, QStringView(&c, 1).toUtf8());
        }
    }
}

/// Writes a value of @p magnitude thousandths, with its sign, to @p p: where the text ends.
char* write_thousandths(char* p, char* end, bool negative, unsigned long long magnitude)
{
    if ( negative )
        *p++ = '-';
    p = std::to_chars(p, end, magnitude / 1000).ptr;
    const unsigned fraction = unsigned(magnitude % 1000);
    *p++ = '.';
    *p++ = char('0' + fraction / 100);
    *p++ = char('0' + fraction / 10 % 10);
    *p++ = char('0' + fraction % 10);
    return p;
}

/**
 * Appends @p value with three decimals, the text QByteArray::number(value, 'f', 3) gives,
 * without its temporary strings: a drawing's export writes millions of numbers.
 * Only for magnitudes below compact_fixed_limit, where the text fits the buffer.
 */
void append_fixed(std::string& out, double value)
{
    // Qt writes a negative zero without its sign.
    if ( value == 0 )
        value = 0;
    char buffer[32];
    char* end = buffer + sizeof(buffer);
    // Qt rounds a value exactly halfway between two thousandths away from zero, where
    // to_chars rounds to even. Only multiples of 1/16 can lie exactly halfway, and for
    // them the product by 1000 is exact.
    const double thousandths = value * 1000;
    const double sixteenths = value * 16;
    const double magnitude = std::abs(thousandths);
    const double whole = std::floor(magnitude);
    const double fraction = magnitude - whole;
    if ( sixteenths == std::floor(sixteenths) && fraction == 0.5 )
    {
        end = write_thousandths(buffer, end, value < 0, (unsigned long long)whole + 1);
    }
    // The product is within a hundred-millionth of the exact one below the limit: away
    // from halfway it rounds to the same thousandth, without to_chars' exact (and slow)
    // decimal expansion.
    else if ( std::abs(fraction - 0.5) > 1e-6 )
    {
        end = write_thousandths(buffer, end, value < 0, (unsigned long long)whole + (fraction > 0.5 ? 1 : 0));
    }
    else
    {
        end = std::to_chars(buffer, end, value, std::chars_format::fixed, compact_decimals).ptr;
    }
    // Whole numbers are written without their decimals.
    if ( end - buffer >= 4 && std::memcmp(end - 4, ".000", 4) == 0 )
        end -= 4;
    out.append(buffer, std::size_t(end - buffer));
}

void append_text_number(std::string& out, QByteArray text)
{
    if ( text.endsWith(".000") )
        text.chop(4);
    append_bytes(out, text);
}

void append_number(std::string& out, double value, bool compact)
{
    if ( !compact )
    {
        append_text_number(out, QByteArray::number(value, 'g', QLocale::FloatingPointShortest));
        return;
    }

    // Well inside the limit the fixed form is the answer: no need to read it back.
    if ( std::abs(value) < compact_fixed_limit - 1 )
    {
        append_fixed(out, value);
        return;
    }
    QByteArray fixed = QByteArray::number(value, 'f', compact_decimals);
    double rounded = fixed.toDouble();
    if ( std::abs(rounded) < compact_fixed_limit )
    {
        append_text_number(out, fixed);
        return;
    }

    // Four significant digits in exponent form would turn 123456 into 123500: write the
    // rounded value exactly instead, in whichever notation is shortest.
    append_text_number(out, QByteArray::number(rounded, 'g', QLocale::FloatingPointShortest));
}

void append_integer(std::string& out, qint64 value)
{
    char buffer[24];
    const char* end = std::to_chars(buffer, buffer + sizeof(buffer), value).ptr;
    out.append(buffer, std::size_t(end - buffer));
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
        out.append(std::size_t(indent_width) * std::size_t(level), ' ');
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
    const bool first = object.empty;
    object.empty = false;

    // Keys are short plain names, a million of them in a large drawing: in compact text
    // each goes in as one piece, with its separator, quotes and colon.
    constexpr qsizetype short_key = 32;
    if ( compact && name.size() <= short_key )
    {
        char piece[short_key + 4];
        char* p = piece;
        if ( !first )
            *p++ = ',';
        *p++ = '"';
        const char16_t* units = QStringView(name).utf16();
        const char16_t* const units_end = units + name.size();
        for ( ; units != units_end; units++ )
        {
            if ( !plain_unit(*units) )
                break;
            *p++ = char(*units);
        }
        if ( units == units_end )
        {
            *p++ = '"';
            *p++ = ':';
            out.append(piece, std::size_t(p - piece));
            return;
        }
    }

    if ( !first )
        out += compact ? "," : ",\n";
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
            append_integer(out, value.toInteger());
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

void JsonTextWriter::string(const QString& text)
{
    before_value();
    out += '"';
    append_escaped(out, text);
    out += '"';
}

void JsonTextWriter::plain_string(std::string_view text)
{
    before_value();
    out += '"';
    out += text;
    out += '"';
}

void JsonTextWriter::write_out()
{
    if ( device->write(out.data(), qint64(out.size())) != qint64(out.size()) )
        failed = true;
    // Emptied, keeping its room for the next block.
    out.clear();
}

QByteArray JsonTextWriter::take()
{
    QByteArray text(out.data(), qsizetype(out.size()));
    out.clear();
    return text;
}

JsonTextWriter JsonTextWriter::part(bool first) const
{
    JsonTextWriter part(nullptr, compact);
    part.levels.push_back(levels.back());
    part.levels.back().empty = first && levels.back().empty;
    return part;
}

void JsonTextWriter::append(JsonTextWriter& part)
{
    if ( part.out.empty() )
        return;
    out += part.out;
    part.out.clear();
    levels.back().empty = false;
    flush_if_full();
}

void JsonTextWriter::flush_if_full()
{
    if ( !device || out.size() < block_size )
        return;
    write_out();
}

bool JsonTextWriter::finish()
{
    if ( device && !out.empty() )
        write_out();
    return !failed;
}

} // namespace orvanth::io::lottie
