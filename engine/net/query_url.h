#pragma once
// Builds "host/path?key=value&..." with every key and value percent-encoded,
// so that values taken from the device (application id, random numbers)
// cannot change the shape of the address.

#include <string>
#include <utility>
#include <vector>

namespace engine {

using QueryParams = std::vector<std::pair<std::string, std::string>>;

std::string percentEncode(const std::string& text);
std::string urlWithQuery(const std::string& hostAndPath, const QueryParams& params);

}  // namespace engine
