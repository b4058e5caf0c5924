// templategen --source <assets folder> --out <runtime asset folder>
// Writes the building and effect templates from their source tables. A bad
// table writes nothing and exits 1.

#include <iostream>
#include <string>

#include "tools/templategen/template_tables.h"
#include "tools/templategen/template_writer.h"

int main(int argc, char** argv) {
    std::string source, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--source") source = argv[i + 1];
        if (option == "--out") out = argv[i + 1];
    }
    if (source.empty() || out.empty()) {
        std::cerr << "usage: templategen --source <assets folder> --out <runtime asset folder>\n";
        return 2;
    }
    try {
        const auto tables = templategen::TemplateTables::load(source);
        const int written = templategen::TemplateWriter(out).writeAll(tables);
        if (written < 0) return 1;
        std::cout << "templategen: " << written << " templates\n";
        return 0;
    } catch (const templategen::TableError& error) {
        std::cerr << "templategen: bad source table, nothing written: " << error.what() << "\n";
        return 1;
    }
}
