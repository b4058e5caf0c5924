/*
 * Holds one deleted map in memory and writes it back to the store on request. keep() has to run
 * while the map's entries and thumbnail still exist; from then on the unscaled clock decides
 * whether restore() may act. restore() uses up what is kept, checks the map list, opens a slot,
 * and then writes the cells, the groups and the thumbnail before one flush.
 */
#include "game/undo/map_deletion.h"

#include <memory>

#include "engine/core/context.h"
#include "engine/core/safe_files.h"
#include "engine/resources/resources.h"
#include "game/base/map_keys.h"
#include "game/base/prefs.h"
#include "game/core/game_manager.h"
#include "game/core/texture_manager.h"
#include "game/map/fused_groups.h"

namespace town {

namespace {

// Far beyond any thumbnail, as the texture manager reads them.
constexpr std::size_t kMaxThumbnailBytes = 16 * 1024 * 1024;

// The slot entries of the map list, "Map_Number_1" … "Map_Number_6".
std::string slotKey(int number) { return "Map_Number_" + std::to_string(number); }

}  // namespace

MapDeletionUndo::MapDeletionUndo(engine::Context& context) : context_(context) {}

MapDeletionUndo& MapDeletionUndo::of(engine::Context& context) {
    if (auto* existing = context.findSingle<MapDeletionUndo>()) return *existing;
    return context.setSingle(std::make_shared<MapDeletionUndo>(context));
}

void MapDeletionUndo::keep(int number, const std::string& name) {
    // The arrays take their size from MapSize at this moment. The restoring code goes by the size
    // of the arrays, so a later change of MapSize does not affect the kept map.
    Kept kept{number, name, MapEntries::Read(context_, name, GameManager::Of(context_).MapSize),
              std::nullopt, context_.clock().unscaledTime()};
    TextureManager& thumbnails = TextureManager::Main();
    // A thumbnail still being written (the map was left a moment ago) is
    // kept as it lands on disk.
    thumbnails.waitUntilWritten();
    if (const auto file = thumbnails.thumbnailFile(name)) {
        engine::safe_files::ReadResult read =
            engine::safe_files::readRegular(*file, kMaxThumbnailBytes);
        // A file that cannot be kept does not stop the map from being kept: the thumbnail stays
        // empty, and a refused file also leaves a warning.
        if (read.state == engine::safe_files::ReadResult::State::Read) {
            kept.thumbnail = std::move(read.bytes);
        } else if (read.state == engine::safe_files::ReadResult::State::Refused) {
            context_.log().warning("Thumbnail " + file->string() + " of deleted map " + name +
                                   " is not kept (" + read.problem + ")");
        }
    }
    kept_ = std::move(kept);
}

bool MapDeletionUndo::canRestore() const { return secondsLeft() > 0; }

double MapDeletionUndo::secondsLeft() const {
    if (!kept_) return 0;
    // Kept at 100 with the clock at 104, this gives 100 + 10 - 104 = 6 seconds. At 110 it gives 0,
    // and canRestore() turns false.
    const double left = kept_->keptAt + kSeconds - context_.clock().unscaledTime();
    return left > 0 ? left : 0;
}

void MapDeletionUndo::forget() { kept_.reset(); }

// A map stored before the groups entry existed had none; its deletion wrote
// an empty one, so the groups loading chose for it are written back instead.
std::string MapDeletionUndo::groupsToRestore(const Kept& kept) const {
    if (kept.entries.groups) return *kept.entries.groups;
    const int size = kept.entries.kinds.size();
    CellArray<建筑> kinds(size);
    for (int x = 0; x < size; ++x) {
        for (int y = 0; y < size; ++y) {
            // An unknown kind name counts as empty land only for choosing the groups; restore()
            // still writes the cell's stored text back unchanged.
            kinds(x, y) = fromText<建筑>(kept.entries.kinds(x, y)).value_or(建筑::空地);
        }
    }
    auto* resources = context_.findSingle<engine::Resources>();
    return FormatFusedGroups(ChooseFusedGroups(kinds, [resources](建筑 kind) {
        // Tells whether a kind has a big-building template. Without a Resources single the answer
        // is no for each kind.
        return resources && resources->objectTemplate("Prefab/Game/4x4/" + toText(kind));
    }));
}

void MapDeletionUndo::restoreThumbnail(const Kept& kept) const {
    if (!kept.thumbnail) return;
    const auto file = TextureManager::Main().thumbnailFile(kept.name);
    if (!file) return;
    // A failed write is only logged: the map's entries are already written by then, and restore()
    // still reports success.
    if (const auto failure = engine::safe_files::replace(*file, *kept.thumbnail,
                                                         engine::safe_files::Durability::Synced)) {
        context_.log().error("Thumbnail " + file->string() + " of restored map " + kept.name +
                             " could not be written back: " + failure->text);
    }
}

bool MapDeletionUndo::restore() {
    if (!canRestore()) {
        kept_.reset();
        return false;
    }
    const Kept kept = std::move(*kept_);
    // Cleared before the checks below, so that a refused restore forgets the map just as a
    // successful one does.
    kept_.reset();
    GameManager& game = GameManager::Of(context_);
    const int count = game.mapnumber();
    if (count >= GameManager::MaxMaps) {
        context_.log().error("Deleted map " + kept.name + " cannot come back: the list is full");
        return false;
    }
    for (int k = 1; k <= count; ++k) {
        // Entries are keyed by map name, not by slot, so bringing the map back beside another of
        // the same name would overwrite that map's cells.
        if (prefs::getString(context_, slotKey(k)) == kept.name) {
            context_.log().error("Deleted map " + kept.name +
                                 " cannot come back: a map of that name is in slot " +
                                 std::to_string(k));
            return false;
        }
    }
    // The list may have become shorter since the deletion, and slots must stay without gaps. With
    // 2 maps left, a map from slot 5 goes to slot 3; a number below 1 becomes 1.
    const int number = std::min(std::max(kept.number, 1), count + 1);
    // Runs from the last slot down so that each name is copied before its slot is overwritten.
    // With 3 maps and number 2, slot 3 moves to 4, slot 2 moves to 3, and slot 2 then takes the
    // restored name.
    for (int k = count; k >= number; --k) {
        prefs::setString(context_, slotKey(k + 1), prefs::getString(context_, slotKey(k)));
    }
    prefs::setString(context_, slotKey(number), kept.name);
    game.mapnumber(count + 1);

    MapSide side;
    const int size = kept.entries.kinds.size();
    for (int x = 0; x < size; ++x) {
        for (int y = 0; y < size; ++y) {
            // Each cell is listed, empty ones too, because WriteEntries touches no cell outside
            // the list.
            side.cells.push_back({x, y, kept.entries.kinds(x, y), kept.entries.roads(x, y)});
        }
    }
    side.groups = groupsToRestore(kept);
    WriteEntries(context_, kept.name, side);
    restoreThumbnail(kept);
    prefs::flush(context_);
    return true;
}

}  // namespace town
