/*
 * Turns a DOM tree into text by a depth-first walk that appends to one string, converted to UTF-8
 * at the end. Elements and plain text are written here, with attributes sorted and characters
 * escaped; other nodes are handed to QDom. Line breaks and indents are left out next to text,
 * since they would become part of the content.
 */
#include "io/dom_text.hpp"

#include <algorithm>
#include <vector>

#include <QDomNamedNodeMap>
#include <QIODevice>
#include <QTextStream>

namespace orvanth::io {

namespace {

/// Text and character data sections: no line breaks or indents are written next to them.
bool is_text(const QDomNode& node)
{
    return node.isText() || node.isCDATASection();
}

// Appends to a string the caller owns, which must outlive the writer. With an indent of 2, an
// element a holding an empty b gives a's start tag, a line break, two spaces, b, a line break and
// a's end tag.
class Writer
{
public:
    Writer(QString& out, int indent) : out(out), indent(indent) {}

    void write_children(const QDomNode& parent, int depth)
    {
        for ( QDomNode child = parent.firstChild(); !child.isNull(); child = child.nextSibling() )
            write_node(child, depth);
    }

private:
    void write_node(const QDomNode& node, int depth)
    {
        // Character data also answers true to isText(), so it is excluded from the text branch;
        // escaping it would change its content.
        if ( node.isElement() )
            write_element(node.toElement(), depth);
        else if ( node.isText() && !node.isCDATASection() )
            append_dom_escaped(out, node.nodeValue(), false);
        else
            write_other(node);
    }

    void write_indent(int depth)
    {
        // Both 0 and -1 add no spaces; they differ only in the line breaks, which -1 turns off.
        if ( indent > 0 )
            out += QString(depth * indent, u' ');
    }

    void write_line_end(const QDomNode& node)
    {
        // The last child has a null next sibling, which is not text, so it still ends its line and
        // the parent's end tag starts on a new one.
        if ( indent != -1 && !is_text(node.nextSibling()) )
            out += u'\n';
    }

    void write_element(const QDomElement& element, int depth)
    {
        if ( !is_text(element.previousSibling()) )
            write_indent(depth);
        out += u'<';
        out += element.tagName();

        const QDomNamedNodeMap map = element.attributes();
        attributes.clear();
        for ( int i = 0, n = map.count(); i < n; i++ )
            attributes.push_back(map.item(i).toAttr());
        // Names are unique within an element, so the sorted order does not depend on the order the
        // map gave.
        std::sort(attributes.begin(), attributes.end(), [](const QDomAttr& a, const QDomAttr& b) {
            return dom_attribute_before(a.name(), b.name());
        });
        for ( const QDomAttr& attribute : attributes )
        {
            out += u' ';
            out += attribute.name();
            out += QLatin1String("=\"");
            append_dom_escaped(out, attribute.value(), true);
            out += u'"';
        }

        const QDomNode first = element.firstChild();
        if ( first.isNull() )
        {
            out += QLatin1String("/>");
        }
        else
        {
            out += u'>';
            if ( !is_text(first) && indent != -1 )
                out += u'\n';
            // The children reuse and clear the attribute list, which is harmless because this
            // element's attributes are already written out.
            write_children(element, depth + 1);
            if ( !is_text(element.lastChild()) )
                write_indent(depth);
            out += QLatin1String("</");
            out += element.tagName();
            out += u'>';
        }
        write_line_end(element);
    }

    /// Comments, character data and processing instructions, which nothing here makes:
    /// QDom writes them itself.
    void write_other(const QDomNode& node)
    {
        // Append mode keeps what is already in the string; the stream flushes into it when it goes
        // out of scope, before the next direct append.
        QTextStream stream(&out, QIODevice::WriteOnly | QIODevice::Append);
        node.save(stream, indent);
    }

    QString& out;
    int indent;
    std::vector<QDomAttr> attributes;
};

} // namespace

void append_dom_escaped(QString& out, const QString& text, bool attribute)
{
    const qsizetype size = text.size();
    for ( qsizetype i = 0; i < size; i++ )
    {
        const QChar c = text[i];
        switch ( c.unicode() )
        {
            case u'<':
                out += QLatin1String("&lt;");
                break;
            case u'&':
                out += QLatin1String("&amp;");
                break;
            case u'>':
                // Only the sequence that would close a character data section needs the escape: in
                // "a]]>" the last character is escaped, in "a>b" it stays.
                if ( i >= 2 && text[i - 1] == u']' && text[i - 2] == u']' )
                    out += QLatin1String("&gt;");
                else
                    out += c;
                break;
            case u'"':
                out += attribute ? QLatin1String("&quot;") : QLatin1String("\"");
                break;
            case u'\n':
                out += attribute ? QLatin1String("&#xa;") : QLatin1String("\n");
                break;
            case u'\t':
                out += attribute ? QLatin1String("&#x9;") : QLatin1String("\t");
                break;
            // Escaped in text and attributes alike, because an XML parser turns a literal carriage
            // return into a line feed.
            case u'\r':
                out += QLatin1String("&#xd;");
                break;
            default:
                out += c;
        }
    }
}

bool dom_attribute_before(const QString& a, const QString& b)
{
    // The prefix is tested with its colon, so a name such as "xmlnsfoo" sorts as an ordinary
    // attribute.
    auto declaration = [](const QString& name) {
        return name == QLatin1String("xmlns") || name.startsWith(QLatin1String("xmlns:"));
    };
    const bool a_declaration = declaration(a);
    const bool b_declaration = declaration(b);
    if ( a_declaration != b_declaration )
        return a_declaration;
    // Compares by UTF-16 code unit, independent of locale: "Z" comes before "a". Equal names give
    // false, as std::sort requires.
    return a < b;
}

QByteArray dom_text(const QDomDocument& dom, int indent)
{
    QString out;
    Writer(out, indent).write_children(dom, 0);
    return out.toUtf8();
}

} // namespace orvanth::io
