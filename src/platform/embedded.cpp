#include "platform/embedded.h"

#include <map>

namespace {
struct Entry {
    const unsigned char* data;
    size_t size;
};
std::map<std::string, Entry>& Registry() {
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
