/*
 * Keeps a running allowance that each text draws from, so one long or huge text leaves less for
 * those after it. fit() charges through take(), then cuts the text and words the message.
 */
#include "io/text_budget.hpp"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>

namespace orvanth::io {

double TextBudget::cost_per_character(double size)
{
    if ( !std::isfinite(size) )
        return most_per_character;
    if ( size <= common_size )
        return 1;
    // Size 256 costs sqrt(256 / 64) = 2, so a full budget holds 200,000 such characters.
    return std::min(most_per_character, std::sqrt(size / common_size));
}

qsizetype TextBudget::take(qsizetype characters, double size)
{
    const double cost = cost_per_character(size);
    const double fitting = std::floor(left / cost);
    // Compared as doubles first, so only a count below the text's length is converted to an
    // integer.
    const qsizetype kept = fitting >= double(characters) ? characters : qsizetype(std::max(0.0, fitting));
    left = std::max(0.0, left - double(kept) * cost);
    return kept;
}

QString TextBudget::cut_message(qsizetype kept, qsizetype characters, double size)
{
    return QCoreApplication::translate("TextBudget",
        "A text of %1 characters at size %2 is more than can be drawn: only its first %3 characters are kept")
        .arg(characters).arg(size).arg(kept);
}

QString TextBudget::fit(QString& text, double size, double stated_size)
{
    qsizetype kept = take(text.size(), size);
    if ( kept == text.size() )
        return {};
    // The dropped half stays charged.
    if ( kept > 0 && text[kept - 1].isHighSurrogate() )
        kept--;
    const QString message = cut_message(kept, text.size(), stated_size);
    text.truncate(kept);
    return message;
}

} // namespace orvanth::io
