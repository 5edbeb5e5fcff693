#pragma once

#include <QStringView>

namespace orvanth::io::svg::detail {

/**
 * The number @p text holds, exactly as QStringView::toDouble reads it. Plain decimal text,
 * nearly every number of a drawing, is read without the copies Qt's reader makes of it.
 */
double to_double(QStringView text, bool* ok = nullptr);

/// The first number in a text, with the lowercase letters of its unit right after it.
struct LengthMatch
{
    bool found = false;
    /// Just past the unit.
    qsizetype end = 0;
    QStringView number;
    QStringView unit;
};

/**
 * Finds what `[-+]?(?:[0-9]*\.[0-9]+|[0-9]+)([eE][-+]?[0-9]+)?([a-z]*)` first matches in
 * @p text, without a regular expression: lengths are read for every element.
 */
LengthMatch match_length(QStringView text);

} // namespace orvanth::io::svg::detail
