#include "tools/assetgen/review_pages.h"

#include <fstream>
#include <iostream>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/cell_geometry.h"
#include "tools/assetgen/contact_sheet.h"

namespace assetgen {

namespace {

// A road tile with its overlay standing on it, as the game shows them.
Image roadWithOverlay(const Image& tile, const Image& overlay) {
    Canvas canvas(kSmallFrame.width, kSmallFrame.height);
    cairo_matrix_t m;
    cairo_matrix_init(&m, 1, 0, 0, 1, kSmallFrame.centreX - kTileSize / 2.0,
                      kSmallFrame.centreY - kTileSize / 2.0);
    canvas.paintImage(tile, m);
    if (overlay.width() > 0) {
        cairo_matrix_init_identity(&m);
        canvas.paintImage(overlay, m);
    }
    return canvas.image();
}

void writeSheet(OutputFolder& out, Fonts& fonts, const std::string& name, const std::string& title,
                const std::vector<SheetEntry>& entries, int columns, int w, int h) {
    out.writePicture(name, ContactSheet::compose(fonts, title, entries, columns, w, h));
}

}  // namespace

Image ReviewPages::readPicture(const OutputFolder& out, const std::string& resourcePath) {
    std::ifstream in(out.pathOf(resourcePath, ".png"), std::ios::binary);
    if (!in) return {};
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    std::string error;
    auto image = Image::decodePng(bytes, &error);
    if (!image) {
        std::cerr << "assetgen: " << resourcePath << " does not decode (" << error
                  << "); the sheet shows a blank\n";
        return {};
    }
    return *image;
}

std::vector<Job> ReviewPages::contactSheetJobs(const Tables& tables, Fonts& fonts,
                                               OutputFolder& out) {
    std::vector<Job> jobs;
    jobs.push_back(
        {"contact_sheet_buildings", [&] {
             std::vector<SheetEntry> small, big;
             for (const BuildingKind& kind : tables.buildings) {
                 small.push_back({std::to_string(kind.value) + " " + kind.kind,
                                  readPicture(out, "Buildings/1x1/" + kind.kind)});
                 if (kind.big)
                     big.push_back({kind.kind, readPicture(out, "Buildings/4x4/" + kind.kind)});
             }
             writeSheet(out, fonts, "contact_sheet_buildings", "Buildings 1x1", small, 10, 140,
                        180);
             writeSheet(out, fonts, "contact_sheet_big", "Buildings 2x2", big, 6, 270, 330);
         }});
    jobs.push_back(
        {"contact_sheet_roads", [&] {
             std::vector<SheetEntry> roads;
             for (const RoadKind& kind : tables.roadKinds) {
                 for (const RoadShape& shape : tables.roadShapes) {
                     if (kind.deadEndsOnly() && shape.sideCount() != 1) continue;
                     const std::string path = "Tiles/Road/" + kind.kind + "/" + shape.name;
                     roads.push_back({kind.kind + "/" + shape.name,
                                      roadWithOverlay(readPicture(out, path),
                                                      kind.overlay == "none"
                                                          ? Image()
                                                          : readPicture(out, path + "_overlay"))});
                 }
             }
             writeSheet(out, fonts, "contact_sheet_roads", "Road tiles with overlays", roads, 15,
                        136, 176);
         }});
    jobs.push_back({"contact_sheet_water", [&] {
                        std::vector<SheetEntry> water;
                        for (const WaterShape& shape : tables.waterShapes)
                            water.push_back({std::to_string(shape.value) + " " + shape.name,
                                             readPicture(out, "Sprite/水/" + shape.name)});
                        writeSheet(out, fonts, "contact_sheet_water", "Water shapes", water, 10,
                                   136, 136);
                    }});
    jobs.push_back(
        {"contact_sheet_life", [&] {
             std::vector<SheetEntry> life;
             for (const std::string& path :
                  {std::string("Sprite/Game/草地格"), std::string("Sprite/Game/透明草地")})
                 life.push_back({path.substr(path.rfind('/') + 1), readPicture(out, path)});
             for (const CarInfo& car : tables.cars) {
                 for (const char* view : {"up", "down"}) {
                     const std::string path =
                         "Sprite/Car/car_" + std::string(view) + "_" + std::to_string(car.number);
                     life.push_back({path.substr(11), readPicture(out, path)});
                 }
             }
             for (const AnimalInfo& animal : tables.animals) {
                 for (const AnimationInfo& anim : tables.animations) {
                     for (int f = 0; f < anim.frames; ++f) {
                         const std::string name = anim.name + "_" + std::to_string(f);
                         life.push_back({animal.name + " " + name,
                                         readPicture(out, "Animals/" + animal.name + "/" + name)});
                     }
                 }
             }
             writeSheet(out, fonts, "contact_sheet_life", "Ground, cars and animals", life, 18, 100,
                        100);
         }});
    jobs.push_back(
        {"contact_sheet_fx_ui", [&] {
             std::vector<SheetEntry> fx;
             for (const ElementInfo& e : tables.elements)
                 fx.push_back({e.name + "_spark", readPicture(out, "FX/" + e.name + "_spark")});
             for (const char* name : {"smoke", "rain", "snow", "night"})
                 fx.push_back({name, readPicture(out, std::string("FX/") + name)});
             for (const Firework& f : tables.effects.fireworks)
                 fx.push_back({f.name, readPicture(out, "FX/" + f.name)});
             for (const ElementInfo& e : tables.elements) {
                 for (const auto& [style, info] : tables.ui.elementStyles) {
                     if (style.rfind("book_tab", 0) == 0) continue;
                     fx.push_back({info.path + e.name, readPicture(out, info.path + e.name)});
                 }
             }
             for (const std::string& tab : tables.ui.bookTabs) {
                 for (const char* style : {"book_tab_selected", "book_tab"}) {
                     const std::string path = tables.ui.elementStyles.at(style).path + tab;
                     fx.push_back({path, readPicture(out, path)});
                 }
             }
             for (const UiPicture& p : tables.ui.pictures)
                 fx.push_back({p.path, readPicture(out, p.path)});
             writeSheet(out, fonts, "contact_sheet_fx_ui", "Effects and UI", fx, 8, 200, 170);
         }});
    return jobs;
}

}  // namespace assetgen
