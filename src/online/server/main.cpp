// varnol-score-server: answers the game's score requests over HTTPS and keeps
// the scores in an SQLite database. See the README for its arguments.
#include <httplib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "score_requests.h"
#include "score_store.h"

namespace {
struct Options {
    std::string host = "127.0.0.1", db = "scores.db", cert, certKey, keyFile, portFile, prefix = "/scores";
    int port = 8443;
    std::vector<std::pair<std::string, std::string>> versions;
};

int Usage(const std::string& error) {
    std::fprintf(stderr, "varnol-score-server: %s\n", error.c_str());
    std::fprintf(stderr,
                 "usage: varnol-score-server --cert FILE --cert-key FILE --key-file FILE [--db FILE]\n"
                 "                           [--host ADDR] [--port N (0: any free port)] [--port-file FILE]\n"
                 "                           [--prefix /scores] [--version NAME=VERSION]...\n");
    return 2;
}

bool ReadKey(const std::string& path, std::string& key) {
    std::ifstream in(path, std::ios::binary);
    if (!in || !std::getline(in, key)) return false;
    while (!key.empty() && (key.back() == '\r' || key.back() == ' ')) key.pop_back();
    return !key.empty();
}

httplib::Server* gServer = nullptr;
void Stop(int) {
    if (gServer) gServer->stop();
}
}  // namespace

int main(int argc, char** argv) {
    Options opt;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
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
        else return Usage("unknown argument " + a);
    }
    if (opt.cert.empty() || opt.certKey.empty()) return Usage("needs --cert and --cert-key (HTTPS only)");
    std::string key;
    if (opt.keyFile.empty() || !ReadKey(opt.keyFile, key)) return Usage("needs a --key-file holding the key");
    if (opt.port < 0 || opt.port > 65535) return Usage("bad --port");

    ScoreStore store;
    std::string error;
    if (!store.Open(opt.db, error)) return Usage("database: " + error);
    for (const auto& [name, version] : opt.versions) store.SetVersion(name, version);
    std::mutex storeLock;

    httplib::SSLServer server(opt.cert.c_str(), opt.certKey.c_str());
    if (!server.is_valid()) return Usage("cannot use the certificate or its key");
    server.set_read_timeout(10, 0);
    server.set_write_timeout(10, 0);
    server.set_payload_max_length(4096);
    server.set_keep_alive_timeout(1);
    auto handle = [&](const httplib::Request& req, httplib::Response& res) {
        const size_t mark = req.target.find('?');
        const std::string query = mark == std::string::npos ? std::string() : req.target.substr(mark + 1);
        ScoreReply reply;
        {
            std::lock_guard<std::mutex> hold(storeLock);
            reply = HandleScoreRequest(store, opt.prefix, req.path, query, req.get_header_value("X-Score-Key"), key);
        }
        res.status = reply.status;
        res.set_content(reply.body, "text/plain; charset=iso-8859-1");
    };
    server.Get(".*", handle);
    server.Post(".*", [](const httplib::Request&, httplib::Response& res) {
        res.status = 405;
        res.set_content("error: only GET requests\n", "text/plain");
    });

    int port = opt.port;
    if (port == 0) {
        port = server.bind_to_any_port(opt.host);
        if (port < 0) return Usage("cannot listen on " + opt.host);
    } else if (!server.bind_to_port(opt.host, port)) {
        return Usage("cannot listen on " + opt.host + ":" + std::to_string(port));
    }
    if (!opt.portFile.empty()) {
        const std::string tmp = opt.portFile + ".tmp";
        std::ofstream(tmp) << port << "\n";
        std::rename(tmp.c_str(), opt.portFile.c_str());
    }
    std::printf("listening on %s:%d\n", opt.host.c_str(), port);
    std::fflush(stdout);
    gServer = &server;
    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);
    server.listen_after_bind();
    return 0;
}
