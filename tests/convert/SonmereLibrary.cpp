/*
 * Resolves the converter's functions with dlopen and dlsym on the first get() and shares the one
 * result. Failures are collected as text in error, which callers must check before using a
 * pointer.
 */
#include "SonmereLibrary.h"

#include <dlfcn.h>
#include <filesystem>

namespace {

template<typename Fn>
void bind(void *library, const char *name, Fn &target, std::string &error)
{
    target = reinterpret_cast<Fn>(dlsym(library, name));
    if (!target)
        error += std::string("missing ") + name + "; ";
}

SonmereLibrary load()
{
    SonmereLibrary lib;
    // Built from the program's real location, so the working directory does not matter.
    const auto path = std::filesystem::read_symlink("/proc/self/exe").parent_path() / SONMERE_LIBRARY_NAME;
    void *library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        lib.error = dlerror();
        return lib;
    }
    bind(library, "CreateConvertor", lib.CreateConvertor, lib.error);
    bind(library, "ConvertFile", lib.ConvertFile, lib.error);
    bind(library, "GetAudioLength", lib.GetAudioLength, lib.error);
    bind(library, "GetProgress", lib.GetProgress, lib.error);
    bind(library, "GetState", lib.GetState, lib.error);
    bind(library, "CloseConvertor", lib.CloseConvertor, lib.error);
    return lib;
}

} // namespace

const SonmereLibrary &SonmereLibrary::get()
{
    // A function-local static is initialised once, even with several threads.
    static const SonmereLibrary library = load();
    return library;
}
