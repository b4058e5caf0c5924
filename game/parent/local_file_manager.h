#pragma once
// The icon cache of the promotion pages (namespace TikoFMK): every icon
// address maps to a file in the persistent data folder, "promos/icons/"
// + the SHA-1 of the address, and the index "promos/data.dat" remembers
// which addresses are on the device. Callers ask for an address and get the
// decoded picture through a callback, at once when it is already cached.
// Downloads run at most three at a time (DownloadManager), in arrival order.
//
// Decided here where the description leaves it open:
// - A failed download (transport error, status other than 2xx, a body that
//   is not a picture) writes one log line, frees its place among the three
//   running downloads, tells `failedListeners` and is not asked for again in
//   this process; since it was never indexed the next start downloads it
//   again.
// - Loading the index keeps every sound record and drops the damaged ones:
//   a record cut short at the end, a cache name that is not the SHA-1 of its
//   address (which also keeps the name from pointing outside the folder), a
//   missing or undecodable icon file. The index is then written again
//   without them.
// - The index is written to a temporary file and renamed into place, and an
//   icon file takes its name only when its body is whole (engine/net), so a
//   killed process leaves either the old or the new index and never a half
//   icon; temporary files left by a killed download are removed at start.

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/assets.h"
#include "game/parent/event.h"

namespace engine {
class Context;
}

namespace town::TikoFMK {

class LoadableItem {
  public:
    virtual ~LoadableItem() = default;
    Event<LoadableItem&> OnLoaded;
    virtual void DoLoad() = 0;

  protected:
    void LoadedInternal() { OnLoaded.raise(*this); }
};

class DownloadManager {
  public:
    static constexpr std::size_t MAX_THREADS = 3;

    static DownloadManager& Instance();
    void Add(std::shared_ptr<LoadableItem> item);

    std::size_t loadingCount() const { return loading.size(); }
    std::size_t queuedCount() const { return queue.size(); }

  private:
    void startLoading(std::shared_ptr<LoadableItem> item);
    void onItemLoaded(LoadableItem& item);

    struct Running {
        std::shared_ptr<LoadableItem> item;
        Event<LoadableItem&>::Id subscription;
    };
    std::vector<Running> loading;
    std::deque<std::shared_ptr<LoadableItem>> queue;
};

enum class IconState { NOT_START = 0, LOADING = 1, READY = 2 };

class LocalFileManager {
  public:
    static constexpr const char* FILE = "promos/data.dat";
    static constexpr const char* CACHE_DIR = "promos/icons/";

    class CachedFile : public LoadableItem,
                       public std::enable_shared_from_this<CachedFile> {
      public:
        using SpriteCallback = std::function<void(engine::SpriteRef)>;

        std::string remote;
        std::string local;
        std::filesystem::path localFile;
        engine::SpriteRef iconSpr;
        IconState state = IconState::NOT_START;
        std::vector<SpriteCallback> listeners;
        // Told once when the download fails (the entry stays LOADING).
        std::vector<std::function<void()>> failedListeners;
        bool failed = false;

        void GetIcon(SpriteCallback onSpriteLoaded);
        void DoLoad() override;

      private:
        friend class LocalFileManager;
        void onDownloaded(bool ok, const std::string& error);
    };

    static LocalFileManager& Instance();

    // Loads the index once; later calls do nothing.
    void DoInit();
    std::shared_ptr<CachedFile> Get(const std::string& link);
    void Add(std::shared_ptr<CachedFile> cachedFile);

    bool inited() const { return inited_; }
    const std::filesystem::path& file() const { return file_; }
    std::filesystem::path cacheFolder() const;
    // Entries in the order they were first put into the map.
    std::vector<std::shared_ptr<CachedFile>> entries() const;

    // Decodes a cached icon file into a picture with its pivot at the centre.
    static engine::SpriteRef decodeIcon(const std::filesystem::path& file,
                                        const std::string& name);

  private:
    void writeIndex();
    void put(std::shared_ptr<CachedFile> entry);

    engine::Context* context_ = nullptr;
    std::filesystem::path file_;
    bool inited_ = false;
    std::vector<std::shared_ptr<CachedFile>> order_;  // insertion order of cachedFiles
    std::unordered_map<std::string, std::shared_ptr<CachedFile>> cachedFiles_;
};

// The framework's start-up hook: loads the index once per process.
struct TikoFMKUtils {
    static void Init();
};

}  // namespace town::TikoFMK
