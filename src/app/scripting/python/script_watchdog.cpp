#include "app/scripting/python/script_watchdog.hpp"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <Python.h>

namespace app::scripting::python {

class ScriptWatchdog::Private
{
public:
    Pump pump;
    int interval_ms = 0;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    bool ending = false;
    /// A pending call is queued and has not run yet: the next one waits for it.
    std::atomic<bool> queued{false};
    bool interrupted = false;
    bool pumping = false;

    /// The watchdog whose pump a pending call runs; null between runs. Pending calls run on
    /// the interpreter's thread, which also makes and ends watchdogs: reading it needs no
    /// lock, and a call left queued after a run finds it null and does nothing.
    static Private* running;

    static int on_pending_call(void*);

    void watch()
    {
        for ( ;; )
        {
            {
                std::unique_lock<std::mutex> lock(mutex);
                if ( wake.wait_for(lock, std::chrono::milliseconds(interval_ms), [this] { return ending; }) )
                    return;
            }
            bool expected = false;
            if ( !queued.compare_exchange_strong(expected, true) )
                continue;
            if ( Py_AddPendingCall(&Private::on_pending_call, nullptr) != 0 )
            {
                queued = false;
                continue;
            }
            // A call asked for from another thread is only noticed when the running script
            // next hands the interpreter lock over: asking for the lock makes it do so.
            PyGILState_STATE state = PyGILState_Ensure();
            PyGILState_Release(state);
        }
    }
};

ScriptWatchdog::Private* ScriptWatchdog::Private::running = nullptr;

int ScriptWatchdog::Private::on_pending_call(void*)
{
    Private* self = running;
    if ( !self )
        return 0;
    self->queued = false;
    // The pump may run Python of its own (a dialog's callbacks): it is not asked again meanwhile.
    if ( self->pumping )
        return 0;
    self->pumping = true;
    const bool stop = self->pump();
    self->pumping = false;
    if ( !stop )
        return 0;
    // Raised again at each call while the script goes on: it may catch the first one.
    self->interrupted = true;
    PyErr_SetNone(PyExc_KeyboardInterrupt);
    return -1;
}

ScriptWatchdog::ScriptWatchdog(Pump pump, int interval_ms)
    : d(std::make_unique<Private>())
{
    if ( !pump || Private::running )
        return;
    d->pump = std::move(pump);
    d->interval_ms = interval_ms;
    Private::running = d.get();
    d->thread = std::thread([this] { d->watch(); });
}

ScriptWatchdog::~ScriptWatchdog()
{
    if ( !d->thread.joinable() )
        return;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->ending = true;
    }
    d->wake.notify_all();
    // The thread may be waiting for the interpreter lock this thread holds.
    if ( PyGILState_Check() )
    {
        Py_BEGIN_ALLOW_THREADS
        d->thread.join();
        Py_END_ALLOW_THREADS
    }
    else
    {
        d->thread.join();
    }
    Private::running = nullptr;
}

bool ScriptWatchdog::interrupted() const
{
    return d->interrupted;
}

} // namespace app::scripting::python
