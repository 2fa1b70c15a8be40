// varnol-score-server: answers the game's score requests over HTTPS and keeps
// the scores in an SQLite database. See the README for its arguments.
//
// The HTTP layer is libmicrohttpd: a pool of threads, each waiting on epoll
// for its share of the connections, so a slow or idle client costs a socket
// and a bounded buffer, never a thread. Each connection's memory (request
// line and headers), its idle time, the time its request line and headers
// may take (request_deadlines.h) and the number of connections in all and
// per client address are limited.
#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <strings.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "request_deadlines.h"
#include "score_requests.h"
#include "score_store.h"

namespace {
struct Options {
    std::string host = "127.0.0.1", db = "scores.db", cert, certKey, keyFile, portFile, prefix = "/scores";
    int port = 8443;
    std::vector<std::pair<std::string, std::string>> versions;
    // A game holds one connection at a time; 64 addresses holding all they
    // may still leave half the connections to everyone else.
    long maxConnections = 1024;     // in all
    long maxPerAddress = 8;         // from one client address
    long timeout = 10;              // seconds a connection may stay silent
    long requestTimeout = 10;       // seconds for a request line and headers
    long connectionMemory = 16384;  // bytes per connection for the request line and headers
};

void PrintUsage(std::FILE* to) {
    std::fprintf(to,
                 "usage: varnol-score-server --cert FILE --cert-key FILE --key-file FILE [--db FILE]\n"
                 "                           [--host ADDR] [--port N (0: any free port)] [--port-file FILE]\n"
                 "                           [--prefix /scores] [--version NAME=VERSION]...\n"
                 "                           [--max-connections 1024] [--max-per-address 8] [--timeout 10]\n"
                 "                           [--request-timeout 10] [--connection-memory 16384]\n");
}

int Usage(const std::string& error) {
    std::fprintf(stderr, "varnol-score-server: %s\n", error.c_str());
    PrintUsage(stderr);
    return 2;
}

bool ReadKey(const std::string& path, std::string& key) {
    std::ifstream in(path, std::ios::binary);
    if (!in || !std::getline(in, key)) return false;
    while (!key.empty() && (key.back() == '\r' || key.back() == ' ')) key.pop_back();
    return !key.empty();
}

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    text = all.str();
    return in.good() && !text.empty();
}

// A whole decimal number within [low, high].
bool ParseLimit(const std::string& text, long low, long high, long& value) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::atol(text.c_str());
    return value >= low && value <= high;
}

// A listening TCP socket on host:port (port 0: any free one), or -1.
int Listen(const std::string& host, int port, int& boundPort) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        const int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (bind(fd, a->ai_addr, a->ai_addrlen) != 0 || listen(fd, SOMAXCONN) != 0) {
            close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    if (fd < 0) return -1;
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    boundPort = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                                  : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    return fd;
}

// Each connection takes a descriptor: make room for them if the soft limit is lower.
bool EnoughDescriptors(long connections) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
    const rlim_t needed = static_cast<rlim_t>(connections) + 64;
    if (limit.rlim_cur >= needed) return true;
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < needed) return false;
    limit.rlim_cur = needed;
    return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

struct Service {
    ScoreStore store;
    std::mutex storeLock;
    std::string prefix, key;
    RequestDeadlines* deadlines = nullptr;
};

// The library's messages only while starting (a certificate it cannot use, say);
// afterwards every broken peer would add a line.
std::atomic<bool> gStarting{true};
void LogWhileStarting(void*, const char* format, va_list args) {
    if (!gStarting.load()) return;
    std::fputs("varnol-score-server: ", stderr);
    std::vfprintf(stderr, format, args);
}

// The target of each request as received (path and undecoded query), kept
// until the request ends.
struct PendingRequest {
    std::string target;
    bool headersSeen = false;
};

void* KeepTarget(void*, const char* uri, MHD_Connection*) { return new PendingRequest{uri}; }

// The reply has gone out (or the request failed): the next request's time starts.
void RequestEnded(void* deadlines, MHD_Connection* connection, void** requestData, MHD_RequestTerminationCode) {
    delete static_cast<PendingRequest*>(*requestData);
    *requestData = nullptr;
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    if (info && info->socket_context)
        static_cast<RequestDeadlines*>(deadlines)->ReplyEnded(
            static_cast<RequestDeadlines::Connection*>(info->socket_context));
}

