#pragma once
// The ordered children of a transform, or the world's roots.
//
// A pool puts each copy it takes back at the end of its children, all play long,
// and the copies it takes back are those it handed out longest ago: they stand
// near the front. So the list keeps a run of free slots before its first entry,
// and moving an entry to the end shifts the few entries before it into that run
// instead of the many after it. The run is given back, by one shift of the whole
// list, only when the storage is full: the list grows exactly when a plain vector
// of its entries would.
#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace engine {

class Transform;

class ChildList {
 public:
  using iterator = Transform**;

  iterator begin() { return items_.data() + first_; }
  iterator end() { return items_.data() + items_.size(); }
  Transform* const* begin() const { return items_.data() + first_; }
  Transform* const* end() const { return items_.data() + items_.size(); }
  std::size_t size() const { return items_.size() - first_; }
  bool empty() const { return size() == 0; }
  Transform* operator[](std::size_t i) const { return items_[first_ + i]; }
  operator std::span<Transform* const>() const { return {begin(), size()}; }

  iterator find(const Transform* t) { return std::find(begin(), end(), t); }

  void push_back(Transform* t) {
    if (first_ > 0 && items_.size() == items_.capacity()) Reclaim();
    items_.push_back(t);
  }

  void erase(iterator it) { items_.erase(items_.begin() + (it - items_.data())); }

  // Moves the entry at `it` to index `to` (the others keep their order).
  void Move(iterator it, std::size_t to) {
    const auto from = static_cast<std::size_t>(it - begin());
    const std::size_t last = size() - 1;
    if (to == last && from < last - from) {
      Transform* moved = *it;
      std::move_backward(begin(), it, it + 1);
      ++first_;
      push_back(moved);
    } else if (to > from) {
      std::rotate(it, it + 1, begin() + to + 1);
    } else if (to < from) {
      std::rotate(begin() + to, it, it + 1);
    }
  }

 private:
  void Reclaim() {
    items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(first_));
    first_ = 0;
  }

  std::vector<Transform*> items_;
  std::size_t first_ = 0;  // free slots before the first entry
};

}  // namespace engine
