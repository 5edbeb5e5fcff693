/*
 * Looks up the form loader's entry in its module and hands it out as a typed function pointer.
 */
#include "gui/dialogs/plugin_form_module.hpp"

#include "gui/program_module.hpp"

namespace orvanth::gui {

form_loader::LoadForm plugin_form_loader(QString& error)
{
    // The lookup runs once and its outcome is kept, failure included, so later calls report the
    // same error without trying again.
    static const ModuleFunction found = program_module_function(
        QStringLiteral(ORVANTH_FORM_LOADER_INSTALLED), QStringLiteral(ORVANTH_FORM_LOADER_BUILT),
        form_loader::load_form_symbol);
    if ( !found.address )
        error = found.error;
    return found.as<form_loader::LoadForm>();
}

} // namespace orvanth::gui
