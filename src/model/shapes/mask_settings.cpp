/*
 * Registers the mask settings type and hands its document to the Object base.
 */
#include "model/shapes/mask_settings.hpp"

#include "model/factory.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(MaskSettings)

MaskSettings::MaskSettings(Document* document)
    : Object(document)
{
}

} // namespace orvanth::model

#include "moc_mask_settings.cpp"
