#pragma once

#include <QDomElement>
#include <QSet>
#include <QString>
#include <QStringList>

namespace orvanth::io::svg::detail {

/// A simple CSS selector: a tag name or "*", an id, classes, or an at-keyword.
struct CssSelector
{
    /// Specificity weights of the parts of a selector.
    static constexpr int tag_specificity = 1;
    static constexpr int class_specificity = 10;
    static constexpr int id_specificity = 100;

    int specificity = 0;
    /// Tag name, "*", or empty.
    QString tag;
    /// Id without "#", or empty.
    QString id;
    /// Class names without ".", in the order written.
    QStringList classes;
    /// An at-keyword selector such as "@font-face", trimmed; empty otherwise.
    QString at_rule;

    /// Whether the selector has no part at all.
    bool empty() const;

    /**
     * Whether the selector applies to @p element, whose class attribute gave @p classes.
     * Tags compare as local names, case-sensitively; at-keywords match no element.
     */
    bool match(const QDomElement& element, const QSet<QString>& classes) const;
};

} // namespace orvanth::io::svg::detail
