// A crowd of slow clients for the score server's tests: from each of several
// loopback addresses (127.0.1.1, 127.0.1.2, ...) it opens secure connections
// side by side, up to `mostPerAddress` from each, the addresses holding fewest
// first, holds what it got, and opens a new one whenever the server closes
// one. A connection the server refuses (closes at once) or does not take (no
// handshake within 10 s) is tried again a second later. Each connection held
// either trickles an endless header, a byte every `intervalMs`, or sends a
// complete request without a key every `intervalMs`, as the crowd's mode
// says at the time. One thread of its own, non-blocking sockets and poll.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <numeric>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class SlowCrowd {
public:
    enum class Mode { kTrickle, kKeylessRequests };
    // The start of every request: without a key, and (trickled) without end.
    static constexpr std::string_view kTrickle =
        "GET /scores/varnol_win.php?option=getscore HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
    struct Counts {
        int mostHeld = 0;       // connections held at once, at the most
        int handshakes = 0;     // connections the server took
        int refused = 0;        // closed at once or not taken
        int closedByServer = 0; // closed by the server after being taken
        int replies = 0;        // replies to the keyless requests
    };

    SlowCrowd(int port, int addresses, Mode mode, int intervalMs = 5000, int mostPerAddress = 64)
        : port_(port), mode_(mode), intervalMs_(intervalMs), mostPerAddress_(mostPerAddress),
          addresses_(static_cast<size_t>(addresses)), ctx_(SSL_CTX_new(TLS_client_method())) {
        signal(SIGPIPE, SIG_IGN);
        // Room for every connection the crowd may hold.
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        const rlim_t wanted = static_cast<rlim_t>(addresses * (mostPerAddress + 2) + 256);
        if (limit.rlim_cur < wanted) {
            limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
            setrlimit(RLIMIT_NOFILE, &limit);
        }
        thread_ = std::thread([this] { Run(); });
    }
    ~SlowCrowd() {
        Stop();
        SSL_CTX_free(ctx_);
    }
    SlowCrowd(const SlowCrowd&) = delete;
    SlowCrowd& operator=(const SlowCrowd&) = delete;

    int Held() const { return held_; }
    // What the connections send from now on; each trickle starts a request
    // of its own.
    void SetMode(Mode mode) { mode_ = mode; }
    // Waits until the crowd holds `count` connections at once; false when it
    // did not within `limit`.
    bool WaitUntilHeld(int count, std::chrono::milliseconds limit) const {
        const Clock::time_point end = Clock::now() + limit;
        while (held_ < count && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return held_ >= count;
    }
    // Stops the crowd and gives what it saw.
    Counts Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        return counts_;
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr int kMostOpening = 32;
    enum class Phase { kConnecting, kHandshake, kHeld };
    struct Connection {
        size_t address;
        int fd;
        SSL* ssl;
        Phase phase;
        Clock::time_point started, nextSend;
        std::string out;  // still to be sent
        bool wantWrite;
        size_t trickled;  // header bytes sent so far
    };
    struct Address {
        int held = 0, opening = 0;
        Clock::time_point retryAt{};
    };

    void Open(size_t a, Clock::time_point now) {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            addresses_[a].retryAt = now + std::chrono::seconds(1);
            return;
        }
        const int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        from.sin_addr.s_addr = htonl(0x7f000100u + static_cast<uint32_t>(a + 1));  // 127.0.1.(a+1)
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(static_cast<uint16_t>(port_));
        if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
            (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS)) {
            close(fd);
            addresses_[a].retryAt = now + std::chrono::seconds(1);
            return;
        }
        SSL* ssl = SSL_new(ctx_);
        SSL_set_fd(ssl, fd);
        SSL_set_connect_state(ssl);
        SSL_set_mode(ssl, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
        connections_.push_back({a, fd, ssl, Phase::kConnecting, now, now, std::string(), false, 0});
        ++addresses_[a].opening;
    }

    // Ends a connection that the server closed (when held) or refused or did
    // not take (when not yet held).
    void Drop(size_t i, Clock::time_point now) {
        Connection& c = connections_[i];
        Address& a = addresses_[c.address];
        if (c.phase == Phase::kHeld) {
            --a.held;
            --held_;
            counts_.closedByServer += !stop_;
        } else {
            --a.opening;
            a.retryAt = now + std::chrono::seconds(1);
            counts_.refused += !stop_;
        }
        SSL_free(c.ssl);
        close(c.fd);
        connections_[i] = connections_.back();
        connections_.pop_back();
    }

    void Handshake(Connection& c, Clock::time_point now, bool& failed) {
        ERR_clear_error();
        const int r = SSL_do_handshake(c.ssl);
        if (r == 1) {
            c.phase = Phase::kHeld;
            c.nextSend = now;
            Address& a = addresses_[c.address];
            --a.opening;
            ++a.held;
            ++counts_.handshakes;
            counts_.mostHeld = std::max(counts_.mostHeld, ++held_);
            return;
        }
        const int e = SSL_get_error(c.ssl, r);
        c.wantWrite = e == SSL_ERROR_WANT_WRITE;
        failed = e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE;
    }

    // Sends what is due and reads what came; false when the server closed.
    bool Serve(Connection& c, Clock::time_point now, short revents) {
        if (c.out.empty() && now >= c.nextSend) {
            if (mode_ == Mode::kTrickle) {
                c.out = std::string(1, c.trickled < kTrickle.size() ? kTrickle[c.trickled] : 's');
                ++c.trickled;
            } else {
                c.out = std::string(kTrickle.substr(0, kTrickle.find("X-Slow"))) + "\r\n";
            }
            c.nextSend = now + std::chrono::milliseconds(intervalMs_);
        }
        while (!c.out.empty()) {
            ERR_clear_error();
            const int n = SSL_write(c.ssl, c.out.data(), static_cast<int>(c.out.size()));
            if (n > 0) {
                c.out.erase(0, static_cast<size_t>(n));
                continue;
            }
            const int e = SSL_get_error(c.ssl, n);
            if (e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE) return false;
            break;
        }
        if (!(revents & (POLLIN | POLLHUP | POLLERR))) return true;
        char buffer[4096];
        for (;;) {
            ERR_clear_error();
            const int n = SSL_read(c.ssl, buffer, sizeof buffer);
            if (n > 0) {
                for (int k = 0; k + 4 < n; ++k) counts_.replies += std::string(buffer + k, 5) == "HTTP/";
                continue;
            }
            const int e = SSL_get_error(c.ssl, n);
            return e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE;
        }
    }

    // Opens connections for the addresses that have the fewest, one each,
    // while fewer than kMostOpening are opening: a handshake that waits
    // behind hundreds of others may take longer than its time-out, and then
    // no connection would ever be made on a busy machine.
    void OpenMore(Clock::time_point now) {
        std::vector<size_t> order(addresses_.size());
        std::iota(order.begin(), order.end(), size_t{0});
        std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
            return addresses_[x].held + addresses_[x].opening < addresses_[y].held + addresses_[y].opening;
        });
        int opening = 0;
        for (const Address& address : addresses_) opening += address.opening;
        for (size_t a : order) {
            const Address& address = addresses_[a];
            if (opening >= kMostOpening) break;
            if (address.held + address.opening >= mostPerAddress_ || now < address.retryAt) continue;
            const int before = address.opening;
            Open(a, now);
            opening += address.opening - before;
        }
    }

    void Run() {
        std::vector<pollfd> polls;
        while (!stop_) {
            OpenMore(Clock::now());
            polls.clear();
            for (const Connection& c : connections_) {
                short events = POLLIN;
                if (c.phase == Phase::kConnecting || c.wantWrite || !c.out.empty()) events |= POLLOUT;
                polls.push_back({c.fd, events, 0});
            }
            poll(polls.data(), polls.size(), 50);
            const Clock::time_point after = Clock::now();
            // Backwards, so that dropping one (the last moves in) leaves the rest in step with polls.
            for (size_t i = connections_.size(); i-- > 0;) {
                Connection& c = connections_[i];
                const short revents = polls[i].revents;
                bool failed = false;
                if (c.phase == Phase::kConnecting && revents) {
                    int error = 0;
                    socklen_t size = sizeof error;
                    getsockopt(c.fd, SOL_SOCKET, SO_ERROR, &error, &size);
                    failed = error != 0;
                    if (!failed) c.phase = Phase::kHandshake;
                }
                if (!failed && c.phase == Phase::kHandshake) Handshake(c, after, failed);
                if (!failed && c.phase != Phase::kHeld && after - c.started > std::chrono::seconds(10)) failed = true;
                if (!failed && c.phase == Phase::kHeld) failed = !Serve(c, after, revents);
                if (failed) Drop(i, after);
            }
        }
        const Clock::time_point end = Clock::now();
        while (!connections_.empty()) Drop(connections_.size() - 1, end);
    }

    const int port_;
    std::atomic<Mode> mode_;
    const int intervalMs_, mostPerAddress_;
    std::vector<Address> addresses_;
    std::vector<Connection> connections_;
    SSL_CTX* ctx_;
    std::atomic<bool> stop_{false};
    std::atomic<int> held_{0};
    Counts counts_;
    std::thread thread_;
};
