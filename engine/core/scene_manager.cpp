/*
 * Holds root objects in two lists, sceneRoots_ for the open scene and kept_ for those that outlive
 * a load; lookups and moves search both. loadScene only records a name, and performPendingLoad
 * hands it to loadSceneNow, which empties sceneRoots_ and leaves kept_ alone. The lists share
 * ownership of their roots, so a root taken out of its list may die unless the caller holds the
 * returned pointer.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>

#include "engine/core/context.h"
#include "engine/core/lifecycle.h"
#include "engine/core/object.h"

namespace engine {

void SceneManager::loadScene(std::string name) { pending_ = std::move(name); }

bool SceneManager::performPendingLoad() {
    if (pending_.empty()) return false;
    // Emptied before the load, so a scene asked for while this one loads stays queued for the next
    // call.
    const std::string name = std::exchange(pending_, {});
    return loadSceneNow(name);
}

bool SceneManager::loadSceneNow(const std::string& name) {
    // A copy, so the loop stays valid if a destruction hook changes sceneRoots_.
    auto old = sceneRoots_;
    for (const auto& root : old) Lifecycle::destroyTreeNow(*root);
    sceneRoots_.clear();
    activeScene_ = name;
    openedAtFrame_ = context_.clock().frameCount();
    // The old roots are already gone and the new name is set, so a failed load does not bring the
    // old scene back.
    if (!loader_ || !loader_(context_, name)) {
        context_.log().error("Scene not found: " + name);
        return false;
    }
    return true;
}

std::vector<Object*> SceneManager::roots() const {
    std::vector<Object*> out;
    out.reserve(kept_.size() + sceneRoots_.size());
    for (const auto& r : kept_) out.push_back(r.get());
    for (const auto& r : sceneRoots_) out.push_back(r.get());
    return out;
}

Object* SceneManager::find(const std::string& path) const {
    const auto slash = path.find('/');
    const std::string first = path.substr(0, slash);
    const std::string rest = slash == std::string::npos ? std::string{} : path.substr(slash + 1);
    for (Object* root : roots()) {
        if (root->name() != first || root->isDestroyed()) continue;
        if (rest.empty()) return root;
        // A root with the right name but no such descendant does not end the search: another root
        // may share the name.
        if (Object* found = root->find(rest)) return found;
    }
    return nullptr;
}

void SceneManager::addRoot(std::shared_ptr<Object> object) {
    sceneRoots_.push_back(std::move(object));
}

std::shared_ptr<Object> SceneManager::removeRoot(Object& object) {
    for (auto* list : {&sceneRoots_, &kept_}) {
        auto it = std::find_if(list->begin(), list->end(),
                               [&](const auto& r) { return r.get() == &object; });
        if (it != list->end()) {
            auto held = *it;
            list->erase(it);
            return held;
        }
    }
    return nullptr;
}

void SceneManager::keep(Object& root) {
    auto it = std::find_if(sceneRoots_.begin(), sceneRoots_.end(),
                           [&](const auto& r) { return r.get() == &root; });
    if (it == sceneRoots_.end()) return;
    kept_.push_back(*it);
    sceneRoots_.erase(it);
}

bool SceneManager::isKept(const Object& root) const {
    return std::any_of(kept_.begin(), kept_.end(), [&](const auto& r) { return r.get() == &root; });
}

int SceneManager::rootIndex(const Object& root) const {
    for (std::size_t i = 0; i < sceneRoots_.size(); ++i) {
        if (sceneRoots_[i].get() == &root) return static_cast<int>(i);
    }
    // Counted within its own list, so a kept root and a scene root can both be 0.
    for (std::size_t i = 0; i < kept_.size(); ++i) {
        if (kept_[i].get() == &root) return static_cast<int>(i);
    }
    return -1;
}

void SceneManager::moveRoot(const Object& root, int index) {
    for (auto* list : {&sceneRoots_, &kept_}) {
        auto it = std::find_if(list->begin(), list->end(),
                               [&](const auto& r) { return r.get() == &root; });
        if (it == list->end()) continue;
        auto held = *it;
        list->erase(it);
        // The size is without the root: of three, index 9 becomes 2, the last place.
        index = std::clamp(index, 0, static_cast<int>(list->size()));
        list->insert(list->begin() + index, std::move(held));
        return;
    }
}

void SceneManager::clear() {
    auto all = kept_;
    all.insert(all.end(), sceneRoots_.begin(), sceneRoots_.end());
    for (const auto& root : all) Lifecycle::destroyTreeNow(*root);
    kept_.clear();
    sceneRoots_.clear();
}

}  // namespace engine
