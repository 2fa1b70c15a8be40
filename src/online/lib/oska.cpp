// The online-score library: a queue of HTTPS requests to the score server,
// worked on by libcurl's multi interface so that OSKA_Update never blocks.
// One caller thread only. Every request ends, with or without success,
// within the total bound (40 s, of which at most 10 s connecting).
//
// Reply states: 2 success; see the README for the failure numbers.
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#define OSKA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
enum State {
    kSuccess = 2,
    kNoNetwork = 3,      // no address for the host, connection refused or broken
    kTimeOut = 4,        // no complete answer within the bounds
    kSecureFailed = 5,   // certificate or host name not verified, TLS failure
    kHttpError = 6,      // the server answered with an error status
    kKeyRefused = 7,     // the server refused the key (401 or 403)
    kMalformed = 8,      // the answer is too long, holds a zero byte, or is cut short
    kBadRequest = 9,     // no server address, not an https address, or an unusable request
    kOtherFailure = 10,  // any other transfer failure
};

constexpr size_t kMaxReplyBytes = 64 * 1024;
constexpr size_t kMaxRequestBytes = 4096;
constexpr char kKeyHeader[] = "X-Score-Key: ";

struct Reply {
    int id = 0;
    int state = 0;
    std::vector<std::string> lines;
};

struct Request {
    int id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string url;
    std::string body;
    bool overflow = false;
    int immediateState = 0;  // set when the request fails before it is started
    std::chrono::steady_clock::time_point deadline;
    ~Request() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

struct Library {
    std::string server, key, caFile;
    long connectMs = 10000, totalMs = 40000;
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Request>> queue;
    std::deque<Reply> done;
    Reply selected;
};

Library& Lib() {
    static Library lib;
    return lib;
}

std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

// Printable ASCII without blanks: what a joined, percent-encoded request holds.
bool IsRequestText(const std::string& s) {
    if (s.empty() || s.size() > kMaxRequestBytes) return false;
    for (unsigned char c : s)
        if (c <= 0x20 || c >= 0x7f || c == '#') return false;
    return true;
}

// A key goes into a header line: no control bytes, no line breaks.
bool IsKeyText(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return false;
    return s.size() <= 256;
}

size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<Request*>(user);
    const size_t n = size * count;
    if (r->body.size() + n > kMaxReplyBytes) {
        r->overflow = true;
        return 0;  // ends the transfer
    }
    r->body.append(data, n);
    return n;
}

int StateOf(CURLcode code, long status, const Request& r) {
    switch (code) {
        case CURLE_OK:
            if (status == 401 || status == 403) return kKeyRefused;
            if (status < 200 || status > 299) return kHttpError;
            if (r.body.find('\0') != std::string::npos) return kMalformed;
            return kSuccess;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
            return kNoNetwork;
        case CURLE_OPERATION_TIMEDOUT:
            return kTimeOut;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_USE_SSL_FAILED:
            return kSecureFailed;
        case CURLE_WRITE_ERROR:
            return r.overflow ? kMalformed : kOtherFailure;
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_BAD_CONTENT_ENCODING:
            return kMalformed;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return kBadRequest;
        default:
            return kOtherFailure;
    }
}

// Lines up to LF, CR dropped; a final LF does not open an empty last line.
std::vector<std::string> SplitLines(const std::string& body) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < body.size()) {
        size_t end = body.find('\n', start);
        if (end == std::string::npos) end = body.size();
        std::string line = body.substr(start, end - start);
        std::erase(line, '\r');
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::string JoinUrl(const std::string& base, const std::string& request) {
    if (base.empty()) return request;
    if (base.back() == '/') return base + request;
    return base + "/" + request;
}

void Finish(size_t index, int state) {
    Library& lib = Lib();
    std::unique_ptr<Request> r = std::move(lib.queue[index]);
    lib.queue.erase(lib.queue.begin() + static_cast<long>(index));
    if (r->easy && lib.multi) curl_multi_remove_handle(lib.multi, r->easy);
    Reply reply;
    reply.id = r->id;
    reply.state = state;
    if (state == kSuccess) reply.lines = SplitLines(r->body);
    lib.done.push_back(std::move(reply));
}

bool Start(Request& r, long remainingMs) {
    Library& lib = Lib();
    if (!lib.multi) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        lib.multi = curl_multi_init();
        if (!lib.multi) return false;
    }
    r.easy = curl_easy_init();
    if (!r.easy) return false;
    CURL* e = r.easy;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!lib.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, lib.caFile.c_str());
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);  // the key goes to the named server only
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::min(lib.connectMs, remainingMs));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, remainingMs);
    curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);  // no idle connection left behind
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &r);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "varnol-scores/1");
    if (!lib.key.empty()) {
        r.headers = curl_slist_append(nullptr, (kKeyHeader + lib.key).c_str());
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, r.headers);
    }
    return curl_multi_add_handle(lib.multi, e) == CURLM_OK;
}
}  // namespace

