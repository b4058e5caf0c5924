// assetgen: writes the runtime asset folder from the tables under assets/.
//   assetgen --source <assets dir> --out <asset folder> [--only PREFIX]... [--jobs N]

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "tools/assetgen/generator.h"

namespace {

void usage() {
    std::cout << "usage: assetgen --source DIR --out DIR [--only PREFIX]... [--jobs N]\n"
                 "  --source DIR    the assets/ folder with the source tables\n"
                 "  --out DIR       the runtime asset folder to write\n"
                 "  --only PREFIX   write only resources whose path starts with PREFIX\n"
                 "                  (repeatable; skips the contact sheets and preview)\n"
                 "  --jobs N        worker threads (default: one per core)\n";
}

}  // namespace

// Exits with 2 on bad arguments, 0 after printing help, and otherwise with the generator's status.
// Arguments are handled from left to right, so an error before --help wins.
int main(int argc, char** argv) {
    assetgen::GeneratorOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that stands last has no value, fails its test below and ends in the error
        // branch.
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        }
        if (arg == "--source" && hasValue) {
            options.source = argv[++i];
        } else if (arg == "--out" && hasValue) {
            options.out = argv[++i];
        } else if (arg == "--only" && hasValue) {
            options.only.push_back(argv[++i]);
        } else if (arg == "--jobs" && hasValue) {
            // Text that is not a number parses as 0, which GeneratorOptions takes as one thread
            // per core.
            options.threads = unsigned(std::strtoul(argv[++i], nullptr, 10));
        } else {
            std::cerr << "assetgen: unknown or incomplete argument \"" << arg << "\"\n";
            usage();
            return 2;
        }
    }
    if (options.source.empty() || options.out.empty()) {
        std::cerr << "assetgen: --source and --out are required\n";
        usage();
        return 2;
    }
    // The temporary Generator is destroyed at the end of this statement, before the caches are
    // released; resetting cairo's static data requires that no cairo objects are still in use.
    const int status = assetgen::Generator(options).run();
    // Release cairo's and fontconfig's caches so that leak checkers see a clean exit.
    cairo_debug_reset_static_data();
    FcFini();
    return status;
}
