#include "io/svg/detail/xml_budget.hpp"

#include <QCoreApplication>
#include <QXmlStreamReader>

#include <cstring>

#include "io/svg/svg_parse_error.hpp"

namespace orvanth::io::svg::detail {

namespace {

/// Where @p token next starts at or after @p from, or @p end.
const char* find(const char* from, const char* end, const char* token)
{
    const std::size_t length = std::strlen(token);
    for ( const char* at = from; end - at >= std::ptrdiff_t(length); at++ )
    {
        at = static_cast<const char*>(std::memchr(at, token[0], std::size_t(end - at)));
        if ( !at || end - at < std::ptrdiff_t(length) )
            break;
        if ( std::memcmp(at, token, length) == 0 )
            return at;
    }
    return end;
}

/// Just past the '>' closing the tag that starts at @p from, skipping quoted values, or @p end.
const char* tag_end(const char* from, const char* end)
{
    for ( const char* at = from; at < end; at++ )
    {
        if ( *at == '"' || *at == '\'' )
        {
            at = static_cast<const char*>(std::memchr(at + 1, *at, std::size_t(end - at - 1)));
            if ( !at )
                return end;
        }
        else if ( *at == '>' )
        {
            return at + 1;
        }
    }
    return end;
}

/**
 * Whether the text is certainly within both limits, from its bytes alone.
 *
 * The streaming reader costs about a twentieth of a whole import; this scan, a small part
 * of that. Markup in XML is plain ASCII in any ASCII-compatible encoding, and outside
 * comments, character data, instructions and quoted values a '<' always opens a tag. Text
 * it cannot vouch for (other encodings, a document type with its own declarations, whose
 * entities may hold elements) is left to the reader, as is every text over a limit, so
 * that the error names the place the reader stops at.
 */
bool surely_within(const QByteArray& xml, int element_limit, int depth_limit)
{
    const char* at = xml.constData();
    const char* const end = at + xml.size();
    // A NUL byte means UTF-16 or UTF-32, where the markup is not plain bytes.
    if ( std::memchr(at, 0, std::size_t(xml.size())) )
        return false;

    int elements = 0;
    int depth = 0;
    while ( true )
    {
        at = static_cast<const char*>(std::memchr(at, '<', std::size_t(end - at)));
        if ( !at || at + 1 >= end )
            return true;
        const char next = at[1];
        if ( next == '/' )
        {
            depth--;
            at = tag_end(at + 2, end);
        }
        else if ( next == '?' )
        {
            at = find(at + 2, end, "?>");
        }
        else if ( next == '!' )
        {
            if ( end - at >= 4 && std::memcmp(at, "<!--", 4) == 0 )
                at = find(at + 4, end, "-->");
            else if ( end - at >= 9 && std::memcmp(at, "<![CDATA[", 9) == 0 )
                at = find(at + 9, end, "]]>");
            else
            {
                // A document type without an internal subset only names its definition.
                const char* close = tag_end(at + 2, end);
                if ( std::memchr(at, '[', std::size_t(close - at)) )
                    return false;
                at = close;
            }
        }
        else
        {
            if ( ++depth > depth_limit || ++elements > element_limit )
                return false;
            const char* close = tag_end(at + 1, end);
            if ( close - at >= 2 && close[-1] == '>' && close[-2] == '/' )
                depth--;
            at = close;
        }
    }
}

} // namespace

void XmlBudget::check(const QByteArray& xml, int element_limit, int depth_limit)
{
    if ( surely_within(xml, element_limit, depth_limit) )
        return;

    QXmlStreamReader reader(xml);
    int elements = 0;
    int depth = 0;
    while ( !reader.atEnd() )
    {
        switch ( reader.readNext() )
        {
            case QXmlStreamReader::StartElement:
                if ( ++depth > depth_limit )
                    throw SvgParseError(
                        QCoreApplication::translate("SvgParser", "Elements are nested more than %1 deep").arg(depth_limit),
                        int(reader.lineNumber()), int(reader.columnNumber())
                    );
                if ( ++elements > element_limit )
                    throw SvgParseError(
                        QCoreApplication::translate("SvgParser", "The file has more than %1 elements").arg(element_limit),
                        int(reader.lineNumber()), int(reader.columnNumber())
                    );
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                break;
            default:
                break;
        }
    }
}

} // namespace orvanth::io::svg::detail
