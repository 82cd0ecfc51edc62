#pragma once
// The physics library's memory. Bullet makes and drops small blocks whenever two
// colliders start or stop sharing bounds (a character's hop lifts it off its
// lane's cells and lands it again, each time with a new pair cache); served from
// free lists, steady play takes nothing from the heap.
//
// Blocks up to kLargestClass bytes are rounded up to a power of two and, when
// freed, kept on their size's free list for the next request; larger blocks,
// and any that must be aligned to more than kAlignment bytes, go straight to
// the heap and back. Kept memory goes back to the heap only on Release().
// Every block is zeroed, as Bullet's own allocator does. Not thread-safe: the
// physics runs on the main thread only.
#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

class RecyclingAllocator {
 public:
  static constexpr std::size_t kAlignment = 16;  // every block is aligned at least this much
  static constexpr std::size_t kSmallestClass = 16;
  static constexpr std::size_t kLargestClass = std::size_t{64} * 1024;

  // Without `recycle`, every block comes from the heap and goes back to it (so
  // that a sanitizer sees each one).
  explicit RecyclingAllocator(bool recycle = true) : recycle_(recycle) {}
  ~RecyclingAllocator() { Release(); }  // blocks still out are their holders' to free
  RecyclingAllocator(const RecyclingAllocator&) = delete;
  RecyclingAllocator& operator=(const RecyclingAllocator&) = delete;

  // `alignment` is a power of two; nullptr when the heap is exhausted.
  void* Allocate(std::size_t size, std::size_t alignment = kAlignment);
  void Free(void* block);  // a block from this allocator, or nullptr
  void Release();          // kept blocks go back to the heap
  // Takes `count` blocks for requests of `size` bytes from the heap now and keeps
  // them, so that that many such requests later take nothing from it. Without
  // recycling, or for a size served by blocks of their own, it does nothing.
  void Reserve(std::size_t size, std::size_t count);

  std::uint64_t HeapAllocations() const { return heapAllocations_; }  // blocks taken from the heap
  std::uint64_t Requests() const { return requests_; }                // blocks handed out
  std::size_t KeptBytes() const { return keptBytes_; }                // held on free lists

 private:
  static constexpr int kClassCount = 13;  // 16 B .. 64 KiB

  bool recycle_;
  std::array<void*, kClassCount> freeLists_{};  // heap blocks, each linked to the next through its header
  std::uint64_t heapAllocations_ = 0;
  std::uint64_t requests_ = 0;
  std::size_t keptBytes_ = 0;
};

}  // namespace engine
