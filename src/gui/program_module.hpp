#pragma once

/*
 * Parts of the editor that need a large library only now and then (Designer forms, the
 * desktop's secret store) are modules of their own, opened on first use, so that runs which
 * never need them (every headless one) do not load and relocate those libraries at start-up.
 */

#include <QString>

namespace orvanth::gui {

/// A function found in a module, or why it was not.
struct ModuleFunction
{
    void* address = nullptr;
    /// Why it could not be found, when the address is null.
    QString error;

    template<class Function>
    Function as() const { return reinterpret_cast<Function>(address); }
};

/**
 * Whether @p file lies inside the folder @p tree, links followed. Only a program inside the
 * build tree opens the build tree's modules: an installed one would otherwise run whatever
 * lay at the build path it was made from.
 */
bool lies_in_tree(const QString& file, const QString& tree);

/**
 * The function @p symbol of a module, which stays open: the one installed at @p installed
 * (relative to the program's folder), else the build tree's @p built, for the program and
 * the tests run from there (a program outside the build tree never opens that one).
 */
ModuleFunction program_module_function(const QString& installed, const QString& built, const char* symbol);

} // namespace orvanth::gui
