#pragma once

#include <functional>
#include <memory>

namespace app::scripting::python {

/**
 * Calls a pump on the interpreter's thread while a script runs there, so that a script
 * that does not return can still be stopped.
 *
 * A thread of its own asks the interpreter, every interval, to call back between two
 * bytecodes of the running script (a pending call), then asks for the interpreter lock,
 * without which the script would not notice the call. The callback runs on the thread
 * that runs the script, holding the interpreter lock, so the pump may use that thread's
 * objects (the window's event loop). When the pump returns true, the script gets a
 * KeyboardInterrupt where it stands. Without a pump set, nothing is started.
 */
class ScriptWatchdog
{
public:
    using Pump = std::function<bool()>;

    /// Starts watching for the lifetime of the object, when @p pump is set.
    ScriptWatchdog(Pump pump, int interval_ms);
    /// Stops the thread; a call asked for but not yet made does nothing.
    ~ScriptWatchdog();

    ScriptWatchdog(const ScriptWatchdog&) = delete;
    ScriptWatchdog& operator=(const ScriptWatchdog&) = delete;

    /// Whether the pump asked for the script to stop.
    bool interrupted() const;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace app::scripting::python
