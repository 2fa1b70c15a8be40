// Fuzzes the reading of the score library's replies into the online table
// and the version list: the input is the reply's state byte and its lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/globals.h"
#include "online/online.h"
#include "online/online_entries.h"
#include "platform/timing.h"

namespace {
struct NoWait : TimeSource {
    int now = 0;
    int Now() override { return now; }
    void Sleep(int ms) override { now += ms; }
};

int gState = 2;
int gQueued = 0;
bool gSelected = false;
std::vector<std::string> gLines;

OnlineEntries Entries() {
    OnlineEntries e;
    e.SetServer = [](const char*) {};
    e.SetKey = [](const char*) {};
    e.Send = [](int, const char*, int, int) { ++gQueued; };
    e.Update = [] {};
    // Every request ends in the first pass; only the fetch (id 2) has a reply.
    e.GetNumberOfCommandsInQueue = [] {
        const int n = gQueued;
        gQueued = 0;
        return n;
    };
    e.Receive = [](int id) -> int {
        if (id != 2 || gSelected) return 0;
        gSelected = true;
        return 1;
    };
    e.GetState = [] { return gState; };
    e.GetNbOfLines = [] { return static_cast<int>(gLines.size()); };
    e.GetResult = [](int line) -> const char* {
        if (line < 1 || static_cast<size_t>(line) > gLines.size()) return nullptr;
        return gLines[static_cast<size_t>(line) - 1].c_str();
    };
    return e;
}

void Check(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static NoWait clock;
    static const OnlineEntries entries = Entries();
    SetTimeSource(&clock);
    UseOnlineEntries(&entries);
    if (size == 0) return 0;
    gState = data[0] & 3 ? 2 : data[0];
    gLines.clear();
    std::string line;
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == '\n') {
            gLines.push_back(line);
            line.clear();
        } else {
            line.push_back(static_cast<char>(data[i]));
        }
    }
    if (!line.empty()) gLines.push_back(line);

    OnlineNames.assign(100, "-");
    OnlineLevels.assign(100, "-");
    OnlineScores.assign(100, "-");
    Score = data[0] & 4 ? 100 : 0;
    gSelected = false;
    SyncScores();
    Check(OnlineNames.size() == 100 && OnlineLevels.size() == 100 && OnlineScores.size() == 100);
    // A text from the library is read up to its zero byte.
    if (gState == 2 && !gLines.empty()) Check(OnlineNames[0] == std::string(gLines[0].c_str()));
    if (gState != 2) Check(OnlineNames[0] == "-" && SyncStatus == std::to_string(gState));

    gSelected = false;
    CheckForUpdate();
    Check(UpdateMessage == " " || UpdateMessage.rfind("updated version ", 0) == 0);
    if (gState != 2) Check(UpdateMessage == " ");
    return 0;
}
