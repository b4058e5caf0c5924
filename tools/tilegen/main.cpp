// tilegen: writes the templates of road tiles, cars, animals and the weather
// layer into the runtime asset folder.
//   tilegen --out DIR

#include <iostream>
#include <string>

#include "tools/tilegen/life_templates.h"
#include "tools/tilegen/road_templates.h"
#include "tools/tilegen/template_files.h"

int main(int argc, char** argv) {
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
            continue;
        }
        std::cerr << "usage: tilegen --out DIR\n";
        return 2;
    }
    if (out.empty()) {
        std::cerr << "usage: tilegen --out DIR\n";
        return 2;
    }
    auto templates = tilegen::roadTemplates();
    templates.merge(tilegen::lifeTemplates());
    const int failures = tilegen::writeTemplates(out, templates);
    std::cout << "tilegen: " << templates.size() - failures << " templates written to " << out
              << "\n";
    return failures == 0 ? 0 : 1;
}
