#include "platform/timing.h"

#include <chrono>
#include <thread>

namespace {
// Used until a backend installs its own: the steady system clock.
struct SystemTime : TimeSource {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    int Now() override {
        return static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    }
    void Sleep(int ms) override {
        if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
};
SystemTime gSystemTime;
TimeSource* gTime = &gSystemTime;
}  // namespace

void SetTimeSource(TimeSource* source) { gTime = source ? source : &gSystemTime; }
int MillisecondClock() { return gTime->Now(); }
void SleepMillis(int ms) { gTime->Sleep(ms); }

int64_t RealMillisecondClock() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
