#include "tools/templategen/template_writer.h"

#include <fstream>
#include <iostream>

namespace templategen {

namespace {

using json = nlohmann::ordered_json;

json rectOf(const RectLook& look) {
    return {{"anchorMin", {0.5, 0.5}},
            {"anchorMax", {0.5, 0.5}},
            {"pivot", look.pivot},
            {"anchoredPosition", look.offset},
            {"size", look.size}};
}

json picture(const std::string& sprite) {
    return {{"type", "Image"}, {"sprite", sprite}, {"raycastTarget", false}};
}

// A building's solid footprint and the pusher that moves animals out of it.
void addBody(json& components, const RectLook& look, bool open) {
    if (open || look.body.empty()) return;
    components.push_back({{"type", "PolygonCollider"}, {"points", look.body}, {"isTrigger", false}});
    components.push_back({{"type", "OutWay"}});
}

}  // namespace

json TemplateWriter::smallTemplate(const TemplateTables& tables, const SmallBuilding& b) {
    json components = json::array({picture(b.picture)});
    if (b.fusion) components.push_back({{"type", "Fusion"}, {"fusion", *b.fusion}});
    addBody(components, tables.smallLook, b.open);
    for (const std::string& extra : b.extraComponents) components.push_back(json::parse(extra));
    return {{"name", b.kind}, {"rect", rectOf(tables.smallLook)}, {"components", components}};
}

json TemplateWriter::bigTemplate(const TemplateTables& tables, const BigBuilding& b) {
    json components =
        json::array({picture(b.picture), {{"type", "FusionBack"}, {"fusionBack", b.fusionBack}}});
    addBody(components, tables.bigLook, b.open);
    return {{"name", b.kind}, {"rect", rectOf(tables.bigLook)}, {"components", components}};
}

json TemplateWriter::effectTemplate(const Effect& e) {
    json components =
        json::array({{{"type", "ParticleEmitter"}, {"preset", e.preset}, {"sprite", e.picture}}});
    if (e.removesItself) components.push_back({{"type", "FireworkDestroy"}});
    const std::string name = e.name.substr(e.name.rfind('/') + 1);
    return {{"name", name}, {"rect", rectOf(e.look)}, {"components", components}};
}

bool TemplateWriter::write(const std::string& resourcePath, const json& tree) {
    const std::filesystem::path file = root_ / std::filesystem::u8path(resourcePath + ".json");
    const std::filesystem::path temporary = file.string() + ".tmp";
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << tree.dump(2) << "\n";
        if (!out) {
            std::cerr << "templategen: cannot write " << temporary << "\n";
            return false;
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) std::cerr << "templategen: cannot write " << file << ": " << error.message() << "\n";
    return !error;
}

int TemplateWriter::writeAll(const TemplateTables& tables) {
    int written = 0;
    for (const SmallBuilding& b : tables.small) {
        if (!write("Prefab/Game/1x1/" + b.kind, smallTemplate(tables, b))) return -1;
        ++written;
    }
    for (const BigBuilding& b : tables.big) {
        if (!write("Prefab/Game/4x4/" + b.kind, bigTemplate(tables, b))) return -1;
        ++written;
    }
    for (const Effect& e : tables.effects) {
        if (!write(e.name, effectTemplate(e))) return -1;
        ++written;
    }
    return written;
}

}  // namespace templategen
