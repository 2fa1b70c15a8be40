// Millisecond clock and sleeping.
#pragma once
#include <cstdint>

int MillisecondClock();
void SleepMillis(int ms);
// Real elapsed milliseconds, whatever the time source: for bounds on waits
// for the outside world, which a virtual clock must not cut short.
int64_t RealMillisecondClock();

// Backend hook: the real backend reads the system clock, the headless one
// keeps a virtual clock that only moves when the program sleeps.
struct TimeSource {
    virtual ~TimeSource() = default;
    virtual int Now() = 0;
    virtual void Sleep(int ms) = 0;
};
void SetTimeSource(TimeSource* source);
