// Settings.dat reader: any bytes load without a fault, and what loads saves
// and loads back to the very same values.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/globals.h"
#include "settings/settings.h"

namespace {
std::string Snapshot() {
    std::string s = SettingsBytes();
    for (size_t n = 0; n < 7; ++n) s += OnlineNames[n] + '|' + OnlineLevels[n] + '|' + OnlineScores[n] + '|';
    return s;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool arrays = [] {
        OnlineNames.assign(100, "");
        OnlineLevels.assign(100, "");
        OnlineScores.assign(100, "");
        return true;
    }();
    (void)arrays;
    auto in = OpenMemoryRead(data, size);
    if (!in) return 0;
    ReadSettings(*in);
    const std::string loaded = Snapshot();

    const std::string saved = SettingsBytes();
    auto again = OpenMemoryRead(saved.data(), saved.size());
    if (!again || ReadSettings(*again) != SettingsRead::Whole || Snapshot() != loaded) std::abort();
    return 0;
}
