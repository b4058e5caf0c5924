#pragma once
// The collection book's canvas ("Tujian/TuJianCanvas") and its display
// templates ("TuJian/Show/..."). Which entry sits on which page comes from
// the recipe table and fusion.json:
//   - every kind a recipe makes has a plain entry, named after it, on the
//     page of the element of the first recipe that makes it, in table order;
//   - right after the entry of a kind four of which fuse, the fused entry
//     (the big kind's picture, `unit` the small kind, `fusion` the big one)
//     and the big kind's ready-made entry (`isbuy`, named after it): a child
//     looking at a house finds the skyscraper it grows into beside it.

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tools/overlaygen/layout_json.h"

namespace overlaygen {

struct LayoutError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct FusionPair {
    std::string small;
    std::string big;
};

struct BookEntry {
    enum class Kind { plain, fused, readyMade };
    Kind kind = Kind::plain;
    std::string name;  // the building kind; for a fused entry the big kind
    std::string unit;  // fused entries: the small kind
};

struct BookPage {
    std::string tab;  // the element's name without "元素"
    std::vector<BookEntry> entries;
};

// The tabs in their order on the canvas.
const std::vector<std::string>& bookTabs();

// Reads fusion.json; throws LayoutError naming the file and entry.
std::vector<FusionPair> readFusionTable(const std::string& path);

// The pages, in tab order. Throws LayoutError for a fusion pair whose small
// kind no recipe makes, or whose kinds are not building kinds.
std::vector<BookPage> bookPages(const std::vector<FusionPair>& fusion);

Json bookCanvas(const std::vector<BookPage>& pages);

// Resource path and tree of every display template and the lock box.
std::vector<std::pair<std::string, Json>> showTemplates();

}  // namespace overlaygen
