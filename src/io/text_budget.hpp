#pragma once

#include <QString>

namespace orvanth::io {

/**
 * Bounds the work of laying out and drawing the texts a file holds, not only their length.
 *
 * Drawing a glyph flattens its curves into segments, the more the larger it is drawn, up
 * to some hundreds a curve: a long text at an enormous size takes more memory than any
 * machine has, though the same text at a common size, or a few glyphs at that size, draw
 * at once. Each character is charged one at common sizes and more as the size grows (as
 * the square root, which is how the segments of a curve grow), up to the most any
 * character can cost; what a file's texts take together is bounded.
 */
class TextBudget
{
public:
    /**
     * What the texts of one file may cost: four hundred thousand characters at a common
     * size. Laid out and drawn, a character at a common size takes some 5.5 KB at its peak,
     * so the texts of a file stay near 2 GB; a million such characters did not fit a 4 GiB
     * address space.
     */
    static constexpr double max_work = 400'000;
    /// Sizes, in pixels, up to which a character costs one.
    static constexpr double common_size = 64;
    /// The most one character costs, however large.
    static constexpr double most_per_character = 512;

    /// What one character costs at @p size pixels; sizes that are no number cost the most.
    static double cost_per_character(double size);

    /**
     * Charges a text of @p characters at @p size pixels; gives how many of its leading
     * characters fit in what is left (all of them when the text fits).
     */
    qsizetype take(qsizetype characters, double size);

    /// The message for a text of @p characters at @p size cut to its first @p kept.
    static QString cut_message(qsizetype kept, qsizetype characters, double size);

    /**
     * Charges @p text at @p size pixels and cuts it to what fits, never between the halves of
     * a character outside the basic plane; gives the message that tells of the cut, empty
     * when the text fits. @p stated_size is the size the message names, as the file writes it.
     */
    QString fit(QString& text, double size, double stated_size);
    QString fit(QString& text, double size) { return fit(text, size, size); }

private:
    double left = max_work;
};

} // namespace orvanth::io
