// Shared libraries loaded at run time, and the program's folder.
#pragma once
#include <string>

// The absolute path of a file in the program's folder (the working directory).
std::string ProgramFolderFile(const std::string& name);
// Loads a shared library by its absolute path, never through the library
// search path; nullptr when it cannot be loaded. It is never unloaded.
void* LoadSharedLibrary(const std::string& absolutePath);
// The address of an entry by its exact name; nullptr when the library lacks it.
void* LookUpEntry(void* library, const char* name);
