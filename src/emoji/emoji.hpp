#pragma once

#include <QString>

namespace orvanth::emoji {

/// One emoji of the built-in table.
///
/// A plain record: copies share the three strings (Qt's implicit sharing), so the
/// picker can take rows without copying text.
struct Emoji
{
    /// Short English name, with its own capitals and punctuation ("OK button").
    QString name;
    /// The emoji as text: the whole fully-qualified code point sequence.
    QString unicode;
    /// Every code point of unicode in lower-case hexadecimal without leading zeros,
    /// joined by "-" ("23-fe0f-20e3"); names the emoji's picture in an image set.
    QString slug;
};

} // namespace orvanth::emoji
