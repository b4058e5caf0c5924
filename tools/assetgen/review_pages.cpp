/*
 * Builds contact sheets by walking the tables, reading each named picture back from the output
 * folder and laying the labelled results out in a grid. Each sheet function repeats the path
 * scheme of the pictures it shows, so a renamed output path has to be changed here as well. The
 * jobs read finished files, so they must run after the jobs that write those files. A picture that
 * cannot be read becomes an empty image and does not stop its sheet.
 */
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
    cairo_matrix_t matrix;
    // Moves the tile so that its centre falls on the frame's centre point. RoadArt::overlay draws
    // its cell around that same point, so the overlay below needs no shift.
    cairo_matrix_init(&matrix, 1, 0, 0, 1, kSmallFrame.centreX - kTileSize / 2.0,
                      kSmallFrame.centreY - kTileSize / 2.0);
    canvas.paintImage(tile, matrix);
    // An empty image stands for a road without an overlay, or for one that could not be read.
    if (overlay.width() > 0) {
        cairo_matrix_init_identity(&matrix);
        canvas.paintImage(overlay, matrix);
    }
    return canvas.image();
}

void writeSheet(OutputFolder& out, Fonts& fonts, const std::string& name, const std::string& title,
                const std::vector<SheetEntry>& entries, int columns, int width, int height) {
    // Uses the default SpriteInfo, so no sidecar is written. The result is dropped here, since
    // OutputFolder has already logged and counted a failure.
    out.writePicture(name, ContactSheet::compose(fonts, title, entries, columns, width, height));
}

}  // namespace