OSKA_EXPORT void OSKA__SetServer(const char* address) { Lib().server = Text(address); }
OSKA_EXPORT void OSKA__SetKey(const char* key) {
    const std::string k = Text(key);
    Lib().key = IsKeyText(k) ? k : std::string();
}
// Not used by the game; kept as entries of the library's interface.
OSKA_EXPORT void OSKA__SetDelimiter(const char*) {}
OSKA_EXPORT void OSKA__SetKeyReceive(const char*) {}
extern "C" __attribute__((visibility("default"))) void OskaSetKeySend(const char*) {}
// One entry's name holds a character that C cannot spell: an alias gives it.
asm(".globl \"OSKA_)SetKeySend\"\n"
    ".type \"OSKA_)SetKeySend\", @function\n"
    ".set \"OSKA_)SetKeySend\", OskaSetKeySend\n");

// Outside the game's set of entries: a CA file for a self-hosted server, and
// the time bounds (milliseconds; 0 keeps the default of 10 s and 40 s).
OSKA_EXPORT void OSKA__SetCertificateFile(const char* path) { Lib().caFile = Text(path); }
OSKA_EXPORT void OSKA__SetTimeouts(int connectMs, int totalMs) {
    Lib().connectMs = connectMs > 0 ? connectMs : 10000;
    Lib().totalMs = totalMs > 0 ? totalMs : 40000;
}

// Queues a request under the id. The two further arguments are not used.
// Requests run one at a time in the order sent, so a score sent before a
// fetch is in the table the fetch brings; each still ends within the total
// bound counted from its sending.
OSKA_EXPORT void OSKA__Send(int id, const char* request, int, int) {
    Library& lib = Lib();
    auto r = std::make_unique<Request>();
    r->id = id;
    const std::string text = Text(request);
    r->url = JoinUrl(lib.server, text);
    r->deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(lib.totalMs);
    if (lib.server.empty() || !IsRequestText(text)) r->immediateState = kBadRequest;
    lib.queue.push_back(std::move(r));
}

OSKA_EXPORT void OSKA_Update() {
    Library& lib = Lib();
    if (lib.multi) {
        int running = 0;
        curl_multi_perform(lib.multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(lib.multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            for (size_t i = 0; i < lib.queue.size(); ++i) {
                Request& r = *lib.queue[i];
                if (r.easy != msg->easy_handle) continue;
                long status = 0;
                curl_easy_getinfo(r.easy, CURLINFO_RESPONSE_CODE, &status);
                Finish(i, StateOf(msg->data.result, status, r));
                break;
            }
        }
    }
    // Requests that cannot be made end here; so does anything past its
    // deadline, should a transfer still hang on. Then the next one starts.
    const auto now = std::chrono::steady_clock::now();
    for (size_t i = 0; i < lib.queue.size();) {
        Request& r = *lib.queue[i];
        if (r.immediateState) {
            Finish(i, r.immediateState);
        } else if (now >= r.deadline + std::chrono::milliseconds(500)) {
            Finish(i, kTimeOut);
        } else {
            ++i;
        }
    }
    if (!lib.queue.empty() && !lib.queue.front()->easy) {
        Request& next = *lib.queue.front();
        const long remaining = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(next.deadline - now).count());
        if (remaining <= 0) {
            Finish(0, kTimeOut);
        } else if (!Start(next, remaining)) {
            Finish(0, kOtherFailure);
        } else {
            int running = 0;
            curl_multi_perform(lib.multi, &running);
        }
    }
}

OSKA_EXPORT int OSKA_GetNumberOfCommandsInQueue() { return static_cast<int>(Lib().queue.size()); }

// Not used by the game: drops every queued request and every unread reply.
OSKA_EXPORT void OSKA_Cancel() {
    Library& lib = Lib();
    while (!lib.queue.empty()) Finish(0, kOtherFailure);
    lib.done.clear();
}

// Selects the oldest unread reply to a request with the id; 0 when there is none.
OSKA_EXPORT int OSKA_Receive(int id) {
    Library& lib = Lib();
    for (auto it = lib.done.begin(); it != lib.done.end(); ++it) {
        if (it->id != id) continue;
        lib.selected = std::move(*it);
        lib.done.erase(it);
        return 1;
    }
    return 0;
}

OSKA_EXPORT int OSKA_GetState() { return Lib().selected.state; }
OSKA_EXPORT int OSKA_GetNbOfLines() { return static_cast<int>(Lib().selected.lines.size()); }

// Line `line` (from 1) of the selected reply, "" outside it. The text stays
// valid until another reply is selected.
OSKA_EXPORT const char* OSKA__GetResult(int line) {
    const auto& lines = Lib().selected.lines;
    if (line < 1 || static_cast<size_t>(line) > lines.size()) return "";
    return lines[static_cast<size_t>(line) - 1].c_str();
}
