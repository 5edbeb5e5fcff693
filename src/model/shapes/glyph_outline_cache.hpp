#pragma once

#include <optional>

#include <QByteArray>
#include <QPainterPath>

namespace orvanth::model {

/**
 * Glyph outlines shared by every text drawn in the same face at the same size.
 *
 * Merging the contours of one glyph takes about a millisecond, and an animation often
 * holds many texts in the same font (one per change of the text); each computed the
 * same glyphs again before its first frame. Bounded by the total size of the outlines
 * kept; safe to use from any thread.
 */
class GlyphOutlineCache
{
public:
    /// The outline kept for @p glyph in the face @p face (a key naming the font file, style
    /// and sizes completely), if any.
    static std::optional<QPainterPath> find(const QByteArray& face, quint32 glyph, bool simplify);
    /// Keeps @p outline, made for @p glyph.
    static void keep(const QByteArray& face, quint32 glyph, bool simplify, const QPainterPath& outline);
};

} // namespace orvanth::model
