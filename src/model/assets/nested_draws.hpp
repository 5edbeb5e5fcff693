#pragma once

namespace orvanth::model {

/**
 * Counts the nested compositions one drawing draws, every copy of each. A few kilobytes of
 * compositions that each show the one before twice ask for 2^n copies of the innermost:
 * past the bound a nested composition is drawn as nothing, while the document keeps it.
 */
class NestedDraws
{
public:
    /// Nested compositions one drawing draws at most.
    static constexpr int max_draws = 10000;

    /// Whether one more nested composition is drawn; it is counted when it is.
    bool take()
    {
        if ( drawn_ >= max_draws )
            return false;
        drawn_++;
        return true;
    }

    /**
     * One painting on this thread. The outermost one counts afresh; those opened while it
     * lasts (the compositions its layers show, what mattes paint apart) share its count.
     * Frames painted on other threads at the same time count apart.
     */
    class Painting
    {
    public:
        Painting();
        ~Painting();
        Painting(const Painting&) = delete;
        Painting& operator=(const Painting&) = delete;

        /// The count of the outermost painting on this thread.
        NestedDraws& draws() const;
    };

private:
    int drawn_ = 0;
};

} // namespace orvanth::model
