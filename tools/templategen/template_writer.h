#pragma once
// Turns the checked tables into template files of the runtime asset folder,
// in the object format of engine/resources/object_builder.h:
//   Prefab/Game/1x1/<kind>.json  the kind's picture, Fusion when it fuses, and
//                                the row's further components;
//   Prefab/Game/4x4/<big>.json   the big picture and FusionBack with its return kind;
//   VFX/<element>.json, Smoke.json  particle effects drawn with the effect pictures.
// Building pictures never take taps: the cells beneath them do. Effects are
// no UI images, so nothing in an anchor is mistaken for a tile's picture.
// Each file is written under a temporary name and renamed into place
// (engine::safe_files::replace).

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/templategen/template_tables.h"

namespace templategen {

class TemplateWriter {
  public:
    explicit TemplateWriter(std::filesystem::path root) : root_(std::move(root)) {}

    // Every template of the tables; the number of files written, or -1
    // after a failure (named on stderr).
    int writeAll(const TemplateTables& tables);

    static nlohmann::ordered_json smallTemplate(const TemplateTables& tables,
                                                const SmallBuilding& building);
    static nlohmann::ordered_json bigTemplate(const TemplateTables& tables,
                                              const BigBuilding& building);
    static nlohmann::ordered_json effectTemplate(const Effect& effect);

  private:
    bool write(const std::string& resourcePath, const nlohmann::ordered_json& tree);

    std::filesystem::path root_;
};

}  // namespace templategen
