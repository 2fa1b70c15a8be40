/*
 * Keeps a map from file name to a block of memory that it neither copies nor frees, so registered
 * data must outlive its use. Lookups of an unknown name give null and size 0.
 */
#include "platform/embedded.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <map>

namespace {
struct Entry {
    const unsigned char* data;
    size_t size;
};
std::map<std::string, Entry>& Registry() {
    // Built on the first call, so files can be registered during static initialisation in whatever
    // order that runs.
    static std::map<std::string, Entry> registry;
    return registry;
}
}  // namespace

void RegisterEmbeddedFile(const std::string& name, const unsigned char* data, size_t size) {
    Registry().emplace(name, Entry{data, size});
}

const unsigned char* EmbeddedFileData(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second.data;
}

size_t EmbeddedFileSize(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? 0 : it->second.size;
}

void ReleaseFilePages(const unsigned char* data, size_t size) {
#ifdef MADV_PAGEOUT
    // Whole pages inside the data only; pages of anonymous memory stay where
    // there is no swap, and nothing is lost either way.
    static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    // Start rounded up, end rounded down: with 4096-byte pages, 10000 bytes at address 5000 give
    // 8192 to 12288, one page.
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + page - 1) / page * page;
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) / page * page;
    if (data && end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_PAGEOUT);
#else
    (void)data;
    (void)size;
#endif
}
