#pragma once
// The notice for grown-ups that the game cannot save: a small badge at the
// top of the screen, over every scene, that takes no taps, so a child plays
// on as if it were not there. It says what cannot be saved and why (a full
// disk, a read-only folder, a missing folder), what to do about it, and the
// data folder's path, in the player's language.
//
// The badge watches the two writers of the data folder each frame: the
// preference store (the towns) and the thumbnails (the towns' pictures).
// It appears when one of them fails, stays as it is while the failures go
// on (a full disk fails every save alike: one notice, not one per save),
// changes when the reason changes, and goes once every save goes through
// again. The writers keep what they could not write and write it again, so
// the notice going away means the towns are on disk.
//
// addSaveNotice() puts it on a canvas of its own, kept across scene loads;
// the game's install hooks that in after the first scene.

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Context;
class Object;
}  // namespace engine

namespace town {

// Why saving fails, as far as a grown-up can act on it.
enum class SaveFault { DiskFull, ReadOnly, NoAccess, NoFolder, Other };
// The fault a system error number stands for.
SaveFault saveFaultOf(int error);

struct SaveTrouble {
    enum class What { Towns, Pictures };
    What what = What::Towns;
    SaveFault fault = SaveFault::Other;
    bool operator==(const SaveTrouble&) const = default;
};

// What the writers report now: the towns first, as they matter most.
std::optional<SaveTrouble> currentSaveTrouble(engine::Context& context);

// The notice's lines: what and why, what to do. Chinese for a Chinese
// system language, else English.
struct NoticeLines {
    std::string headline;
    std::string advice;
};
NoticeLines noticeLines(const SaveTrouble& trouble, bool chinese);

class SaveNotice : public engine::Behaviour {
    ENGINE_COMPONENT(SaveNotice)
  public:
    static constexpr const char* kCanvasName = "SaveNotice";
    static constexpr const char* kBadgeName = "Badge";
    static constexpr const char* kIconPicture = "UI/Notice/cannot_save";
    // Above the game's canvases and the services' overlays.
    static constexpr int kSortingOrder = 30000;

    void update() override;
    // What the badge shows now; nothing while it is hidden.
    const std::optional<SaveTrouble>& shown() const { return shown_; }
    // The badge object while it shows.
    engine::Object* badge() const;

  private:
    void show(const SaveTrouble& trouble);

    std::optional<SaveTrouble> shown_;
    engine::Handle<engine::Object> badge_;
};

// Creates the notice's kept canvas, once per context; returns its object.
engine::Object& addSaveNotice(engine::Context& context);

}  // namespace town