// Each connection is watched for its request's deadline from the accept until
// the library closes it. Replies go out without waiting for more to send (no
// Nagle delay on a kept-alive connection).
void ConnectionEvent(void* deadlines, MHD_Connection* connection, void** socketData,
                     MHD_ConnectionNotificationCode code) {
    RequestDeadlines& watch = *static_cast<RequestDeadlines*>(deadlines);
    if (code == MHD_CONNECTION_NOTIFY_CLOSED) {
        if (*socketData) watch.Closed(static_cast<RequestDeadlines::Connection*>(*socketData));
        *socketData = nullptr;
        return;
    }
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
    if (!info) return;
    const int on = 1;
    setsockopt(info->connect_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    *socketData = watch.Opened(info->connect_fd);
}

std::string HeaderValue(MHD_Connection* connection, const char* name) {
    const char* value = nullptr;
    size_t size = 0;
    if (MHD_lookup_connection_value_n(connection, MHD_HEADER_KIND, name, std::strlen(name), &value, &size) !=
            MHD_YES ||
        !value)
        return std::string();
    return std::string(value, size);
}

bool HasHeader(MHD_Connection* connection, const char* name) {
    return MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name) != nullptr;
}

// How many Host and how many Content-Length headers came: more than one of
// either leaves the request ambiguous.
struct FramingFields {
    int host = 0, length = 0;
};
MHD_Result CountFramingFields(void* fields, MHD_ValueKind, const char* name, const char*) {
    FramingFields& count = *static_cast<FramingFields*>(fields);
    if (strcasecmp(name, MHD_HTTP_HEADER_HOST) == 0) ++count.host;
    else if (strcasecmp(name, MHD_HTTP_HEADER_CONTENT_LENGTH) == 0) ++count.length;
    return MHD_YES;
}

MHD_Result Queue(MHD_Connection* connection, const ScoreReply& reply) {
    MHD_Response* response = MHD_create_response_from_buffer(reply.body.size(),
                                                             const_cast<char*>(reply.body.data()),
                                                             MHD_RESPMEM_MUST_COPY);
    if (!response) return MHD_NO;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "text/plain; charset=iso-8859-1");
    if (reply.status == 405) MHD_add_response_header(response, MHD_HTTP_HEADER_ALLOW, "GET");
    if (reply.close) MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
    const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(reply.status), response);
    MHD_destroy_response(response);
    return queued;
}

// A request is first seen once its headers are complete: what can be refused
// then is answered at once (a body is not read, and a refused frame or body
// closes the connection); the rest is answered once the request is complete,
// which keeps the connection open for the next.
MHD_Result Answer(void* serviceData, MHD_Connection* connection, const char* url, const char* method,
                  const char* version, const char*, size_t* uploadSize, void** requestData) {
    Service& service = *static_cast<Service*>(serviceData);
    PendingRequest* pending = static_cast<PendingRequest*>(*requestData);
    if (!pending) return MHD_NO;
    ScoreHttpRequest request;
    request.path = url;
    const size_t mark = pending->target.find('?');
    if (mark != std::string::npos) request.query = pending->target.substr(mark + 1);
    request.key = HeaderValue(connection, "X-Score-Key");
    if (!pending->headersSeen) {
        pending->headersSeen = true;
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
        if (info && info->socket_context)
            service.deadlines->RequestArrived(static_cast<RequestDeadlines::Connection*>(info->socket_context));
        request.version = version;
        request.method = method;
        FramingFields framing;
        MHD_get_connection_values(connection, MHD_HEADER_KIND, &CountFramingFields, &framing);
        request.hostFields = framing.host;
        request.lengthFields = framing.length;
        const std::string length = HeaderValue(connection, MHD_HTTP_HEADER_CONTENT_LENGTH);
        request.hasBody = *uploadSize > 0 || HasHeader(connection, MHD_HTTP_HEADER_TRANSFER_ENCODING) ||
                          length.find_first_not_of('0') != std::string::npos;
        const ScoreReply refusal = RefuseHttpRequest(request);
        return refusal.status == 0 ? MHD_YES : Queue(connection, refusal);
    }
    // Complete, and nothing refused it once its headers were in (a request
    // that announces no body has none to add).
    ScoreReply reply;
    {
        std::lock_guard<std::mutex> hold(service.storeLock);
        reply = HandleScoreRequest(service.store, service.prefix, request.path, request.query, request.key,
                                   service.key);
    }
    return Queue(connection, reply);
}
}  // namespace

