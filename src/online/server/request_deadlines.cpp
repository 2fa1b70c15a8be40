/*
 * Holds the open connections in a set and runs one thread that, at each tick, compares their
 * deadlines with the steady clock and shuts down the late sockets. One mutex guards the set, the
 * shut flags and the stop flag; the deadlines are atomic, so RequestArrived and ReplyEnded take no
 * lock.
 */
#include "request_deadlines.h"

#include <sys/socket.h>

namespace {
// How often the watchdog looks: a late connection lives at most this much longer.
constexpr std::chrono::milliseconds kTick{200};
}  // namespace

RequestDeadlines::RequestDeadlines(std::chrono::milliseconds bound)
    : bound_(bound.count()), watchdog_([this] { Watch(); }) {}

RequestDeadlines::~RequestDeadlines() {
    StopWatching();
    for (Connection* c : open_) delete c;
}

int64_t RequestDeadlines::Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

RequestDeadlines::Connection* RequestDeadlines::Opened(int fd) {
    Connection* c = new Connection{fd, {Now() + bound_}};
    std::lock_guard<std::mutex> hold(lock_);
    open_.insert(c);
    return c;
}

void RequestDeadlines::Closed(Connection* c) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        open_.erase(c);
    }
    delete c;
}

void RequestDeadlines::StopWatching() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        // Set under the lock, so the watchdog cannot check the flag, miss the notify and then
        // sleep.
        stop_ = true;
    }
    wake_.notify_all();
    if (watchdog_.joinable()) watchdog_.join();
}

void RequestDeadlines::Watch() {
    std::unique_lock<std::mutex> hold(lock_);
    // A timeout returns false and starts a scan. The lock is released while waiting but held
    // through the scan, so Closed cannot delete a connection being looked at.
    while (!wake_.wait_for(hold, kTick, [this] { return stop_; })) {
        const int64_t now = Now();
        for (Connection* c : open_) {
            const int64_t deadline = c->deadline.load(std::memory_order_relaxed);
            if (c->shut || deadline == 0 || now < deadline) continue;
            // Both ways: the peer sees the end at once, and the layer's next read fails.
            shutdown(c->fd, SHUT_RDWR);
            c->shut = true;
        }
    }
}
