/*
 * Reads numbers from text, avoiding Qt's number reader for common forms. to_double() first tries
 * plain_decimal(), which checks the whole text against a narrow grammar before from_chars converts
 * it; what that refuses goes to Qt, so a refusal only costs time. match_length() works apart from
 * these: it locates a number and its unit and returns views, so the text must outlive the result.
 */
#include "io/svg/detail/number_text.hpp"

#include <charconv>
#include <cmath>

namespace orvanth::io::svg::detail {

namespace {

bool is_digit(char16_t c)
{
    return c >= '0' && c <= '9';
}

/// End of the digits from @p i on.
qsizetype skip_digits(QStringView text, qsizetype i)
{
    while ( i < text.size() && is_digit(text[i].unicode()) )
        i++;
    return i;
}

/// Plain decimal text, [+-]?digits[.digits][e[+-]digits], read by from_chars; false for
/// anything else and for values out of range, which Qt's reader answers in its own way.
bool plain_decimal(QStringView text, double& value)
{
    constexpr qsizetype longest = 64;
    const qsizetype size = text.size();
    if ( size == 0 || size >= longest )
        return false;
    char buffer[longest];
    for ( qsizetype i = 0; i < size; i++ )
    {
        const char16_t c = text[i].unicode();
        // The cast below would cut a wider character down to a false digit: U+0131 would become
        // 0x31, which is "1".
        if ( c >= 0x80 )
            return false;
        buffer[i] = char(c);
    }

    const char* begin = buffer;
    const char* end = buffer + size;
    // from_chars takes no plus sign.
    if ( *begin == '+' )
    {
        begin++;
        // With the plus dropped, "+-5" would otherwise read as -5.
        if ( begin < end && *begin == '-' )
            return false;
    }
    const char* p = begin;
    if ( p < end && *p == '-' )
        p++;
    bool digits = false;
    bool nonzero = false;
    for ( ; p < end && *p >= '0' && *p <= '9'; p++ )
    {
        digits = true;
        // Tells a true zero such as "0e5" from a value too small for a double, such as "1e-400".
        nonzero |= *p != '0';
    }
    if ( p < end && *p == '.' )
    {
        for ( p++; p < end && *p >= '0' && *p <= '9'; p++ )
        {
            digits = true;
            nonzero |= *p != '0';
        }
    }
    // Digits on one side of the point are enough: ".5" and "5." pass, "-" and "." do not.
    if ( !digits )
        return false;
    if ( p < end && (*p == 'e' || *p == 'E') )
    {
        p++;
        if ( p < end && (*p == '+' || *p == '-') )
            p++;
        const char* exponent = p;
        while ( p < end && *p >= '0' && *p <= '9' )
            p++;
        if ( p == exponent )
            return false;
    }
    if ( p != end )
        return false;

    double result = 0;
    const auto read = std::from_chars(begin, end, result);
    // Overflow and underflow to zero are failures Qt reports with values of its own.
    if ( read.ec != std::errc() || read.ptr != end || !std::isfinite(result) || (result == 0 && nonzero) )
        return false;
    value = result;
    return true;
}

} // namespace

double to_double(QStringView text, bool* ok)
{
    double value = 0;
    if ( plain_decimal(text, value) )
    {
        if ( ok )
            *ok = true;
        return value;
    }
    return text.toDouble(ok);
}

LengthMatch match_length(QStringView text)
{
    const qsizetype size = text.size();
    // Each start is tried in turn, so text before the number is skipped.
    for ( qsizetype start = 0; start < size; start++ )
    {
        qsizetype i = start;
        if ( text[i] == u'-' || text[i] == u'+' )
            i++;
        const qsizetype whole_end = skip_digits(text, i);
        qsizetype number_end = whole_end;
        // A point counts only with a digit after it: "5.px" gives the number "5" and no unit, as
        // the unit must follow at once.
        if ( whole_end < size && text[whole_end] == u'.' && whole_end + 1 < size && is_digit(text[whole_end + 1].unicode()) )
            number_end = skip_digits(text, whole_end + 1);
        else if ( whole_end == i )
            continue;

        // An exponent only counts with its digits: "1em" is one em.
        if ( number_end < size && (text[number_end] == u'e' || text[number_end] == u'E') )
        {
            qsizetype e = number_end + 1;
            if ( e < size && (text[e] == u'-' || text[e] == u'+') )
                e++;
            const qsizetype exponent_end = skip_digits(text, e);
            if ( exponent_end > e )
                number_end = exponent_end;
        }

        qsizetype end = number_end;
        while ( end < size && text[end] >= u'a' && text[end] <= u'z' )
            end++;
        // For "x -1.5e2px;" the number is "-1.5e2", the unit "px" and the end 10, the index of the
        // semicolon.
        return {true, end, text.mid(start, number_end - start), text.mid(number_end, end - number_end)};
    }
    return {};
}

} // namespace orvanth::io::svg::detail
