/*
 * Opens libraries through the dynamic loader and looks names up in them in opening order,
 * remembering the first name that none of them has.
 */
#include "utils/shared_objects.hpp"

#include <dlfcn.h>

namespace orvanth::utils {

SharedObjects::SharedObjects(std::initializer_list<const char*> sonames)
{
    for ( const char* soname : sonames )
    {
        void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        if ( !handle )
        {
            unopened_ = soname;
            // dlerror() clears the error it returns, so it is read once, right after the failure.
            reason_ = QString::fromUtf8(dlerror());
            return;
        }
        handles_.push_back(handle);
    }
}

void* SharedObjects::find(const char* name)
{
    for ( void* handle : handles_ )
        if ( void* symbol = dlsym(handle, name) )
            return symbol;
    if ( !missing_ )
        missing_ = name;
    return nullptr;
}

} // namespace orvanth::utils