Image ReviewPages::readPicture(const OutputFolder& out, const std::string& resourcePath) {
    std::ifstream in(out.pathOf(resourcePath, ".png"), std::ios::binary);
    // A missing file gives an empty picture without a message, while a file that does not decode
    // is logged below.
    if (!in) return {};
    // The {} is a default-made iterator, which marks the end of the stream, so the whole file is
    // read.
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

namespace {

// A generated picture read back from the folder.
Image readBack(const OutputFolder& out, const std::string& resourcePath) {
    return ReviewPages::readPicture(out, resourcePath);
}

// Every building appears on the first sheet; those marked big appear on the second one too, read
// from their own folder.
void writeBuildingSheets(const Tables& tables, Fonts& fonts, OutputFolder& out) {
    std::vector<SheetEntry> small, big;
    for (const BuildingKind& kind : tables.buildings) {
        small.push_back({std::to_string(kind.value) + " " + kind.kind,
                         readBack(out, "Buildings/1x1/" + kind.kind)});
        if (kind.big) big.push_back({kind.kind, readBack(out, "Buildings/4x4/" + kind.kind)});
    }
    writeSheet(out, fonts, "contact_sheet_buildings", "Buildings 1x1", small, 10, 140, 180);
    writeSheet(out, fonts, "contact_sheet_big", "Buildings 2x2", big, 6, 270, 330);
}

void writeRoadSheet(const Tables& tables, Fonts& fonts, OutputFolder& out) {
    std::vector<SheetEntry> roads;
    for (const RoadKind& kind : tables.roadKinds) {
        for (const RoadShape& shape : tables.roadShapes) {
            // Kinds that exist only as dead ends have pictures just for shapes with one connected
            // side, so other shapes would add blanks.
            if (kind.deadEndsOnly() && shape.sideCount() != 1) continue;
            const std::string path = "Tiles/Road/" + kind.kind + "/" + shape.name;
            // For "none" no file is looked up; the empty image makes roadWithOverlay paint the
            // tile alone.
            const Image overlay =
                kind.overlay == "none" ? Image() : readBack(out, path + "_overlay");
            roads.push_back(
                {kind.kind + "/" + shape.name, roadWithOverlay(readBack(out, path), overlay)});
        }
    }
    writeSheet(out, fonts, "contact_sheet_roads", "Road tiles with overlays", roads, 15, 136, 176);
}

void writeWaterSheet(const Tables& tables, Fonts& fonts, OutputFolder& out) {
    std::vector<SheetEntry> water;
    for (const WaterShape& shape : tables.waterShapes)
        water.push_back({std::to_string(shape.value) + " " + shape.name,
                         readBack(out, "Sprite/水/" + shape.name)});
    writeSheet(out, fonts, "contact_sheet_water", "Water shapes", water, 10, 136, 136);
}

void writeLifeSheet(const Tables& tables, Fonts& fonts, OutputFolder& out) {
    std::vector<SheetEntry> life;
    for (const std::string& path :
         {std::string("Sprite/Game/草地格"), std::string("Sprite/Game/透明草地")})
        life.push_back({path.substr(path.rfind('/') + 1), readBack(out, path)});
    for (const CarInfo& car : tables.cars) {
        for (const char* view : {"up", "down"}) {
            const std::string path =
                "Sprite/Car/car_" + std::string(view) + "_" + std::to_string(car.number);
            // Cuts off the 11 characters of "Sprite/Car/", so "Sprite/Car/car_up_3" is labelled
            // "car_up_3". The number must change along with the folder name.
            life.push_back({path.substr(11), readBack(out, path)});
        }
    }
    for (const AnimalInfo& animal : tables.animals) {
        // Each animal is expected to have each animation. Frames count from 0, so one with 4
        // frames reads the files ending in _0 to _3.
        for (const AnimationInfo& anim : tables.animations) {
            for (int frame = 0; frame < anim.frames; ++frame) {
                const std::string name = anim.name + "_" + std::to_string(frame);
                life.push_back({animal.name + " " + name,
                                readBack(out, "Animals/" + animal.name + "/" + name)});
            }
        }
    }
    writeSheet(out, fonts, "contact_sheet_life", "Ground, cars and animals", life, 18, 100, 100);
}

void writeEffectsAndUiSheet(const Tables& tables, Fonts& fonts, OutputFolder& out) {
    std::vector<SheetEntry> entries;
    for (const ElementInfo& element : tables.elements)
        entries.push_back(
            {element.name + "_spark", readBack(out, "FX/" + element.name + "_spark")});
    for (const char* name : {"smoke", "rain", "snow", "night"})
        entries.push_back({name, readBack(out, std::string("FX/") + name)});
    for (const Firework& firework : tables.effects.fireworks)
        entries.push_back({firework.name, readBack(out, "FX/" + firework.name)});
    for (const ElementInfo& element : tables.elements) {
        for (const auto& [style, info] : tables.ui.elementStyles) {
            // A prefix test that skips "book_tab" and "book_tab_selected". Their pictures are made
            // per tab rather than per element and follow in the next loop.
            if (style.rfind("book_tab", 0) == 0) continue;
            entries.push_back({info.path + element.name, readBack(out, info.path + element.name)});
        }
    }
    for (const std::string& tab : tables.ui.bookTabs) {
        for (const char* style : {"book_tab_selected", "book_tab"}) {
            // The style's path is a prefix joined directly to the tab name. at() throws
            // std::out_of_range if the table lacks one of the two styles.
            const std::string path = tables.ui.elementStyles.at(style).path + tab;
            entries.push_back({path, readBack(out, path)});
        }
    }
    for (const UiPicture& uiPicture : tables.ui.pictures)
        entries.push_back({uiPicture.path, readBack(out, uiPicture.path)});
    writeSheet(out, fonts, "contact_sheet_fx_ui", "Effects and UI", entries, 8, 200, 170);
}

}  // namespace

std::vector<Job> ReviewPages::contactSheetJobs(const Tables& tables, Fonts& fonts,
                                               OutputFolder& out) {
    using WriteSheets = void (*)(const Tables&, Fonts&, OutputFolder&);
    // The buildings job also writes contact_sheet_big, so these five jobs produce six pictures.
    const std::pair<const char*, WriteSheets> sheets[] = {
        {"contact_sheet_buildings", writeBuildingSheets}, {"contact_sheet_roads", writeRoadSheet},
        {"contact_sheet_water", writeWaterSheet},         {"contact_sheet_life", writeLifeSheet},
        {"contact_sheet_fx_ui", writeEffectsAndUiSheet},
    };
    std::vector<Job> jobs;
    for (const auto& sheet : sheets) {
        // Copied out so that the job can capture the function pointer by value; the array is gone
        // once this method returns, before the job runs.
        const WriteSheets write = sheet.second;
        jobs.push_back(
            {sheet.first, [&tables, &fonts, &out, write] { write(tables, fonts, out); }});
    }
    return jobs;
}

}  // namespace assetgen
