#pragma once

#include <memory>

#include <pybind11/pybind11.h>

#include <QGuiApplication>

namespace orvanth::python {

/// Opens a GUI application for a script that runs where there is none, for one `with` block.
class HeadlessManager
{
public:
    void enter();
    void exit(const pybind11::args& args);

    bool owns_application() const { return bool(application_); }

private:
    std::unique_ptr<QGuiApplication> application_;
    int argc_ = 1;
    char program_name_[17] = "orvanth_headless";
    char* argv_[1] = {program_name_};
};

} // namespace orvanth::python
