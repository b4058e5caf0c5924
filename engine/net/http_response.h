#pragma once
// What a finished HTTP GET hands back. A transfer either failed before a
// whole answer arrived (connection refused, certificate rejected, timed out,
// body over the size cap, file not writable: `transportError` is set) or
// brought an answer with an HTTP status. Only a 2xx answer counts as ok; a
// picture must also decode.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/assets.h"

namespace engine {

enum class HttpBody { Text, File, Picture };

struct HttpResponse {
    std::string url;
    bool transportError = false;  // no complete answer arrived
    // No server was reached at all: the host name did not resolve or nothing
    // took the connection (offline, a sandbox without network).
    bool unreachable = false;
    int curlCode = 0;             // CURLcode of the transfer, 0 when it completed
    long status = 0;              // HTTP status, 0 without an answer
    std::string error;            // why it is not ok; empty when ok
    std::string text;             // HttpBody::Text: the body
    std::filesystem::path file;   // HttpBody::File: where the complete body now lies
    std::shared_ptr<Bitmap> picture;  // HttpBody::Picture: the decoded body

    bool ok() const { return error.empty(); }
};

}  // namespace engine
