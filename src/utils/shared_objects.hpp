#pragma once

/*
 * Optional libraries (FFmpeg for video, libarchive for archives) are opened the first time
 * they are needed instead of being linked, so that a run which uses none of them does not
 * load and relocate them and what they pull in before doing any work.
 */

#include <initializer_list>
#include <vector>

#include <QString>

namespace orvanth::utils {

/// Shared objects opened at run time, kept open for the life of the process as linked ones would be.
class SharedObjects
{
public:
    /// Opens each of @p sonames in turn, stopping at the first that cannot be opened.
    explicit SharedObjects(std::initializer_list<const char*> sonames);

    /// The soname that could not be opened, or null when all were.
    const char* unopened() const { return unopened_; }
    /// The dynamic loader's reason for unopened().
    const QString& reason() const { return reason_; }

    /// The function @p name in the first object that has it; null, remembered as missing(), when none has.
    void* find(const char* name);
    /// The first name find() did not find, or null.
    const char* missing() const { return missing_; }

private:
    std::vector<void*> handles_;
    const char* unopened_ = nullptr;
    QString reason_;
    const char* missing_ = nullptr;
};

/// A table of functions looked up in shared objects, or why it could not be filled.
template<class Library>
struct LoadedLibrary
{
    Library library;
    /// Empty when every function was found.
    QString error;

    /// The table; null when loading failed, with @p error_out set to why.
    const Library* get(QString* error_out) const
    {
        if ( error.isEmpty() )
            return &library;
        if ( error_out )
            *error_out = error;
        return nullptr;
    }

    /// The table, for code that only runs once get() has succeeded; ends the program otherwise.
    const Library& get_or_end() const
    {
        if ( !error.isEmpty() )
            qFatal("%s", qUtf8Printable(error));
        return library;
    }
};

} // namespace orvanth::utils
