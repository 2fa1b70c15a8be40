// The score server's requests, apart from the network: the method, path and
// raw query of a request and the key it carried give a status and a reply of
// text lines (LF-terminated). Every fault in a request gives an error reply,
// one line "error: " and the reason.
#pragma once
#include <map>
#include <string>

#include "score_store.h"

struct ScoreReply {
    int status = 200;
    std::string body;
    bool close = false;  // the connection is closed after this reply
};

// Splits "a=1&b=2" and percent-decodes the values. False, with a reason, for
// a part without "=", a bad "%" escape, an empty or repeated name.
bool ParseQuery(const std::string& query, std::map<std::string, std::string>& fields, std::string& reason);

// `prefix` is the path of the service ("/scores"); `expectedKey` the key of
// the installation, compared in constant time with `givenKey`.
ScoreReply HandleScoreRequest(ScoreStore& store, const std::string& prefix, const std::string& path,
                              const std::string& query, const std::string& givenKey,
                              const std::string& expectedKey);

// A request as the HTTP layer hands it over: `version` as on the request line
// ("HTTP/1.1"), `path` decoded, `query` raw (the part after "?"), `key` the
// X-Score-Key header, `hostFields` and `lengthFields` the number of Host and
// of Content-Length headers, `hasBody` when it announced a body (a length
// above zero or a transfer coding).
struct ScoreHttpRequest {
    std::string version, method, path, query, key;
    int hostFields = 0;
    int lengthFields = 0;
    bool hasBody = false;
};

// What can be refused once the headers are in: a message framed ambiguously
// (more than one Content-Length), one with more than one Host, or HTTP/1.1
// without Host gets 400; any method but GET 405 (and stores nothing); a
// request body 400. A refusal of the framing or of a body closes the
// connection. Status 0 when none applies.
ScoreReply RefuseHttpRequest(const ScoreHttpRequest& request);

// RefuseHttpRequest, then HandleScoreRequest.
ScoreReply AnswerScoreHttpRequest(ScoreStore& store, const std::string& prefix, const ScoreHttpRequest& request,
                                  const std::string& expectedKey);
