// Files built into the executable, found by exact, case-sensitive name such
// as "res\g_alle.png".
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// A name already registered is left as it was.
void RegisterEmbeddedFile(const std::string& name, const unsigned char* data, size_t size);
const unsigned char* EmbeddedFileData(const std::string& name);
size_t EmbeddedFileSize(const std::string& name);
// Lets the system take back the pages of data that is not read again soon
// (a file decoded once, a music track not playing): the data stays as it
// is, read in again if it is used.
void ReleaseFilePages(const unsigned char* data, size_t size);

// The blobs compiled in from res/ by the build: file name without folder.
struct BuiltInBlob {
    const char* fileName;
    const unsigned char* data;
    size_t size;
};
const std::vector<BuiltInBlob>& BuiltInBlobs();
