// The score server's requests, apart from the network: the path and the raw
// query of a GET request and the key it carried give a status and a reply of
// text lines (LF-terminated). Every fault in a request gives an error reply.
#pragma once
#include <map>
#include <string>

#include "score_store.h"

struct ScoreReply {
    int status = 200;
    std::string body;
};

// Splits "a=1&b=2" and percent-decodes the values. False, with a reason, for
// a part without "=", a bad "%" escape, an empty or repeated name.
bool ParseQuery(const std::string& query, std::map<std::string, std::string>& fields, std::string& reason);

// `prefix` is the path of the service ("/scores"); `expectedKey` the key of
// the installation, compared in constant time with `givenKey`.
ScoreReply HandleScoreRequest(ScoreStore& store, const std::string& prefix, const std::string& path,
                              const std::string& query, const std::string& givenKey,
                              const std::string& expectedKey);
