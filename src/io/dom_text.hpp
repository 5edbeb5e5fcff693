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

} // namespace orvanth::io
