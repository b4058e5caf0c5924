/*
 * Builds the output folder from the source tables in one run. The tables are loaded, painters are
 * set up over them, and the job-adding functions queue named jobs, some of which a filter may
 * leave out; drawing waits until the list goes to JobQueue::runAll. Layouts and overrides are
 * copied next, then a full run adds the review pages, and the manifest comes last. The jobs hold
 * references to the tables, painters and output folder, all locals of Generator::run, so these
 * must outlive both batches.
 */
#include "tools/assetgen/generator.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

#include "tools/assetgen/building_art.h"
#include "tools/assetgen/effect_art.h"
#include "tools/assetgen/external_tool.h"
#include "tools/assetgen/ground_art.h"
#include "tools/assetgen/job_queue.h"
#include "tools/assetgen/life_art.h"
#include "tools/assetgen/map_preview.h"
#include "tools/assetgen/music.h"
#include "tools/assetgen/output_folder.h"
#include "tools/assetgen/review_pages.h"
#include "tools/assetgen/road_art.h"
#include "tools/assetgen/speech.h"
#include "tools/assetgen/synth.h"
#include "tools/assetgen/tables.h"
#include "tools/assetgen/ui_art.h"
#include "tools/assetgen/water_art.h"
#include "tools/assetgen/wav.h"

