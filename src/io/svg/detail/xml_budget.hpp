#pragma once

#include <QByteArray>

namespace orvanth::io::svg::detail {

/**
 * Bounds what building a DOM of an SVG text costs, before it is built.
 *
 * The DOM takes tens of times the text's size and slows down without end on deep
 * nesting (a million nested groups never finish), so both the element count and the
 * depth are checked by a streaming scan that keeps no tree.
 */
struct XmlBudget
{
    /**
     * Most elements an SVG document may hold. A drawing of 50 MB has about 650,000; as the
     * reader drops each top-level subtree once read, what a read costs is mostly the model
     * it builds (about 12 KB for each shape element, a group with its fill and stroke), so
     * this keeps a hostile file of empty shapes in the low gigabytes.
     */
    static constexpr int max_elements = 1'000'000;
    /// Deepest nesting the DOM is built for; the reader skips content below its own, smaller limit.
    static constexpr int max_depth = 10'000;

    /// Throws SvgParseError when @p xml goes over either limit. Malformed XML is left
    /// for the DOM parser to report.
    static void check(const QByteArray& xml, int element_limit = max_elements, int depth_limit = max_depth);
};

} // namespace orvanth::io::svg::detail
