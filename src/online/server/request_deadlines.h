// The score server's bound on a whole request: the request line and headers
// must arrive within a time from the accept, and on a kept-alive connection
// from the end of the previous reply, however slowly they trickle in. A
// watchdog thread shuts down the socket of a connection past its deadline;
// the HTTP layer then sees a failed read and closes the connection.
//
// The HTTP layer reports each connection's life: Opened at the accept,
// RequestArrived once its headers are complete, ReplyEnded once the reply has
// gone out, Closed just before it closes the socket. A socket is shut down
// only between Opened and Closed, under the same lock, so never after its
// number has been handed to another connection.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <unordered_set>

class RequestDeadlines {
public:
    struct Connection {
        int fd;
        std::atomic<int64_t> deadline;  // steady-clock milliseconds; 0 while a request is served
        bool shut = false;              // under the lock
    };

    // Starts the watchdog.
    explicit RequestDeadlines(std::chrono::milliseconds bound);
    // Stops the watchdog (if still running) and forgets what is left.
    ~RequestDeadlines();
    RequestDeadlines(const RequestDeadlines&) = delete;
    RequestDeadlines& operator=(const RequestDeadlines&) = delete;

    Connection* Opened(int fd);
    void RequestArrived(Connection* c) { c->deadline.store(0, std::memory_order_relaxed); }
    void ReplyEnded(Connection* c) { c->deadline.store(Now() + bound_, std::memory_order_relaxed); }
    void Closed(Connection* c);
    // No socket is shut down after this returns; the reports may go on.
    void StopWatching();

private:
    static int64_t Now();
    void Watch();

    const int64_t bound_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::unordered_set<Connection*> open_;
    std::thread watchdog_;
};
