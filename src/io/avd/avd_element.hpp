#pragma once

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace orvanth::io::avd {

/**
 * An element of a drawable being written: its tag, its attributes and its children, and
 * nothing else. The drawing is built of these rather than of a QDomDocument, which holds
 * many times the text it stands for.
 */
class Element
{
public:
    using Attribute = std::pair<QString, QString>;

    explicit Element(QString tag) : tag_(std::move(tag)) {}

    /// Sets @p name to @p value, in place of the value it had.
    void set_attribute(const QString& name, const QString& value);
    void remove_attribute(const QString& name);
    /// A new last child; it stays where it is while others are added.
    Element& append(QString tag);
    void prepend(std::unique_ptr<Element> child);

    const QString& tag() const { return tag_; }
    /// In the order they were first set.
    const std::vector<Attribute>& attributes() const { return attributes_; }
    const std::vector<std::unique_ptr<Element>>& children() const { return children_; }

private:
    QString tag_;
    std::vector<Attribute> attributes_;
    std::vector<std::unique_ptr<Element>> children_;
};

} // namespace orvanth::io::avd
