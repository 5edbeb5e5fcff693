/*
 * Replaces the output functions of a Python stream with ones that gather text and signal it to a
 * context line by line. setup() installs them and puts the capture's state on a process-wide
 * stack; the destructor takes it off and hands the stream to the newest capture left on it, or
 * uncovers the stream's own write and flush. The installed functions hold the state weakly, so a
 * call made after the capture has gone does nothing. ModuleSetter works apart from this, saving
 * the items of sys.path and putting them back when it ends.
 */
#include "app/scripting/python/capture_stream.hpp"

#include <algorithm>
#include <vector>

#include "app/log/log.hpp"
#include "app/scripting/python/qt_casters.hpp"

namespace py = pybind11;

namespace app::scripting::python {

struct CaptureStream::State
{
    // Null until setup() has succeeded and again after teardown; write() and flush() do nothing
    // then.
    ScriptExecutionContext* context = nullptr;
    Signal signal = nullptr;
    // Text since the last line feed, waiting for the rest of its line.
    QString pending;
    py::object stream;
    py::object write_function;
    py::object flush_function;
    py::object isatty_function;

    // With "ab" pending, writing "c\nd\ne" signals "abc" and "d" and keeps "e" for later.
    void write(const QString& text)
    {
        if ( !context || text.isEmpty() )
            return;
        qsizetype start = 0;
        while ( true )
        {
            qsizetype end = text.indexOf(u'\n', start);
            if ( end == -1 )
                break;
            QString line = pending + text.mid(start, end - start);
            // Cleared before the signal, so a receiver that writes to this stream again does not
            // get the same text twice.
            pending.clear();
            (context->*signal)(line);
            start = end + 1;
        }
        pending += text.mid(start);
    }

    void flush()
    {
        // Only text: print(..., flush=True) and logging handlers flush after every line.
        if ( !context || pending.isEmpty() )
            return;
        QString line = pending;
        pending.clear();
        (context->*signal)(line);
    }
};

namespace {

/// Live captures, oldest first: the newest one on a stream is installed on it.
std::vector<CaptureStream::State*>& capture_stack()
{
    static std::vector<CaptureStream::State*> stack;
    return stack;
}

} // namespace

CaptureStream::~CaptureStream()
{
    if ( !state_ || !state_->context )
        return;

    auto& stack = capture_stack();
    auto it = std::find(stack.begin(), stack.end(), state_.get());
    if ( it == stack.end() )
        return;
    // Taken off before the search below, which would otherwise find this capture as its own
    // predecessor.
    stack.erase(it);

    try
    {
        // Only undo what is ours: another capture may have replaced the overrides.
        py::object current = py::getattr(state_->stream, "write", py::none());
        // Identity of "write" alone decides for the whole set of overrides.
        if ( current.is(state_->write_function) )
        {
            State* previous = nullptr;
            // Searched from the newest end; captures on other streams, such as stderr beside
            // stdout, are passed over.
            for ( auto other = stack.rbegin(); other != stack.rend(); ++other )
            {
                if ( (*other)->stream.is(state_->stream) )
                {
                    previous = *other;
                    break;
                }
            }

            if ( previous )
            {
                py::setattr(state_->stream, "write", previous->write_function);
                py::setattr(state_->stream, "flush", previous->flush_function);
                py::setattr(state_->stream, "isatty", previous->isatty_function);
            }
            else
            {
                // Deleting the attribute from the object lets its class's own method show through
                // again. A failure is cleared, as a Python error left set would surface in some
                // later, unrelated call.
                if ( PyObject_DelAttrString(state_->stream.ptr(), "write") != 0 )
                    PyErr_Clear();
                if ( PyObject_DelAttrString(state_->stream.ptr(), "flush") != 0 )
                    PyErr_Clear();
            }
        }
    }
    catch ( const py::error_already_set& )
    {
        // Teardown reports nothing: a stream that refuses still leaves the interpreter usable.
    }

    state_->context = nullptr;
    state_->stream = {};
    state_->write_function = {};
    state_->flush_function = {};
    state_->isatty_function = {};
}

void CaptureStream::setup(ScriptExecutionContext* context, Signal signal, const py::object& stream)
{
    auto state = std::make_shared<State>();
    std::weak_ptr<State> weak = state;

    // The functions outlive the capture when a script keeps them: they hold it weakly.
    state->write_function = py::cpp_function([weak](const QString& text) {
        if ( auto live = weak.lock() )
            live->write(text);
    });
    state->flush_function = py::cpp_function([weak]() {
        if ( auto live = weak.lock() )
            live->flush();
    });
    // Tells scripts they are not on a terminal. It needs no state, so it holds no pointer.
    state->isatty_function = py::cpp_function([]() { return false; });

    try
    {
        py::setattr(stream, "write", state->write_function);
        py::setattr(stream, "flush", state->flush_function);
        py::setattr(stream, "isatty", state->isatty_function);
    }
    catch ( const py::error_already_set& error )
    {
        app::log::Log(QStringLiteral("Python")).log(
            QStringLiteral("Could not initialize stream capture: ") + QString::fromUtf8(error.what()),
            app::log::Error
        );
        return;
    }

    state->stream = stream;
    state->signal = signal;
    state->context = context;
    // Assigned only once all the overrides are in place, so after a failure bound() stays false
    // and the destructor returns at once.
    state_ = std::move(state);
    // The stack holds a bare pointer, which must be erased before the state is freed.
    capture_stack().push_back(state_.get());
}

void CaptureStream::write(const QString& text)
{
    if ( state_ )
        state_->write(text);
}

void CaptureStream::flush()
{
    if ( state_ )
        state_->flush();
}

bool CaptureStream::bound() const
{
    return state_ && state_->context;
}

ModuleSetter::ModuleSetter(const py::module_& sys, const QString& path)
    : sys_(sys)
{
    py::list current = sys_.attr("path");
    // A copy of the items: sys.path itself changes while the guard lives.
    saved_path_ = py::reinterpret_steal<py::list>(PySequence_List(current.ptr()));
    if ( !saved_path_ )
        throw py::error_already_set();
    // First, so that a plugin's own modules win over installed ones of the same name.
    current.insert(0, py::reinterpret_steal<py::object>(casters::cast_string(path)));
}

ModuleSetter::~ModuleSetter()
{
    try
    {
        py::object current = sys_.attr("path");
        // Replaces the contents in place, so code holding the same list sees the restored path
        // too. Entries added during the guard's life are dropped; the huge end index is clipped to
        // the list's length.
        if ( PySequence_SetSlice(current.ptr(), 0, PY_SSIZE_T_MAX, saved_path_.ptr()) != 0 )
            PyErr_Clear();
    }
    catch ( const py::error_already_set& )
    {
    }
}

} // namespace app::scripting::python
