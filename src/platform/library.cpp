/*
 * Builds paths in the working directory and loads shared libraries and their entries by name.
 */
#include "platform/library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

std::string ProgramFolderFile(const std::string& name) {
    char dir[PATH_MAX];
    // On failure the path is empty, which LoadSharedLibrary refuses.
    if (!getcwd(dir, sizeof dir)) return std::string();
    std::string path = dir;
    if (path.empty() || path.back() != '/') path += '/';
    return path + name;
}

void* LoadSharedLibrary(const std::string& absolutePath) {
    if (absolutePath.empty() || absolutePath.front() != '/') return nullptr;
    // RTLD_NOW resolves functions at once, so a missing one fails here and not at its first call.
    return dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* LookUpEntry(void* library, const char* name) { return library ? dlsym(library, name) : nullptr; }
