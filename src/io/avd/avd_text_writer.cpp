/*
 * Elements are appended as indented XML to one string, which goes to the device whenever it
 * reaches a block and once more in finish(). begin() leaves its start tag unfinished, and the next
 * begin() or end() settles whether it closes as ">" or "/>". The stack of open tags gives both the
 * indent and the end tag's name, so begin() and end() must pair up.
 */
#include "io/avd/avd_text_writer.hpp"

#include <QIODevice>

#include <algorithm>

#include "io/avd/avd_element.hpp"
#include "io/dom_text.hpp"

namespace orvanth::io::avd {

namespace {

/// Characters held before they go to the device, as UTF-8.
constexpr qsizetype block_size = 1 << 15;
constexpr int indent_width = 4;

} // namespace

void TextWriter::begin(const Element& element)
{
    // Ends the parent's line before this one starts. The element's own tag is pushed last, so the
    // indent counts only its ancestors.
    close_start_tag();
    indent();
    out += u'<';
    out += element.tag();

    // Sorting pointers leaves the element's own attribute order alone and copies no strings.
    std::vector<const Element::Attribute*> sorted;
    sorted.reserve(element.attributes().size());
    for ( const Element::Attribute& attribute : element.attributes() )
        sorted.push_back(&attribute);
    std::sort(sorted.begin(), sorted.end(), [](const Element::Attribute* a, const Element::Attribute* b) {
        return dom_attribute_before(a->first, b->first);
    });
    for ( const Element::Attribute* attribute : sorted )
    {
        out += u' ';
        out += attribute->first;
        out += QLatin1String("=\"");
        append_dom_escaped(out, attribute->second, true);
        out += u'"';
    }

    open.push_back(element.tag());
    start_tag_open = true;
}

void TextWriter::end()
{
    // Popped before the indent so that the end tag lines up with its start tag: with two tags
    // open, the inner one gets 4 spaces both times.
    const QString tag = std::move(open.back());
    open.pop_back();
    if ( start_tag_open )
    {
        out += QLatin1String("/>\n");
        start_tag_open = false;
    }
    else
    {
        indent();
        out += QLatin1String("</");
        out += tag;
        out += QLatin1String(">\n");
    }
    // Only between elements: a block never ends inside a character's surrogate pair.
    flush_if_full();
}

void TextWriter::write(const Element& element)
{
    begin(element);
    for ( const auto& child : element.children() )
        write(*child);
    end();
}

bool TextWriter::finish()
{
    if ( !out.isEmpty() )
        write_out();
    return !failed;
}

void TextWriter::close_start_tag()
{
    if ( !start_tag_open )
        return;
    out += QLatin1String(">\n");
    start_tag_open = false;
}

void TextWriter::indent()
{
    out.resize(out.size() + qsizetype(open.size()) * indent_width, u' ');
}

void TextWriter::flush_if_full()
{
    if ( out.size() >= block_size )
        write_out();
}

void TextWriter::write_out()
{
    const QByteArray bytes = out.toUtf8();
    // A short write counts as a failure too. The flag is never reset, so a later good write can't
    // hide it.
    if ( device.write(bytes) != bytes.size() )
        failed = true;
    // Emptied, keeping its room for the next block.
    out.resize(0);
}

} // namespace orvanth::io::avd
