#pragma once
// CellArray: a square array of the map's cells, indexed (x, y) with x
// first, as the grids hold their cell records and anchors. The side is
// taken from GameManager::MapSize when a grid builds its arrays.

#include <cassert>
#include <vector>

namespace town {

template <class T>
class CellArray {
  public:
    explicit CellArray(int size = 0)
        : size_(size < 0 ? 0 : size), cells_(static_cast<std::size_t>(size_) * size_) {}

    int size() const { return size_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < size_ && y < size_; }

    T& operator()(int x, int y) {
        assert(contains(x, y));
        return cells_[static_cast<std::size_t>(x) * size_ + y];
    }
    const T& operator()(int x, int y) const {
        assert(contains(x, y));
        return cells_[static_cast<std::size_t>(x) * size_ + y];
    }

    bool operator==(const CellArray&) const = default;

  private:
    int size_;
    std::vector<T> cells_;
};

}  // namespace town
