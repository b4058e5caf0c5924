/*
 * Encodes byte by byte, so a UTF-8 character outside ASCII becomes several escapes, and appends
 * the pairs in the order given, repeated keys included.
 */
#include "engine/net/query_url.h"

namespace engine {

std::string percentEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned, so bytes above 127 stay positive and the shift below gives an index from 0 to 15.
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            // A space is 32: 32 >> 4 is 2 and 32 & 15 is 0, which gives %20.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string urlWithQuery(const std::string& hostAndPath, const QueryParams& params) {
    std::string url = hostAndPath;
    // An address that already has a query, such as host/p?a=1, is continued with '&'.
    char separator = url.find('?') == std::string::npos ? '?' : '&';
    for (const auto& [key, value] : params) {
        url += separator;
        url += percentEncode(key);
        url += '=';
        url += percentEncode(value);
        separator = '&';
    }
    return url;
}

}  // namespace engine
