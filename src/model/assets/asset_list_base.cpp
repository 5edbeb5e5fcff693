/*
 * Finds a document's asset store, null without a document, where Assets is a complete type.
 */
#include "model/assets/asset_list_base.hpp"

#include "model/assets/assets.hpp"

namespace orvanth::model::detail {

Assets* defs(Document* document)
{
    return document ? document->assets() : nullptr;
}

DocumentNode* defs_node(Document* document)
{
    return defs(document);
}

} // namespace orvanth::model::detail
