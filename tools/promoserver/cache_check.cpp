// promo_cache_check: checks the icon cache a run of the game left behind.
//   promo_cache_check DATA_DIR CONTENT_DIR
// The index must read to its end, and every icon it names must lie in the
// cache under the SHA-1 of its address with exactly the bytes the
// promotion server serves for that address's path from CONTENT_DIR. Exit 0
// when all holds, 1 with a line per problem otherwise.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "game/parent/file_index.h"

namespace {

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// "https://127.0.0.1:8443/PromoDemo/icons/a.png" → "PromoDemo/icons/a.png"
std::string pathOf(const std::string& url) {
    const auto scheme = url.find("://");
    const auto slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return slash == std::string::npos ? std::string() : url.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: promo_cache_check DATA_DIR CONTENT_DIR\n";
        return 2;
    }
    const std::filesystem::path data = argv[1];
    const std::filesystem::path content = argv[2];
    const auto indexFile = data / "promos/data.dat";
    if (!std::filesystem::exists(indexFile)) {
        std::cout << "no index yet\n";
        return 0;
    }
    const auto index = town::TikoFMK::decodeIndex(readAll(indexFile));
    int problems = 0;
    if (index.damaged) {
        std::cout << "the index ends inside a record\n";
        ++problems;
    }
    for (const auto& record : index.records) {
        if (record.local != town::TikoFMK::sha1Hex(record.remote)) {
            std::cout << record.remote << ": cache name is not its SHA-1\n";
            ++problems;
            continue;
        }
        const auto icon = data / "promos/icons" / record.local;
        const auto served = content / pathOf(record.remote);
        if (!std::filesystem::exists(icon)) {
            std::cout << record.remote << ": indexed but its file is missing\n";
            ++problems;
        } else if (readAll(icon) != readAll(served)) {
            std::cout << record.remote << ": the cached file differs from what is served\n";
            ++problems;
        }
    }
    std::cout << index.records.size() << " indexed icons, " << problems << " problems\n";
    return problems == 0 ? 0 : 1;
}
