/*
 * Finds overlapping pairs of boxes without testing each box against all others. build picks a cell
 * size, lists every box of moderate size under each cell it covers and groups these entries by
 * hash bucket. overlappingPairs then compares entries within a bucket and adds the oversized boxes
 * by brute force. It reads only what the last build left behind, so its indices refer to the
 * vector given to that call.
 */
#include "engine/physics/spatial_grid.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/physics/world_shape.h"

namespace engine {

namespace {

// Cell coordinates stay well inside int even for absurd positions.
constexpr double kCoordinateLimit = 1 << 29;

float largerExtent(const Rect& r) { return std::max(r.width, r.height); }

}  // namespace

// Needs at least one box, since it reads the median and boxes[0]; build returns early for none.
// nth_element finds the median in linear time without a full sort. For an even count it is the
// upper one: extents 1, 2, 3, 10 give 3.
float SpatialGrid::chooseCellSize(const std::vector<Rect>& boxes) const {
    std::vector<float> extents;
    extents.reserve(boxes.size());
    for (const Rect& r : boxes) extents.push_back(largerExtent(r));
    auto middle = extents.begin() + static_cast<std::ptrdiff_t>(extents.size() / 2);
    std::nth_element(extents.begin(), middle, extents.end());
    const float median = *middle;
    if (median > 1e-4f && std::isfinite(median)) return median;
    // Mostly points: spread them over about one cell each.
    Rect all = boxes[0];
    for (const Rect& r : boxes) {
        const float x0 = std::min(all.x, r.x), y0 = std::min(all.y, r.y);
        const float x1 = std::max(all.xMax(), r.xMax()), y1 = std::max(all.yMax(), r.yMax());
        all = {x0, y0, x1 - x0, y1 - y0};
    }
    // For example, 100 points spread over 50 by 20 units give 50 / 10 = 5. Points that all
    // coincide give 0 and fall back to 1.
    const float spread = largerExtent(all) / std::sqrt(static_cast<float>(boxes.size()));
    return spread > 1e-4f && std::isfinite(spread) ? spread : 1.0f;
}

int SpatialGrid::cellCoordinate(float v) const {
    // floor, unlike a plain cast, keeps -0.5 in cell -1 instead of cell 0. NaN passes through
    // clamp, and casting it or an out-of-range value to int is undefined, so both are dealt with
    // before the cast.
    const double c = std::floor(static_cast<double>(v) * inverseCell_);
    if (std::isnan(c)) return 0;
    return static_cast<int>(std::clamp(c, -kCoordinateLimit, kCoordinateLimit));
}

std::size_t SpatialGrid::bucketOf(int x, int y) const {
    // Unsigned arithmetic makes negative coordinates wrap in a defined way. The mask stands in for
    // a modulo only because the bucket count is a power of two.
    const auto h =
        static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    return h & bucketMask_;
}

void SpatialGrid::build(const std::vector<Rect>& boxes) {
    boxes_ = boxes;
    ranges_.clear();
    oversized_.clear();
    unsorted_.clear();
    entries_.clear();
    // Two zero starts and a zero mask describe one empty bucket, so a query after an empty build
    // finds nothing.
    bucketStart_.assign(2, 0);
    bucketMask_ = 0;
    if (boxes.empty()) return;
    cellSize_ = chooseCellSize(boxes);
    inverseCell_ = 1.0f / cellSize_;

    ranges_.resize(boxes.size());
    for (Index i = 0; i < boxes.size(); ++i) {
        const Rect& r = boxes[i];
        CellRange& c = ranges_[i];
        // Widening by the slop lets boxes that just touch across a cell border share a cell;
        // otherwise their pair would be missed.
        c = {cellCoordinate(r.x - kTouchSlop), cellCoordinate(r.y - kTouchSlop),
             cellCoordinate(r.xMax() + kTouchSlop), cellCoordinate(r.yMax() + kTouchSlop), false};
        // Each side can span about 2^30 cells, so the product needs 64 bits. A range of 8 by 8
        // cells is still entered, while 9 by 8 is oversized.
        const long long cells =
            (static_cast<long long>(c.x1) - c.x0 + 1) * (static_cast<long long>(c.y1) - c.y0 + 1);
        if (cells > kMaxCellsPerBox) {
            c.oversized = true;
            oversized_.push_back(i);
            continue;
        }
        for (int y = c.y0; y <= c.y1; ++y) {
            for (int x = c.x0; x <= c.x1; ++x) unsorted_.push_back({x, y, i});
        }
    }

    // Counting sort of the entries by bucket; a power-of-two bucket count
    // at least the number of entries keeps buckets short.
    const std::size_t bucketCount = std::bit_ceil(std::max<std::size_t>(unsorted_.size(), 1));
    // Counts go one slot up so that the running sum turns them into starts: bucket counts 2, 0, 1,
    // 1 are stored as 0, 2, 0, 1, 1 and become 0, 2, 2, 3, 4.
    bucketStart_.assign(bucketCount + 1, 0);
    bucketMask_ = bucketCount - 1;
    bucketOfEntry_.resize(unsorted_.size());
    for (std::size_t e = 0; e < unsorted_.size(); ++e) {
        const std::size_t b = bucketOf(unsorted_[e].x, unsorted_[e].y);
        bucketOfEntry_[e] = static_cast<std::uint32_t>(b);
        ++bucketStart_[b + 1];
    }
    for (std::size_t b = 0; b < bucketCount; ++b) bucketStart_[b + 1] += bucketStart_[b];
    entries_.resize(unsorted_.size());
    // A copy serves as the write positions, because the starts themselves must survive for the
    // queries.
    fill_.assign(bucketStart_.begin(), bucketStart_.end() - 1);
    for (std::size_t e = 0; e < unsorted_.size(); ++e) {
        entries_[fill_[bucketOfEntry_[e]]++] = unsorted_[e];
    }
}

void SpatialGrid::pairsInBucket(std::size_t bucket, std::vector<Pair>& out) const {
    const std::vector<Rect>& boxes = boxes_;
    const std::uint32_t begin = bucketStart_[bucket], end = bucketStart_[bucket + 1];
    for (std::uint32_t p = begin; p < end; ++p) {
        const Entry& a = entries_[p];
        for (std::uint32_t q = p + 1; q < end; ++q) {
            const Entry& b = entries_[q];
            if (a.x != b.x || a.y != b.y) continue;  // another cell hashed here
            // With x ranges 0..2 and 1..3 in the same row, the boxes meet in cells 1 and 2, and
            // only cell 1, the larger of the two lower ends, passes.
            const CellRange& ra = ranges_[a.index];
            const CellRange& rb = ranges_[b.index];
            // Two boxes share every cell of their common range; only the
            // lowest of those reports the pair.
            if (a.x != std::max(ra.x0, rb.x0) || a.y != std::max(ra.y0, rb.y0)) continue;
            if (!boundsOverlap(boxes[a.index], boxes[b.index])) continue;
            out.emplace_back(std::min(a.index, b.index), std::max(a.index, b.index));
        }
    }
}

void SpatialGrid::overlappingPairs(std::vector<Pair>& out) const {
    out.clear();
    for (std::size_t b = 0; b + 1 < bucketStart_.size(); ++b) pairsInBucket(b, out);

    // Oversized boxes against everything; a pair of two oversized boxes once.
    const std::vector<Rect>& boxes = boxes_;
    for (Index o : oversized_) {
        for (Index i = 0; i < boxes.size(); ++i) {
            // An oversized box has no cell entries, so the buckets cannot have reported it
            // already. When both are oversized, the pair is written in the turn of the smaller
            // index.
            if (i == o || (ranges_[i].oversized && i < o)) continue;
            if (!boundsOverlap(boxes[o], boxes[i])) continue;
            out.emplace_back(std::min(o, i), std::max(o, i));
        }
    }
}

}  // namespace engine
