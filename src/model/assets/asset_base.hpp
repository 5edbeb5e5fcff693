#pragma once

namespace orvanth::model {

/// What every asset answers, compositions included: whether it can go because nothing uses it.
class AssetBase
{
public:
    virtual ~AssetBase() = default;

    /**
     * Removes the asset through an undo command when nothing refers to it.
     * @p clean_up also removes the kinds a user keeps for their own sake.
     * @returns whether a removal was pushed.
     */
    virtual bool remove_if_unused(bool clean_up) = 0;
};

} // namespace orvanth::model
