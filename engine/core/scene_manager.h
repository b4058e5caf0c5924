#pragma once
// Root objects of the loaded scene and of the objects kept across scene
// loads. A scene loads by name at the end of the frame: the old scene's
// objects are destroyed (destruction hooks first), then the loader builds
// the new scene's roots.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Context;
class Object;

class SceneManager {
  public:
    // Builds the roots of a scene; returns false when no scene has that name.
    using SceneLoader = std::function<bool(Context&, const std::string& name)>;

    explicit SceneManager(Context& context) : context_(context) {}

    const std::string& activeSceneName() const { return activeScene_; }
    // The frame count when the active scene was opened: its objects start in
    // the frame after (so a reload of the same scene shows as a new number).
    std::int64_t openedAtFrame() const { return openedAtFrame_; }
    void setSceneLoader(SceneLoader loader) { loader_ = std::move(loader); }
    // Queues a load for the end of the frame; the last request wins.
    void loadScene(std::string name);
    bool hasPendingLoad() const { return !pending_.empty(); }
    // Frame step: performs the pending load, if any. Returns true when it did.
    bool performPendingLoad();
    // Loads at once (used to open the first scene before the first frame).
    bool loadSceneNow(const std::string& name);

    // Scene roots in order: kept objects first, then the active scene's.
    std::vector<Object*> roots() const;
    // Finds an object by "Root/Child/..." from any root; first match wins.
    Object* find(const std::string& path) const;

    // Hierarchy bookkeeping, used by Object.
    void addRoot(std::shared_ptr<Object> object);
    std::shared_ptr<Object> removeRoot(Object& object);
    void keep(Object& root);
    bool isKept(const Object& root) const;
    int rootIndex(const Object& root) const;
    void moveRoot(const Object& root, int index);
    // Releases every root (context shutdown).
    void clear();

  private:
    Context& context_;
    std::string activeScene_;
    std::int64_t openedAtFrame_ = 0;
    std::string pending_;
    SceneLoader loader_;
    std::vector<std::shared_ptr<Object>> kept_;
    std::vector<std::shared_ptr<Object>> sceneRoots_;
};

}  // namespace engine
