#pragma once

/*
 * The desktop's secret store is reached through QtKeychain, which links D-Bus and more: a
 * module of the program's own (gui/program_module.hpp), opened when a secret is first
 * read or written.
 */

#include <QString>

namespace orvanth::gui::secret_store {

enum class Operation
{
    Read,
    Write,
    Remove,
};

/// What the store answered.
struct Answer
{
    /// False when it did not answer in time (a locked wallet nobody unlocks).
    bool finished = false;
    bool succeeded = false;
    /// Whether the store had no entry of the key.
    bool not_found = false;
    /// The store's reason when it did not succeed.
    QString error;
    /// The secret read.
    QString text;
};

/// The module's entry: runs @p operation on the entry @p key of @p service; @p secret is what a write stores.
using Run = void (*)(Operation operation, const QString& service, const QString& key, const QString& secret,
                     Answer& answer);

/// The name of the module's Run.
constexpr const char* run_symbol = "orvanth_secret_store_run";

} // namespace orvanth::gui::secret_store
