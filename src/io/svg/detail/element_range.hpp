#pragma once

#include <QDomElement>
#include <QDomNodeList>
#include <QString>

namespace orvanth::io::svg::detail {

/// The child elements of an element, optionally only those with one tag (local) name.
class ElementRange
{
public:
    class iterator
    {
    public:
        iterator(const ElementRange* range, int index) : range(range), index(index) { skip(); }

        QDomElement operator*() const { return range->children.item(index).toElement(); }
        iterator& operator++()
        {
            ++index;
            skip();
            return *this;
        }
        bool operator!=(const iterator& other) const { return index != other.index; }
        bool operator==(const iterator& other) const { return index == other.index; }

    private:
        bool acceptable() const
        {
            QDomNode node = range->children.item(index);
            if ( !node.isElement() )
                return false;
            return range->tag.isEmpty() || node.toElement().tagName() == range->tag;
        }
        void skip()
        {
            while ( index < range->count && !acceptable() )
                ++index;
        }

        const ElementRange* range;
        int index;
    };

    // Most elements have no children, and a node list costs more to make than to walk.
    explicit ElementRange(const QDomElement& element, const QString& tag = {})
        : children(element.hasChildNodes() ? element.childNodes() : QDomNodeList()), tag(tag),
          count(children.count())
    {}

    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, count); }

private:
    QDomNodeList children;
    QString tag;
    int count;
};

} // namespace orvanth::io::svg::detail
