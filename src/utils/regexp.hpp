/*
 * Wraps Qt's global match iterator so that a range-based for loop can walk the matches. The range
 * holds the current match and the end flag, and its iterators are only pointers back to it, so
 * advancing one advances them all. The constructor already fetches the first match, and a range
 * can be walked only once.
 */
#pragma once

#include <QRegularExpression>
#include <QRegularExpressionMatchIterator>
#include <QString>

namespace orvanth::utils::regexp {

/// Range-based iteration over every match of an expression in a text, in order.
class MatchRange
{
public:
    class iterator
    {
    public:
        const QRegularExpressionMatch& operator*() const { return range_->match_; }
        const QRegularExpressionMatch* operator->() const { return &range_->match_; }
        iterator& operator++()
        {
            range_->next();
            return *this;
        }
        // Only the end state is compared: two iterators are equal when both are exhausted or both
        // are not, which is enough for a loop against end().
        bool operator!=(const iterator& other) const { return at_end() != other.at_end(); }
        bool operator==(const iterator& other) const { return at_end() == other.at_end(); }

    private:
        friend class MatchRange;
        explicit iterator(MatchRange* range) : range_(range) {}
        bool at_end() const { return !range_ || range_->at_end_; }

        MatchRange* range_;
    };

    MatchRange(const QRegularExpression& expression, const QString& text)
        : iterator_(expression.globalMatch(text))
    {
        next();
    }

    /// Single pass: the range itself holds the position.
    iterator begin() { return iterator(this); }
    iterator end() { return iterator(nullptr); }

private:
    void next()
    {
        at_end_ = !iterator_.hasNext();
        if ( !at_end_ )
            match_ = iterator_.next();
    }

    QRegularExpressionMatchIterator iterator_;
    QRegularExpressionMatch match_;
    bool at_end_ = true;
};

inline MatchRange find_all(const QRegularExpression& expression, const QString& text)
{
    return MatchRange(expression, text);
}

} // namespace orvanth::utils::regexp
