#pragma once

namespace orvanth::io {

/**
 * What an export may still add to one file by sampling values on every frame, where their
 * keys alone would not move them as the model does: a small file could otherwise ask for
 * that without end, thousands of points on every one of hours of frames.
 */
class SamplingBudget
{
public:
    explicit SamplingBudget(double amount) : left(amount) {}

    /**
     * Takes @p amount from what is left; false when it is not left, calling @p tell_cut the
     * first time, so that the file's export says once that it sampled less.
     */
    template<class TellCut>
    bool take(double amount, const TellCut& tell_cut)
    {
        if ( amount <= left )
        {
            left -= amount;
            return true;
        }
        if ( !cut )
            tell_cut();
        cut = true;
        return false;
    }

private:
    double left;
    bool cut = false;
};

} // namespace orvanth::io
