#pragma once
// The source tables of the building and effect templates, read and checked
// against each other before anything is written: every building kind of
// buildings.json has exactly one row, and a row's fusion agrees with
// fusion.json (a small kind fuses into its pair, every other kind never,
// big kinds included). A table that breaks a rule is rejected with a
// TableError naming the file and the entry.

#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace templategen {

struct TableError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct RectLook {
    std::array<double, 2> size{};
    std::array<double, 2> pivot{0.5, 0.5};
    std::array<double, 2> offset{};
    // The solid footprint, "x,y" points around the pivot; empty: no body.
    std::vector<std::string> body;
};

struct SmallBuilding {
    std::string kind;
    std::string picture;
    std::optional<std::string> fusion;
    // Further components of the template (the tile behaviours of road and
    // water kinds), in the object format, appended as they are.
    std::vector<std::string> extraComponents;  // each one JSON object, serialised
    // Animals walk through it (ground, lake, bridge) instead of being pushed out.
    bool open = false;
};

struct BigBuilding {
    std::string kind;
    std::string picture;
    std::string fusionBack;
    bool open = false;
};

struct Effect {
    std::string name;    // the resource path of the template
    std::string preset;  // the particle effect's ready-made kind
    std::string picture;
    RectLook look;
    // Removes itself once its particles have played (the sparkles); the
    // grid removes the smoke itself.
    bool removesItself = false;
};

struct TemplateTables {
    RectLook smallLook;
    RectLook bigLook;
    std::vector<SmallBuilding> small;
    std::vector<BigBuilding> big;
    std::vector<Effect> effects;

    // Reads <source>/templates/buildings.json and effects.json, with
    // buildings.json, fusion.json and elements.json of <source>.
    static TemplateTables load(const std::filesystem::path& source);
};

}  // namespace templategen
