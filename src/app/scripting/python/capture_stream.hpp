#pragma once

#include <memory>

#include <pybind11/pybind11.h>

#include <QString>

#include "app/scripting/script_engine.hpp"

namespace app::scripting::python {

/**
 * Turns what Python writes to one stream object into one signal per line, by
 * overriding the object's "write", "flush" and "isatty".
 *
 * Contexts share the interpreter's streams: the capture made last receives the
 * output, and when it ends the one made before it on the same stream takes over again.
 */
class CaptureStream
{
public:
    using Signal = void (ScriptExecutionContext::*)(const QString&);

    CaptureStream() = default;
    CaptureStream(const CaptureStream&) = delete;
    CaptureStream& operator=(const CaptureStream&) = delete;
    ~CaptureStream();

    /// Installs the overrides on `stream`; failures are logged and leave the capture unbound.
    void setup(ScriptExecutionContext* context, Signal signal, const pybind11::object& stream);

    void write(const QString& text);
    void flush();

    bool bound() const;

    /// What the Python functions installed on the stream reach, held weakly by them.
    struct State;

private:

    std::shared_ptr<State> state_;
};

/// Puts a folder first on sys.path for as long as it lives, then restores the path.
class ModuleSetter
{
public:
    ModuleSetter(const pybind11::module_& sys, const QString& path);
    ModuleSetter(const ModuleSetter&) = delete;
    ModuleSetter& operator=(const ModuleSetter&) = delete;
    ~ModuleSetter();

private:
    pybind11::module_ sys_;
    pybind11::list saved_path_;
};

} // namespace app::scripting::python
