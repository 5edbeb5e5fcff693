#pragma once

#include "model/object.hpp"
#include "model/property/property.hpp"

namespace orvanth::model {

/// Whether a layer's first child clips the others, and which side of it shows.
class MaskSettings : public Object
{
    Q_OBJECT
    ORVANTH_OBJECT(MaskSettings)

public:
    enum MaskMode
    {
        NoMask = 0,
        /// The mask shows the content where it paints, by its alpha.
        Alpha = 1,
        /// The mask shows the content by the luminance of what it paints (Lottie's luma matte).
        Luma = 2,
    };
    Q_ENUM(MaskMode)

    ORVANTH_PROPERTY(MaskMode, mask, NoMask, {}, {}, PropertyTraits::Visual)
    ORVANTH_PROPERTY(bool, inverted, false, {}, {}, PropertyTraits::Visual)

public:
    explicit MaskSettings(Document* document);

    QString type_name_human() const override { return tr("Mask"); }
    bool has_mask() const { return mask.get() != NoMask; }
};

} // namespace orvanth::model
