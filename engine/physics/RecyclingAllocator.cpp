// Size-class free lists over the heap. Each block is preceded by a 16-byte
// header: its size class, and a link (for a block of its own, the heap block to
// free; for a kept block, the next kept block of its class). Lists link the
// heap blocks themselves, so kept memory stays reachable for leak checkers.
#include "engine/physics/RecyclingAllocator.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

constexpr std::uint32_t kOwnBlock = 0xffffffffu;  // a header's class for a block straight from the heap

struct alignas(RecyclingAllocator::kAlignment) Header {
  std::uint32_t sizeClass;
  void* link;
};
static_assert(sizeof(Header) == RecyclingAllocator::kAlignment);

Header* HeaderOf(void* block) { return static_cast<Header*>(block) - 1; }
std::size_t ClassSize(std::uint32_t sizeClass) { return RecyclingAllocator::kSmallestClass << sizeClass; }
std::size_t RoundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }
std::uint32_t ClassOf(std::size_t size) {
  const std::size_t rounded = std::bit_ceil(std::max(size, RecyclingAllocator::kSmallestClass));
  return static_cast<std::uint32_t>(std::countr_zero(rounded / RecyclingAllocator::kSmallestClass));
}

}  // namespace

void* RecyclingAllocator::Allocate(std::size_t size, std::size_t alignment) {
  ++requests_;
  alignment = std::max(alignment, kAlignment);
  if (!recycle_ || size > kLargestClass || alignment > kAlignment) {
    // A block of its own: room for the header and for sliding the block up to its alignment.
    const std::size_t slack = alignment - kAlignment;
    void* heapBlock = std::aligned_alloc(kAlignment, sizeof(Header) + slack + RoundUp(size ? size : 1, kAlignment));
    if (!heapBlock) return nullptr;
    ++heapAllocations_;
    auto start = reinterpret_cast<std::uintptr_t>(heapBlock) + sizeof(Header);
    auto* block = reinterpret_cast<void*>(RoundUp(start, alignment));
    *HeaderOf(block) = {kOwnBlock, heapBlock};
    return std::memset(block, 0, size);
  }
  const std::uint32_t sizeClass = ClassOf(size);
  auto* header = static_cast<Header*>(freeLists_[sizeClass]);
  if (header) {
    freeLists_[sizeClass] = header->link;
    keptBytes_ -= ClassSize(sizeClass);
  } else {
    header = static_cast<Header*>(std::aligned_alloc(kAlignment, sizeof(Header) + ClassSize(sizeClass)));
    if (!header) return nullptr;
    ++heapAllocations_;
  }
  *header = {sizeClass, nullptr};
  return std::memset(header + 1, 0, size);
}

void RecyclingAllocator::Free(void* block) {
  if (!block) return;
  Header* header = HeaderOf(block);
  if (header->sizeClass == kOwnBlock) {
    std::free(header->link);
    return;
  }
  header->link = freeLists_[header->sizeClass];
  freeLists_[header->sizeClass] = header;
  keptBytes_ += ClassSize(header->sizeClass);
}

void RecyclingAllocator::Reserve(std::size_t size, std::size_t count) {
  if (!recycle_ || size > kLargestClass) return;
  const std::uint32_t sizeClass = ClassOf(size);
  for (std::size_t i = 0; i < count; ++i) {
    auto* header = static_cast<Header*>(std::aligned_alloc(kAlignment, sizeof(Header) + ClassSize(sizeClass)));
    if (!header) return;  // the requests will try the heap again themselves
    ++heapAllocations_;
    *header = {sizeClass, freeLists_[sizeClass]};
    freeLists_[sizeClass] = header;
    keptBytes_ += ClassSize(sizeClass);
  }
}

void RecyclingAllocator::Release() {
  for (void*& list : freeLists_) {
    while (auto* kept = static_cast<Header*>(list)) {
      list = kept->link;
      std::free(kept);
    }
  }
  keptBytes_ = 0;
}

}  // namespace engine
