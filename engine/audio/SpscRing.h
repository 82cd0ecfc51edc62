#pragma once
// A fixed-size queue between one producing and one consuming thread, without
// locks or allocation: how commands reach the audio thread and how the ends
// of voices come back.
#include <array>
#include <atomic>
#include <cstddef>

namespace engine {

template <class T, std::size_t N>
class SpscRing {
 public:
  // False when full; the item is then dropped by the caller.
  bool Push(const T& item) {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    const std::size_t next = (head + 1) % N;
    if (next == tail_.load(std::memory_order_acquire)) return false;
    items_[head] = item;
    head_.store(next, std::memory_order_release);
    return true;
  }
  bool Pop(T& out) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail == head_.load(std::memory_order_acquire)) return false;
    out = items_[tail];
    tail_.store((tail + 1) % N, std::memory_order_release);
    return true;
  }

 private:
  std::array<T, N> items_{};
  alignas(64) std::atomic<std::size_t> head_{0};
  alignas(64) std::atomic<std::size_t> tail_{0};
};

}  // namespace engine
