#pragma once

#include <QByteArray>
#include <QDomDocument>

namespace orvanth::io {

/**
 * The UTF-8 text of @p dom, laid out as QDomDocument::toByteArray(@p indent) lays it out
 * (-1: one line; 0: a line per element; more: that many spaces a level), but with each
 * element's attributes in a fixed order: namespace declarations first, then by name.
 * QDom keeps attributes in a hash seeded per process, so its own order changes from run
 * to run and the same drawing would not give the same file twice.
 */
QByteArray dom_text(const QDomDocument& dom, int indent);

/**
 * Appends @p text to @p out with the escapes QDom writes: always "<" and "&", the ">" of
 * a "]]>"; with @p attribute (an attribute value) also quotes and the white space a
 * reader would normalise; in text a carriage return.
 */
void append_dom_escaped(QString& out, const QString& text, bool attribute);

/// Whether dom_text() writes the attribute named @p a before the one named @p b.
bool dom_attribute_before(const QString& a, const QString& b);

} // namespace orvanth::io
