#include "platform/timing.h"

#include <time.h>

#include <chrono>
#include <thread>

namespace {
// Used until a backend installs its own: the system's clock.
struct SystemTime : TimeSource {
    int Now() override { return SystemUptimeClock(); }
    void Sleep(int ms) override {
        if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
};
SystemTime gSystemTime;
TimeSource* gTime = &gSystemTime;

// Two's complement wrap of a 32-bit count, without signed overflow.
int Wrap32(uint32_t v) { return static_cast<int>(static_cast<int32_t>(v)); }
}  // namespace

void SetTimeSource(TimeSource* source) { gTime = source ? source : &gSystemTime; }
int MillisecondClock() { return gTime->Now(); }
void SleepMillis(int ms) { gTime->Sleep(ms); }
void SleepRealMillis(int ms) { gTime->SleepReal(ms); }

int ClockDiff(int later, int earlier) {
    return Wrap32(static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier));
}
int ClockAdd(int t, int ms) { return Wrap32(static_cast<uint32_t>(t) + static_cast<uint32_t>(ms)); }

int SystemUptimeClock() {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);  // monotonic, and it goes on while the system is suspended
    const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return Wrap32(static_cast<uint32_t>(ms));
}

int64_t RealMillisecondClock() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
