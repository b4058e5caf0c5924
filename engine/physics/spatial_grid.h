#pragma once
// Uniform hash grid over axis-aligned bounds, rebuilt for every physics step.
// The cell size follows the colliders: the median of their larger extents,
// so a typical collider covers one to four cells and a step costs time in
// proportion to the number of colliders, not its square. Cells are hashed
// into buckets by a counting sort, so building is linear too and a sparse
// map far from the origin costs nothing extra.
//
// A box that would cover more than kMaxCellsPerBox cells (a map-sized
// trigger, say) is kept out of the cells and checked against every other
// box instead.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class SpatialGrid {
  public:
    using Index = std::uint32_t;
    using Pair = std::pair<Index, Index>;
    static constexpr int kMaxCellsPerBox = 64;

    // Rebuilds the grid over these boxes; box i is entry i.
    void build(const std::vector<Rect>& boxes);
    // Every pair (i < j) whose boxes overlap (touching included), each once.
    void overlappingPairs(std::vector<Pair>& out) const;
    float cellSize() const { return cellSize_; }

  private:
    struct CellRange {
        int x0, y0, x1, y1;
        bool oversized;
    };
    struct Entry {
        int x, y;
        Index index;
    };

    float chooseCellSize(const std::vector<Rect>& boxes) const;
    int cellCoordinate(float v) const;
    std::size_t bucketOf(int x, int y) const;
    void pairsInBucket(std::size_t bucket, std::vector<Pair>& out) const;

    std::vector<Rect> boxes_;
    float cellSize_ = 1;
    float inverseCell_ = 1;
    std::vector<CellRange> ranges_;
    std::vector<Index> oversized_;
    std::vector<Entry> entries_;              // sorted by bucket
    std::vector<std::uint32_t> bucketStart_;  // bucket b holds entries_[start[b], start[b+1])
    std::size_t bucketMask_ = 0;
    // Working storage kept between steps to spare the allocations.
    std::vector<Entry> unsorted_;
    std::vector<std::uint32_t> bucketOfEntry_;
    std::vector<std::uint32_t> fill_;
};

}  // namespace engine
