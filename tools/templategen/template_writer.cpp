/*
 * Builds one JSON tree per building or effect row and saves it under the root folder. writeAll
 * walks the small, big and effect rows in turn, hands each to its static builder and passes the
 * tree to write. The builders touch no files and share the helpers for rectangles, pictures and
 * bodies. Keys keep their insertion order, so equal tables give equal text.
 */
#include "tools/templategen/template_writer.h"

#include <iostream>

#include "engine/core/safe_files.h"

namespace templategen {

namespace {

using json = nlohmann::ordered_json;

// Both anchors sit at the parent's centre, so size is absolute and offset is measured from that
// centre.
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
    // Collider and OutWay come as a pair or not at all.
    if (open || look.body.empty()) return;
    components.push_back(
        {{"type", "PolygonCollider"}, {"points", look.body}, {"isTrigger", false}});
    components.push_back({{"type", "OutWay"}});
}

}  // namespace

json TemplateWriter::smallTemplate(const TemplateTables& tables, const SmallBuilding& building) {
    json components = json::array({picture(building.picture)});
    if (building.fusion) components.push_back({{"type", "Fusion"}, {"fusion", *building.fusion}});
    addBody(components, tables.smallLook, building.open);
    // Each string must be one complete JSON value; parse throws on malformed text, which ends the
    // run before this row's file is written.
    for (const std::string& extra : building.extraComponents)
        components.push_back(json::parse(extra));
    return {
        {"name", building.kind}, {"rect", rectOf(tables.smallLook)}, {"components", components}};
}

json TemplateWriter::bigTemplate(const TemplateTables& tables, const BigBuilding& building) {
    json components = json::array(
        {picture(building.picture), {{"type", "FusionBack"}, {"fusionBack", building.fusionBack}}});
    addBody(components, tables.bigLook, building.open);
    return {{"name", building.kind}, {"rect", rectOf(tables.bigLook)}, {"components", components}};
}

json TemplateWriter::effectTemplate(const Effect& effect) {
    json components = json::array(
        {{{"type", "ParticleEmitter"}, {"preset", effect.preset}, {"sprite", effect.picture}}});
    if (effect.removesItself) components.push_back({{"type", "FireworkDestroy"}});
    // "VFX/a" gives "a". Without a slash, rfind returns npos and adding 1 wraps to 0, so "Smoke"
    // stays whole.
    const std::string name = effect.name.substr(effect.name.rfind('/') + 1);
    return {{"name", name}, {"rect", rectOf(effect.look)}, {"components", components}};
}

bool TemplateWriter::write(const std::string& resourcePath, const json& tree) {
    // Kind names may be non-ASCII, so the path is decoded explicitly as UTF-8.
    const std::filesystem::path file = root_ / std::filesystem::u8path(resourcePath + ".json");
    // Not checked: if the folder is missing, the replace below fails and reports it.
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (auto failed = engine::safe_files::replace(file, tree.dump(2) + "\n",
                                                  engine::safe_files::Durability::Unsynced)) {
        std::cerr << "templategen: cannot write " << file << ": " << *failed << "\n";
        return false;
    }
    return true;
}

// Stops at the first failure; files already written stay in place.
int TemplateWriter::writeAll(const TemplateTables& tables) {
    int written = 0;
    for (const SmallBuilding& building : tables.small) {
        if (!write("Prefab/Game/1x1/" + building.kind, smallTemplate(tables, building))) return -1;
        ++written;
    }
    for (const BigBuilding& building : tables.big) {
        if (!write("Prefab/Game/4x4/" + building.kind, bigTemplate(tables, building))) return -1;
        ++written;
    }
    for (const Effect& effect : tables.effects) {
        if (!write(effect.name, effectTemplate(effect))) return -1;
        ++written;
    }
    return written;
}

}  // namespace templategen