int main(int argc, char** argv) {
    Options opt;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            PrintUsage(stdout);
            return 0;
        }
        if (i + 1 >= argc) return Usage("missing value after " + a);
        const std::string v = argv[++i];
        if (a == "--host") opt.host = v;
        else if (a == "--port") opt.port = std::atoi(v.c_str());
        else if (a == "--port-file") opt.portFile = v;
        else if (a == "--db") opt.db = v;
        else if (a == "--cert") opt.cert = v;
        else if (a == "--cert-key") opt.certKey = v;
        else if (a == "--key-file") opt.keyFile = v;
        else if (a == "--prefix") opt.prefix = v;
        else if (a == "--version" && v.find('=') != std::string::npos && v.find('=') > 0)
            opt.versions.emplace_back(v.substr(0, v.find('=')), v.substr(v.find('=') + 1));
        else if (a == "--max-connections") {
            if (!ParseLimit(v, 1, 100000, opt.maxConnections)) return Usage("bad --max-connections (1 to 100000)");
        } else if (a == "--max-per-address") {
            if (!ParseLimit(v, 1, 100000, opt.maxPerAddress)) return Usage("bad --max-per-address (1 to 100000)");
        } else if (a == "--timeout") {
            if (!ParseLimit(v, 1, 3600, opt.timeout)) return Usage("bad --timeout (1 to 3600 seconds)");
        } else if (a == "--request-timeout") {
            if (!ParseLimit(v, 1, 3600, opt.requestTimeout)) return Usage("bad --request-timeout (1 to 3600 seconds)");
        } else if (a == "--connection-memory") {
            if (!ParseLimit(v, 4096, 1048576, opt.connectionMemory))
                return Usage("bad --connection-memory (4096 to 1048576 bytes)");
        } else return Usage("unknown argument " + a);
    }
    if (opt.cert.empty() || opt.certKey.empty()) return Usage("needs --cert and --cert-key (HTTPS only)");
    Service service;
    service.prefix = opt.prefix;
    if (opt.keyFile.empty() || !ReadKey(opt.keyFile, service.key)) return Usage("needs a --key-file holding the key");
    if (opt.port < 0 || opt.port > 65535) return Usage("bad --port");
    std::string cert, certKey;
    if (!ReadFile(opt.cert, cert) || !ReadFile(opt.certKey, certKey))
        return Usage("cannot read the certificate or its key");
    if (!EnoughDescriptors(opt.maxConnections)) return Usage("too few file descriptors for --max-connections");

    std::string error;
    if (!service.store.Open(opt.db, error)) return Usage("database: " + error);
    for (const auto& [name, version] : opt.versions) service.store.SetVersion(name, version);

    int port = 0;
    const int listener = Listen(opt.host, opt.port, port);
    if (listener < 0) return Usage("cannot listen on " + opt.host + ":" + std::to_string(opt.port));

    // Stop requests are taken by sigwait below; every thread started from here on blocks them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    RequestDeadlines deadlines(std::chrono::seconds(opt.requestTimeout));
    service.deadlines = &deadlines;

    // A pool of one is no pool: the library then runs the single thread by itself.
    const unsigned threads = static_cast<unsigned>(
        std::min<long>(std::clamp<long>(std::thread::hardware_concurrency(), 2, 8), opt.maxConnections));
    MHD_Daemon* daemon = MHD_start_daemon(
        MHD_USE_EPOLL_INTERNAL_THREAD | MHD_USE_TLS | MHD_USE_ERROR_LOG, 0, nullptr, nullptr, &Answer, &service,
        MHD_OPTION_EXTERNAL_LOGGER, &LogWhileStarting, nullptr,
        MHD_OPTION_LISTEN_SOCKET, static_cast<MHD_socket>(listener),
        MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(opt.maxConnections),
        MHD_OPTION_PER_IP_CONNECTION_LIMIT, static_cast<unsigned>(opt.maxPerAddress),
        MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(opt.timeout),
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<size_t>(opt.connectionMemory),
        MHD_OPTION_HTTPS_MEM_CERT, cert.c_str(),
        MHD_OPTION_HTTPS_MEM_KEY, certKey.c_str(),
        MHD_OPTION_URI_LOG_CALLBACK, &KeepTarget, nullptr,
        MHD_OPTION_NOTIFY_COMPLETED, &RequestEnded, &deadlines,
        MHD_OPTION_NOTIFY_CONNECTION, &ConnectionEvent, &deadlines,
        // Last, as without a pool the list ends here.
        threads > 1 ? MHD_OPTION_THREAD_POOL_SIZE : MHD_OPTION_END, threads,
        MHD_OPTION_END);
    if (!daemon) {
        close(listener);
        return Usage("cannot start the HTTPS service (is the certificate with its key usable?)");
    }
    gStarting = false;

    if (!opt.portFile.empty()) {
        const std::string tmp = opt.portFile + ".tmp";
        std::ofstream(tmp) << port << "\n";
        std::rename(tmp.c_str(), opt.portFile.c_str());
    }
    std::printf("listening on %s:%d\n", opt.host.c_str(), port);
    std::fflush(stdout);
    int received = 0;
    sigwait(&stopSignals, &received);
    // No socket is shut down from here on; the library still reports each close.
    deadlines.StopWatching();
    MHD_stop_daemon(daemon);  // closes the listening socket too
    return 0;
}