namespace assetgen {

namespace {

// Ground tiles pivot at their centre. The other two take the vertical pivot from the frame they
// are drawn in, so a change to the frame carries over to the placement. Sharing kPixelsPerUnit
// keeps the three at one scale.
const SpriteInfo kTileSprite{0.5, 0.5, kPixelsPerUnit};
const SpriteInfo kSmallSprite{0.5, kSmallFrame.pivotY(), kPixelsPerUnit};
const SpriteInfo kBigSprite{0.5, kBigFrame.pivotY(), kPixelsPerUnit};

// Copies every file under `folder` into the output at the same relative
// path: hand-written layouts (scenes, templates) and the artists' overrides
// that replace generated files.
int copyFolder(const std::filesystem::path& folder, OutputFolder& out, const char* label) {
    int copied = 0;
    std::error_code ec;
    // A source without this folder is normal and simply copies nothing.
    if (!std::filesystem::is_directory(folder, ec)) return 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        // The path below the folder becomes the path in the output, so override/FX/rain.png would
        // land at FX/rain.png.
        const std::string relative = std::filesystem::relative(entry.path(), folder).string();
        if (out.writeFile(relative, bytes)) {
            if (label) std::cout << "assetgen: " << label << " " << relative << "\n";
            ++copied;
        }
    }
    return copied;
}

using AddJob = std::function<void(const std::string&, std::function<void()>)>;

// The ground of the map: grass, road and water tiles, and the buildings.
void addGroundJobs(const Tables& tables, const RoadArt& roads, const WaterArt& water,
                   const BuildingArt& buildings, OutputFolder& out, const AddJob& add) {
    add("Sprite/Game/草地格",
        [&] { out.writePicture("Sprite/Game/草地格", GroundArt::grassCell(), kTileSprite); });
    // One job draws the picture once and writes it to two places. The filter sees just the job's
    // name, so the second copy cannot be asked for by its own path.
    add("Sprite/Game/透明草地", [&] {
        const Image picture = GroundArt::transparentGrass();
        out.writePicture("Sprite/Game/透明草地", picture, kTileSprite);
        out.writePicture("透明草地", picture, kTileSprite);
    });
    for (const RoadKind& kind : tables.roadKinds) {
        for (const RoadShape& shape : tables.roadShapes) {
            // Kinds meant for dead ends alone skip the shapes whose sideCount is not 1, so no job
            // exists for those pairs.
            if (kind.deadEndsOnly() && shape.sideCount() != 1) continue;
            const std::string path = "Tiles/Road/" + kind.kind + "/" + shape.name;
            // The job runs after this loop has ended. kind and shape refer to elements of tables
            // and remain valid, but path is a local of this pass and has to be copied.
            add(path, [&, path] {
                out.writePicture(path, roads.tile(kind, shape), kTileSprite);
                // The overlay is written by the tile's own job under the tile's name plus a
                // suffix, and not for kinds whose overlay is the word none.
                if (kind.overlay != "none")
                    out.writePicture(path + "_overlay", roads.overlay(kind, shape), kSmallSprite);
            });
        }
    }
    for (const WaterShape& shape : tables.waterShapes) {
        const std::string path = "Sprite/水/" + shape.name;
        add(path, [&, path] { out.writePicture(path, water.tile(shape), kTileSprite); });
    }
    for (const BuildingKind& kind : tables.buildings) {
        const std::string path = "Buildings/1x1/" + kind.kind;
        add(path, [&, path] { out.writePicture(path, buildings.small(kind), kSmallSprite); });
        // The small picture is made for every kind; the 4x4 one needs the big flag as well.
        if (!kind.big) continue;
        const std::string bigPath = "Buildings/4x4/" + kind.kind;
        add(bigPath, [&, bigPath] { out.writePicture(bigPath, buildings.big(kind), kBigSprite); });
    }
}

// Queues two jobs per car, one for each direction, but a single job per animal that covers its
// whole folder.
void addLifeJobs(const Tables& tables, const LifeArt& life, OutputFolder& out, const AddJob& add) {
    for (const CarInfo& car : tables.cars) {
        for (bool up : {true, false}) {
            const std::string path = std::string("Sprite/Car/car_") + (up ? "up_" : "down_") +
                                     std::to_string(car.number);
            // up and path belong to the loop pass, so they are captured by value; car refers into
            // tables.
            add(path,
                [&, path, up] { out.writePicture(path, life.car(car, up), LifeArt::carSprite()); });
        }
    }
    for (const AnimalInfo& animal : tables.animals) {
        const std::string folder = "Animals/" + animal.name + "/";
        // The frames and the anim.json that describes them are written together, so asking for one
        // frame redoes the animal's whole folder. Frames count from 0: an animation with 4 frames
        // ends in _0 to _3.
        add(folder, [&, folder] {
            for (const AnimationInfo& anim : tables.animations) {
                for (int frame = 0; frame < anim.frames; ++frame) {
                    out.writePicture(folder + anim.name + "_" + std::to_string(frame),
                                     life.animalFrame(animal, anim, frame),
                                     LifeArt::animalSprite());
                }
            }
            out.writeText(folder + "anim.json", LifeArt::animationJson(animal, tables.animations));
        });
    }
}

// Queues a spark for each element, four fixed pictures, and one picture for each firework in the
// table. The element and firework names become file names, so renaming one in the tables moves its
// picture.
void addEffectJobs(const Tables& tables, const EffectArt& effectArt, OutputFolder& out,
                   const AddJob& add) {
    for (const ElementInfo& element : tables.elements) {
        const std::string path = "FX/" + element.name + "_spark";
        add(path, [&, path] { out.writePicture(path, effectArt.spark(element.colour)); });
    }
    add("FX/smoke", [&] { out.writePicture("FX/smoke", effectArt.smoke()); });
    add("FX/rain", [&] { out.writePicture("FX/rain", effectArt.rain()); });
    add("FX/snow", [&] { out.writePicture("FX/snow", effectArt.snow()); });
    add("FX/night", [&] { out.writePicture("FX/night", effectArt.night()); });
    for (const Firework& firework : tables.effects.fireworks) {
        const std::string path = "FX/" + firework.name;
        add(path, [&, path] { out.writePicture(path, effectArt.firework(firework)); });
    }
}

// Queues three pictures per element, two per book tab and one per listed interface picture. Output
// paths are a style's path followed directly by the name, so a folder in the table has to end with
// its own slash.
void addUiJobs(const Tables& tables, const UiArt& ui, OutputFolder& out, const AddJob& add) {
    const auto& styles = tables.ui.elementStyles;
    for (const ElementInfo& element : tables.elements) {
        const ElementStyle& normal = styles.at("normal");
        const ElementStyle& selected = styles.at("selected");
        const ElementStyle& icon = styles.at("book_icon");
        add(normal.path + element.name, [&, normal] {
            out.writePicture(normal.path + element.name,
                             ui.elementButton(element, normal.width, false));
        });
        add(selected.path + element.name, [&, selected] {
            out.writePicture(selected.path + element.name,
                             ui.elementButton(element, selected.width, true));
        });
        add(icon.path + element.name, [&, icon] {
            out.writePicture(icon.path + element.name, ui.bookIcon(element, icon.width));
        });
    }
    for (const std::string& tab : tables.ui.bookTabs) {
        const ElementInfo* element = nullptr;
        // A tab names its element by leaving off the ending: tab 火 needs an element called 火元素. If
        // two elements had that name, the later one would be used.
        for (const ElementInfo& candidate : tables.elements)
            if (candidate.name == tab + "元素") element = &candidate;
        // This is thrown while jobs are still being queued, so Generator::run can give up before
        // one of them has started.
        if (!element) throw TableError("ui.json: book tab " + tab + " names no element");
        for (const char* which : {"book_tab_selected", "book_tab"}) {
            const ElementStyle& style = styles.at(which);
            const bool selected = std::string(which) == "book_tab_selected";
            // element is a pointer into tables and is copied as such, so the job can still follow
            // it after the loop moves on.
            add(style.path + tab, [&, element, style, tab, selected] {
                out.writePicture(style.path + tab,
                                 ui.bookTab(tab, *element, style.width, style.height, selected));
            });
        }
    }
    for (const UiPicture& picture : tables.ui.pictures)
        add(picture.path, [&] { out.writePicture(picture.path, ui.picture(picture)); });
}

// Queues the sound files. Synthesised effects and music come back as samples and pass through
// Wav::encode, while speech clips arrive as bytes that are written unchanged.
void addSoundJobs(const Tables& tables, const Speech& speech, OutputFolder& out,
                  const AddJob& add) {
    for (const SynthEffect& effect : tables.synthEffects) {
        const std::string path = "Audio/" + effect.path;
        add(path, [&, path] { out.writeFile(path + ".wav", Wav::encode(Synth::render(effect))); });
    }
    for (const SpeechEffect& effect : tables.speechEffects) {
        const std::string path = "Audio/" + effect.path;
        add(path, [&, path] {
            const auto bytes = speech.effect(effect);
            // Throwing before writeFile means a missing clip does not leave an empty .wav behind;
            // the two voice jobs below do the same.
            if (bytes.empty()) throw std::runtime_error("no clip");
            out.writeFile(path + ".wav", bytes);
        });
    }
    for (const MusicTrack& track : tables.music) {
        const std::string path = "Audio/" + track.path;
        add(path, [&, path] { out.writeFile(path + ".wav", Wav::encode(Music::render(track))); });
    }
    const VoiceScript& voice = tables.voice;
    for (size_t i = 0; i < voice.lines.size(); ++i) {
        const std::string cn = "Audio/cn/" + std::to_string(i),
                          en = "Audio/en/" + std::to_string(i);
        add(cn, [&, cn, i] {
            // The Chinese voice is given the pinyin text, not characters.
            const auto bytes =
                speech.line(voice.chineseVoice, voice.speed, voice.pitch, voice.lines[i].pinyin);
            if (bytes.empty()) throw std::runtime_error("no clip");
            out.writeFile(cn + ".wav", bytes);
        });
        add(en, [&, en, i] {
            const auto bytes =
                speech.line(voice.englishVoice, voice.speed, voice.pitch, voice.lines[i].english);
            if (bytes.empty()) throw std::runtime_error("no clip");
            out.writeFile(en + ".wav", bytes);
        });
    }
}

}  // namespace

