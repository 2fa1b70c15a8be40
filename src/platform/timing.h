// Millisecond clock and sleeping.
#pragma once
#include <cstdint>

// Milliseconds since the system started, wrapping as a 32-bit integer does
// (about every 49.7 days, passing from 2^31 - 1 to -2^31); the headless
// backend counts a virtual clock instead. Never compare two readings: take
// their difference with ClockDiff.
int MillisecondClock();
void SleepMillis(int ms);
// later - earlier on the wrapping clock; right across the wrap while the two
// lie less than about 24.8 days apart.
int ClockDiff(int later, int earlier);
// t + ms on the wrapping clock.
int ClockAdd(int t, int ms);
// Sleeps the thread for real whatever the time source: for waits on the
// outside world (the network), which a virtual clock cannot hurry. A virtual
// clock moves on by the same amount, as for SleepMillis.
void SleepRealMillis(int ms);
// Real elapsed milliseconds, whatever the time source: for bounds on waits
// for the outside world, which a virtual clock must not cut short.
int64_t RealMillisecondClock();
// The system's own millisecond count from its start, wrapped to 32 bits: the
// real backend's clock.
int SystemUptimeClock();

// Backend hook: the real backend reads the system clock, the headless one
// keeps a virtual clock that only moves when the program sleeps.
struct TimeSource {
    virtual ~TimeSource() = default;
    virtual int Now() = 0;
    virtual void Sleep(int ms) = 0;
    // A sleep that must take real time; a real clock's sleep already does.
    virtual void SleepReal(int ms) { Sleep(ms); }
};
void SetTimeSource(TimeSource* source);
