/*
 * Downloads icons, decodes them and keeps them on disk with an index for the next run. The first
 * GetIcon for an address hands its entry to the download manager, which runs a limited number at a
 * time and queues the rest. A finished download is decoded, passed to the waiting callbacks and
 * then written to the index. DoInit reads that index back and drops records whose file is no
 * longer usable. It also clears the table of entries, so it belongs before the first Get.
 */
#include "game/parent/local_file_manager.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <span>

#include "engine/core/context.h"
#include "engine/net/http_client.h"
#include "engine/platform/app_info.h"
#include "engine/render/image_codec.h"
#include "game/parent/file_index.h"

namespace town::TikoFMK {

namespace {

// A file that cannot be opened reads as empty, so callers treat missing and empty files alike.
std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Only 40 lower-case hexadecimal digits pass, so a name with a slash or dots cannot lead out of
// the cache folder.
bool isDigestName(const std::string& name) {
    return name.size() == 40 && std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Whole or not at all: a temporary file, flushed to disk, renamed onto the target.
bool replaceFile(const std::filesystem::path& target, const std::string& bytes) {
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) return false;
    bool good = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // The order matters: fflush hands the buffered bytes to the system, fsync sends them to the
    // disk, and only then may the rename expose the file. The earlier result is tested last so
    // that these calls still run after a short write.
    good = std::fflush(out) == 0 && ::fsync(fileno(out)) == 0 && good;
    good = std::fclose(out) == 0 && good;
    std::error_code error;
    if (good) std::filesystem::rename(temporary, target, error);
    if (!good || error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace

// ---- DownloadManager ----

DownloadManager& DownloadManager::Instance() {
    return engine::Context::current().single<DownloadManager>();
}

void DownloadManager::Add(std::shared_ptr<LoadableItem> item) {
    // Waiting items start in the order they were added, as running ones finish.
    if (loading.size() >= MAX_THREADS) {
        queue.push_back(std::move(item));
        return;
    }
    startLoading(std::move(item));
}

void DownloadManager::startLoading(std::shared_ptr<LoadableItem> item) {
    LoadableItem& raw = *item;
    const auto id = raw.OnLoaded.add([this](LoadableItem& done) { onItemLoaded(done); });
    // The item is subscribed and listed before DoLoad, because a load can fail immediately and
    // report back from inside that call; onItemLoaded must then find it. The list's shared pointer
    // keeps the item alive while it loads.
    loading.push_back({std::move(item), id});
    raw.DoLoad();
}

void DownloadManager::onItemLoaded(LoadableItem& item) {
    auto it = std::find_if(loading.begin(), loading.end(),
                           [&item](const Running& r) { return r.item.get() == &item; });
    if (it == loading.end()) return;
    // The entry is moved out first, so the item survives the erase and its subscription can still
    // be removed. The slot is free before the next item starts, which keeps the limit and copes
    // with a next item that finishes at once.
    Running finished = std::move(*it);
    loading.erase(it);
    finished.item->OnLoaded.remove(finished.subscription);
    if (!queue.empty()) {
        auto next = std::move(queue.front());
        queue.pop_front();
        startLoading(std::move(next));
    }
}

// ---- CachedFile ----

void LocalFileManager::CachedFile::GetIcon(SpriteCallback onSpriteLoaded) {
    if (state == IconState::READY) {
        onSpriteLoaded(iconSpr);
        return;
    }
    listeners.push_back(std::move(onSpriteLoaded));
    // Only the first request starts a download. Three callers asking while it runs add three
    // callbacks and share the one result.
    if (state == IconState::NOT_START) {
        state = IconState::LOADING;
        DownloadManager::Instance().Add(shared_from_this());
    }
}

void LocalFileManager::CachedFile::DoLoad() {
    LocalFileManager& manager = LocalFileManager::Instance();
    engine::Context& context = *manager.context_;
    const std::filesystem::path folder = manager.cacheFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The name follows from the address alone, so the same address maps to the same file in every
    // run, and DoInit can check a record by computing it again.
    local = sha1Hex(remote);
    localFile = folder / local;
    // A leftover file from an earlier attempt is removed so that it cannot be taken for the new
    // download.
    std::filesystem::remove(localFile, error);
    auto* client = context.findSingle<engine::HttpClient>();
    if (!client || folder.empty()) {
        onDownloaded(false, "no network");
        return;
    }
    // The callback holds the entry weakly: if the entry is gone when the answer arrives, nothing
    // happens.
    std::weak_ptr<CachedFile> weak = shared_from_this();
    client->getFile(remote, localFile, [weak](const engine::HttpResponse& response) {
        if (auto self = weak.lock()) self->onDownloaded(response.ok(), response.error);
    });
}

void LocalFileManager::CachedFile::onDownloaded(bool ok, const std::string& error) {
    engine::Context& context = engine::Context::current();
    std::string problem = error;
    if (ok) {
        iconSpr = decodeIcon(localFile, remote);
        // A transfer can succeed and still deliver something that does not decode, such as an
        // error page; that counts as a failure too.
        if (!iconSpr) problem = "not a picture";
    }
    if (!problem.empty()) {
        context.log().error("could not download file " + remote + " : " + problem);
        std::error_code ignored;
        std::filesystem::remove(localFile, ignored);
        failed = true;
        auto keep = shared_from_this();  // the queue lets go of it below
        LoadedInternal();
        // The list is moved out before the calls, so a listener that registers again does not
        // change the list being walked.
        const auto told = std::move(failedListeners);
        failedListeners.clear();
        for (const auto& listener : told) listener();
        return;
    }
    // Set before the callbacks run, so a GetIcon made from inside one is answered at once instead
    // of being queued.
    state = IconState::READY;
    auto keep = shared_from_this();
    LoadedInternal();
    const auto waiting = std::move(listeners);
    listeners.clear();
    for (const auto& listener : waiting) listener(iconSpr);
    // Indexed last, when the picture is on disk and known to decode.
    LocalFileManager::Instance().Add(keep);
}

// ---- LocalFileManager ----

LocalFileManager& LocalFileManager::Instance() {
    engine::Context& context = engine::Context::current();
    LocalFileManager& manager = context.single<LocalFileManager>();
    manager.context_ = &context;
    return manager;
}

std::filesystem::path LocalFileManager::cacheFolder() const {
    // Without app information the path is empty, which DoLoad treats as a failed download.
    auto* info = context_ ? context_->findSingle<engine::AppInfo>() : nullptr;
    return info ? info->persistentDataPath() / CACHE_DIR : std::filesystem::path();
}

engine::SpriteRef LocalFileManager::decodeIcon(const std::filesystem::path& file,
                                               const std::string& name) {
    const std::string bytes = readBytes(file);
    if (bytes.empty()) return nullptr;
    auto bitmap = engine::decodeImage(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (!bitmap) return nullptr;
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->path = name;
    sprite->bitmap = std::make_shared<engine::Bitmap>(std::move(*bitmap));
    // The sprite covers the whole bitmap, with its pivot in the centre.
    sprite->region = {0, 0, static_cast<float>(sprite->bitmap->width),
                      static_cast<float>(sprite->bitmap->height)};
    sprite->pivot = {0.5f, 0.5f};
    return sprite;
}

void LocalFileManager::DoInit() {
    if (inited_) return;
    inited_ = true;
    order_.clear();
    cachedFiles_.clear();
    auto* info = context_->findSingle<engine::AppInfo>();
    if (!info) {
        context_->log().error("Icon cache: no data folder, icons are not kept");
        // The index path stays empty here, and writeIndex takes that as having nothing to write.
        return;
    }
    file_ = info->persistentDataPath() / FILE;
    std::error_code error;
    // Downloads cut off by a killed process; their icons were never indexed.
    for (const auto& entry : std::filesystem::directory_iterator(cacheFolder(), error)) {
        if (entry.path().filename().string().find(".part") != std::string::npos)
            std::filesystem::remove(entry.path(), error);
    }
    if (!std::filesystem::exists(file_, error)) return;
    const DecodedIndex index = decodeIndex(readBytes(file_));
    // Any loss, a cut-off end or a rejected record, leads to one rewrite after the loop, so the
    // same warnings do not return at the next start.
    bool dropped = index.damaged;
    if (index.damaged) context_->log().warning("Icon cache: the index ends inside a record");
    for (const IndexRecord& record : index.records) {
        if (!isDigestName(record.local) || record.local != sha1Hex(record.remote)) {
            context_->log().warning("Icon cache: a record names a file that is not its address's");
            dropped = true;
            continue;
        }
        auto entry = std::make_shared<CachedFile>();
        entry->local = record.local;
        entry->remote = record.remote;
        entry->localFile = cacheFolder() / record.local;
        // Decoding now proves that the file is still usable; a record that fails gets no entry, so
        // a later Get starts afresh.
        entry->iconSpr = decodeIcon(entry->localFile, entry->remote);
        if (!entry->iconSpr) {
            context_->log().warning("Icon cache: " + record.remote +
                                    " has no readable file, it will be downloaded again");
            dropped = true;
            continue;
        }
        entry->state = IconState::READY;
        put(entry);
    }
    if (dropped) writeIndex();
}

std::shared_ptr<LocalFileManager::CachedFile> LocalFileManager::Get(const std::string& link) {
    if (auto it = cachedFiles_.find(link); it != cachedFiles_.end()) return it->second;
    // A new entry knows only its address; the download waits for GetIcon.
    auto entry = std::make_shared<CachedFile>();
    entry->remote = link;
    put(entry);
    return entry;
}

void LocalFileManager::put(std::shared_ptr<CachedFile> entry) {
    auto [it, inserted] = cachedFiles_.emplace(entry->remote, entry);
    if (inserted) {
        order_.push_back(std::move(entry));
    } else if (it->second != entry) {
        // A different entry for a known address takes over the old one's place: A, B with a new A
        // becomes new A, B. The list is changed first because the map still holds the pointer to
        // search for.
        std::replace(order_.begin(), order_.end(), it->second, entry);
        it->second = std::move(entry);
    }
}

void LocalFileManager::Add(std::shared_ptr<CachedFile> cachedFile) {
    put(std::move(cachedFile));
    writeIndex();
}

void LocalFileManager::writeIndex() {
    if (file_.empty()) return;
    std::vector<IndexRecord> records;
    for (const auto& entry : order_) {
        // Entries still loading or not yet asked for are left out, since they have no finished
        // file to name.
        if (entry->state == IconState::READY) records.push_back({entry->local, entry->remote});
    }
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);
    if (!replaceFile(file_, encodeIndex(records)))
        context_->log().error("Icon cache: cannot write " + file_.string());
}

std::vector<std::shared_ptr<LocalFileManager::CachedFile>> LocalFileManager::entries() const {
    // The caller gets its own list, but the entries in it are shared with the cache.
    return order_;
}

void TikoFMKUtils::Init() { LocalFileManager::Instance().DoInit(); }

}  // namespace town::TikoFMK
