/*
 * Keeps two lists of handles, one for canvases and one for layout groups, and hands out plain
 * pointers to those still alive. Adding and removing also drop handles whose target is gone, so
 * the lists don't fill up with dead entries.
 */
#include "engine/ui/live_canvases.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"

namespace engine {

namespace {

template <class T>
void addOnce(std::vector<Handle<T>>& list, T& item) {
    std::erase_if(list, [](const Handle<T>& h) { return !h; });
    for (const auto& h : list) {
        if (h.get() == &item) return;
    }
    list.emplace_back(&item);
}

template <class T>
void removeItem(std::vector<Handle<T>>& list, T& item) {
    std::erase_if(list, [&item](const Handle<T>& h) { return !h || h.get() == &item; });
}

template <class T>
std::vector<T*> liveItems(const std::vector<Handle<T>>& list) {
    // A fresh vector lets the caller keep iterating while items are added to or removed from the
    // list itself.
    std::vector<T*> out;
    for (const auto& h : list) {
        if (T* item = h.get()) out.push_back(item);
    }
    return out;
}

// Counts ancestors: a root object has depth 0, its child 1.
int depthOf(const Object& object) {
    int depth = 0;
    for (const Object* o = object.parent(); o; o = o->parent()) ++depth;
    return depth;
}

}  // namespace

void LiveCanvases::add(Canvas& canvas) { addOnce(canvases_, canvas); }
void LiveCanvases::remove(Canvas& canvas) { removeItem(canvases_, canvas); }
void LiveCanvases::add(LayoutGroup& group) { addOnce(groups_, group); }
void LiveCanvases::remove(LayoutGroup& group) { removeItem(groups_, group); }

std::vector<Canvas*> LiveCanvases::canvases() const { return liveItems(canvases_); }

// A group inside another is sized by the outer one, so it goes after it.
std::vector<LayoutGroup*> LiveCanvases::layoutGroups() const {
    std::vector<LayoutGroup*> groups = liveItems(groups_);
    std::vector<std::pair<int, LayoutGroup*>> byDepth;
    for (LayoutGroup* g : groups) byDepth.emplace_back(depthOf(g->object()), g);
    // Stability keeps groups of equal depth in enabling order. Depth is worked out once per group
    // beforehand, not in every comparison.
    std::stable_sort(byDepth.begin(), byDepth.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < groups.size(); ++i) groups[i] = byDepth[i].second;
    return groups;
}

}  // namespace engine
