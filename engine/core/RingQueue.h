#pragma once
// A first-in-first-out queue over one contiguous buffer. Unlike std::deque it
// allocates only when it holds more than ever before, so a queue that is
// emptied and refilled in steady play never touches the heap.
#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class RingQueue {
 public:
  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }
  T& front() {
    assert(count_ > 0);
    return items_[head_];
  }
  void push_back(T item) {
    if (count_ == items_.size()) Grow();
    items_[(head_ + count_) % items_.size()] = std::move(item);
    ++count_;
  }
  void pop_front() {
    assert(count_ > 0);
    items_[head_] = T{};  // let go of what it held
    head_ = (head_ + 1) % items_.size();
    --count_;
  }
  void clear() {
    while (count_ > 0) pop_front();
    head_ = 0;
  }

 private:
  void Grow() {
    std::vector<T> bigger(items_.empty() ? 8 : items_.size() * 2);
    for (std::size_t i = 0; i < count_; ++i) bigger[i] = std::move(items_[(head_ + i) % items_.size()]);
    items_ = std::move(bigger);
    head_ = 0;
  }

  std::vector<T> items_;
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

}  // namespace engine