bool Generator::wanted(const std::string& name) const {
    if (options_.only.empty()) return true;
    for (const std::string& prefix : options_.only) {
        // rfind with position 0 tests whether one string starts with the other, and it is tried
        // both ways. The prefix "FX/" picks the job "FX/smoke"; the longer "Animals/cat/walk_0"
        // picks the job "Animals/cat/", which writes that frame among others. The second test is
        // what lets a single file of a many-file job be asked for.
        if (name.rfind(prefix, 0) == 0 || prefix.rfind(name, 0) == 0) return true;
    }
    return false;
}

int Generator::run() {
    const auto started = std::chrono::steady_clock::now();
    // Declared outside the try block because the painters and jobs below refer to it until the end
    // of the run.
    Tables tables;
    try {
        tables = Tables::load(options_.source);
    } catch (const TableError& error) {
        std::cerr << "assetgen: bad source table, nothing written: " << error.what() << "\n";
        return 1;
    }

    Fonts fonts;
    OutputFolder out(options_.out);
    // The order matters: BuildingArt is given the road and water painters, so they have to exist
    // first.
    RoadArt roads(tables, fonts);
    WaterArt water(tables.waterColours);
    BuildingArt buildings(tables, fonts, roads, water);
    LifeArt life(fonts);
    EffectArt effects(tables.effects);
    UiArt ui(fonts);
    // The cache sits inside the output folder, so deleting that folder also discards the stored
    // clips.
    ToolCache cache(options_.out / ".cache");
    Speech speech(cache);

    std::vector<Job> jobs;
    // The filter acts here, at queueing time, so a job that is not wanted costs nothing later. The
    // callable is only stored, not run.
    auto add = [&](const std::string& name, std::function<void()> run) {
        if (wanted(name)) jobs.push_back({name, std::move(run)});
    };

    addGroundJobs(tables, roads, water, buildings, out, add);
    try {
        addLifeJobs(tables, life, out, add);
        addEffectJobs(tables, effects, out, add);
        addUiJobs(tables, ui, out, add);
        addSoundJobs(tables, speech, out, add);
    } catch (const TableError& error) {
        // Nothing has been run at this point, as the jobs gathered so far are dropped with the
        // list.
        std::cerr << "assetgen: bad source table, nothing written: " << error.what() << "\n";
        return 1;
    }

    // A thread option of 0 means as many as the machine has. hardware_concurrency may itself
    // return 0 when it cannot tell, hence the minimum of 1.
    const unsigned threads =
        options_.threads ? options_.threads : std::max(1u, std::thread::hardware_concurrency());
    int failures = JobQueue::runAll(jobs, threads);
    // Copying comes after the generated files so that an override can replace one of them, and
    // override comes after layouts so that it wins where both hold the same path.
    copyFolder(options_.source / "layouts", out, nullptr);
    copyFolder(options_.source / "override", out, "override");
    // The review pages show the whole set, so a filtered run skips them. They form a second batch
    // because they are given the output folder and should come after the pictures and overrides
    // are in it.
    if (options_.only.empty()) {
        std::vector<Job> review = ReviewPages::contactSheetJobs(tables, fonts, out);
        review.push_back(
            {"map_preview",
             [&] { out.writePicture("map_preview", MapPreview(tables, fonts, out).compose()); }});
        failures += JobQueue::runAll(review, threads);
    }
    std::string manifest;
    // The list is finished before manifest.txt is written, so the manifest does not name itself.
    for (const std::string& file : out.written()) manifest += file + "\n";
    out.writeText("manifest.txt", manifest);

    // Failures counted by the output folder are added to those of the queue, so either kind makes
    // the run return 1.
    failures += out.failures();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "assetgen: " << out.written().size() << " files in " << seconds << " s, "
              << failures << " failures\n";
    return failures == 0 ? 0 : 1;
}

}  // namespace assetgen
