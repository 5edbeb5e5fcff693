/*
 * Runs open, format save and commit strictly in that order and stops at the first failure, so
 * commit() is reached only after the format has reported success.
 */
#include "gui/window/composition_file.hpp"

#include "io/base.hpp"
#include "io/output_file.hpp"

namespace orvanth::gui {

bool save_composition_file(io::ImportExport* format, const QString& path, model::Composition* composition,
                           const QVariantMap& settings)
{
    io::OutputFile file(path);
    if ( !file.open() )
    {
        format->error(file.error_string());
        return false;
    }
    if ( !format->save(file.device(), path, composition, settings) )
        return false;
    if ( !file.commit() )
    {
        format->error(file.error_string());
        return false;
    }
    return true;
}

} // namespace orvanth::gui
