// promoserver: serves a folder of promotion documents and icons over HTTPS
// on 127.0.0.1 with a certificate authority made at start, for demos and
// play-tests of the promotion area:
//   promoserver --content DIR [--port N] [--certs DIR] [--fault PREFIX=MODE]...
// MODE is fail, stall, hold, truncate, huge, huge-chunked or slow. The game trusts
// the server with --ca-file <certs>/ca.pem and goes there with --promo-host.

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <unistd.h>

#include "tools/promoserver/promo_server.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) { stopRequested = 1; }

int usage() {
    std::cerr << "usage: promoserver --content DIR [--port N] [--certs DIR] [--fault PREFIX=MODE]...\n"
                 "  MODE: fail, stall, hold, truncate, huge, huge-chunked, slow\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string content;
    std::string certs = "promoserver-certs";
    int port = 0;
    std::map<std::string, promo::Fault> faults;
    const std::map<std::string, promo::Fault> modes = {
        {"fail", promo::Fault::Fail},         {"stall", promo::Fault::Stall},
        {"hold", promo::Fault::Hold},         {"truncate", promo::Fault::Truncate},
        {"huge", promo::Fault::Huge},         {"huge-chunked", promo::Fault::HugeChunked},
        {"slow", promo::Fault::Slow}};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        const std::string value = argv[++i];
        if (arg == "--content") {
            content = value;
        } else if (arg == "--certs") {
            certs = value;
        } else if (arg == "--port") {
            port = std::atoi(value.c_str());
        } else if (arg == "--fault") {
            const auto eq = value.find('=');
            if (eq == std::string::npos || !modes.count(value.substr(eq + 1))) return usage();
            faults[value.substr(0, eq)] = modes.at(value.substr(eq + 1));
        } else {
            return usage();
        }
    }
    if (content.empty()) return usage();
    try {
        promo::PromoServer server(content, certs, port);
        for (const auto& [prefix, fault] : faults) server.setFault(prefix, fault);
        std::cout << "serving " << content << " at " << server.url() << "\n"
                  << "trust it with --ca-file " << server.certificates().caFile.string()
                  << std::endl;
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        while (!stopRequested) ::pause();
    } catch (const std::exception& error) {
        std::cerr << "promoserver: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
