#pragma once
// MapDeletionUndo: a map deleted from the map list, kept for kSeconds so that
// the list's "undo" card can bring it back whole — into its slot, with its
// cells, road shapes and big buildings, and its thumbnail file. The map list
// hands it the map just before deleting it; what is kept stays in memory
// (the thumbnail's bytes too, as a new map may take the deleted one's name
// and its thumbnail file) until the time is up, another map is deleted in
// its place, or the map list is left.
//
// A context single, made by town::undo::install.

#include <optional>
#include <string>

#include "game/undo/map_entries.h"

namespace engine {
class Context;
}

namespace town {

class MapDeletionUndo {
  public:
    static constexpr double kSeconds = 10;

    explicit MapDeletionUndo(engine::Context& context);
    static MapDeletionUndo& of(engine::Context& context);

    // Keeps the map `name` of slot `number` (from 1), as it is stored now,
    // in place of one kept before.
    void keep(int number, const std::string& name);
    // A map is kept and its time is not up.
    bool canRestore() const;
    // Seconds of its time left, 0 when nothing can be brought back.
    double secondsLeft() const;
    // Puts the map back into its slot (the maps after it move one slot on),
    // its entries and its thumbnail file, and flushes the store. False, with
    // an error line, when nothing can be brought back or the list has no
    // room or holds its name again; what is kept is forgotten either way.
    bool restore();
    void forget();

  private:
    struct Kept {
        int number = 0;
        std::string name;
        MapEntries entries;
        // The thumbnail file's bytes; none when there was no file.
        std::optional<std::string> thumbnail;
        double keptAt = 0;
    };

    std::string groupsToRestore(const Kept& kept) const;
    void restoreThumbnail(const Kept& kept) const;

    engine::Context& context_;
    std::optional<Kept> kept_;
};

}  // namespace town
