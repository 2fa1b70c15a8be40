// A bare HTTPS client over OpenSSL for talking to the score server byte by
// byte: raw requests, kept-alive connections, trickles and floods. Blocking
// sockets with time-outs, so nothing waits without end. Loopback only; the
// server's certificate is not checked (the library's tests do that).
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <strings.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

struct HttpReply {
    int status = 0;  // 0: no complete reply
    std::string head, body;
    std::string Header(const std::string& name) const {
        size_t at = 0;
        while ((at = head.find("\r\n", at)) != std::string::npos) {
            at += 2;
            if (strncasecmp(head.c_str() + at, (name + ":").c_str(), name.size() + 1) == 0) {
                const size_t start = head.find_first_not_of(' ', at + name.size() + 1);
                return head.substr(start, head.find("\r\n", start) - start);
            }
        }
        return std::string();
    }
};

// A TCP connection to 127.0.0.1:port; -1 when refused.
inline int ConnectLoopback(int port, int timeoutMs = 5000) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

class TlsClient {
public:
    // Writing to a connection the server has closed must fail, not end the process.
    TlsClient() : ctx_(SSL_CTX_new(TLS_client_method())) { signal(SIGPIPE, SIG_IGN); }
    ~TlsClient() {
        Close();
        SSL_CTX_free(ctx_);
    }
    TlsClient(const TlsClient&) = delete;
    TlsClient& operator=(const TlsClient&) = delete;

    // Connects and completes the secure handshake.
    bool Connect(int port, int timeoutMs = 5000) {
        Close();
        timeoutMs_ = timeoutMs;
        fd_ = ConnectLoopback(port, timeoutMs);
        if (fd_ < 0) return false;
        ssl_ = SSL_new(ctx_);
        SSL_set_fd(ssl_, fd_);
        return SSL_connect(ssl_) == 1;
    }
    void Close() {
        if (ssl_) SSL_free(ssl_);
        if (fd_ >= 0) close(fd_);
        ssl_ = nullptr;
        fd_ = -1;
        buffer_.clear();
    }
    bool Send(const std::string& bytes) {
        size_t done = 0;
        while (ssl_ && done < bytes.size()) {
            const int n = SSL_write(ssl_, bytes.data() + done, static_cast<int>(bytes.size() - done));
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        ERR_clear_error();
        return ssl_ != nullptr;
    }
    // One reply: the head up to the blank line, then Content-Length bytes
    // (none after a HEAD request).
    HttpReply Read(bool head = false) {
        HttpReply reply;
        size_t end;
        while ((end = buffer_.find("\r\n\r\n")) == std::string::npos)
            if (!Fill()) return reply;
        reply.head = buffer_.substr(0, end + 2);
        buffer_.erase(0, end + 4);
        const std::string length = reply.Header("Content-Length");
        const size_t size = head || length.empty() ? 0 : std::strtoul(length.c_str(), nullptr, 10);
        while (buffer_.size() < size)
            if (!Fill()) return reply;
        reply.body = buffer_.substr(0, size);
        buffer_.erase(0, size);
        if (reply.head.rfind("HTTP/1.", 0) == 0 && reply.head.size() > 12)
            reply.status = std::atoi(reply.head.c_str() + 9);
        return reply;
    }
    HttpReply Request(const std::string& request, bool head = false) {
        return Send(request) ? Read(head) : HttpReply();
    }
    // True when the server closes the connection (end of stream or reset)
    // before the read time-out, or within waitMs when given; whatever it
    // still sends is dropped.
    bool ClosedByServer(int waitMs = 0) {
        if (waitMs > 0) SetReadTimeout(waitMs);
        buffer_.clear();
        bool closed = false;
        for (int reads = 0; reads < 1000; ++reads) {
            if (!Fill()) {
                closed = !timedOut_;
                break;
            }
        }
        if (waitMs > 0) SetReadTimeout(timeoutMs_);
        return closed;
    }

private:
    void SetReadTimeout(int ms) {
        timeval tv{ms / 1000, (ms % 1000) * 1000};
        if (fd_ >= 0) setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    }
    bool Fill() {
        char chunk[16384];
        timedOut_ = false;
        const int n = ssl_ ? SSL_read(ssl_, chunk, sizeof chunk) : 0;
        if (n <= 0) {
            // The read time-out shows as a read to retry, or as the system's EAGAIN.
            const int error = ssl_ ? SSL_get_error(ssl_, n) : SSL_ERROR_NONE;
            timedOut_ = error == SSL_ERROR_WANT_READ ||
                        (error == SSL_ERROR_SYSCALL && (errno == EAGAIN || errno == EWOULDBLOCK));
            ERR_clear_error();
            return false;
        }
        buffer_.append(chunk, static_cast<size_t>(n));
        return true;
    }
    SSL_CTX* ctx_;
    SSL* ssl_ = nullptr;
    int fd_ = -1, timeoutMs_ = 5000;
    std::string buffer_;
    bool timedOut_ = false;
};

// A GET request of the score service with the test key (or none).
inline std::string ScoreGet(const std::string& target, const std::string& key, const std::string& method = "GET",
                            const std::string& extra = "") {
    return method + " /scores/" + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
           (key.empty() ? std::string() : "X-Score-Key: " + key + "\r\n") + extra + "\r\n";
}
