// The physics library's allocator: alignment, reuse by size class, blocks of
// their own for large or over-aligned requests, and giving kept memory back.
#include "engine/physics/RecyclingAllocator.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <cstring>
#include <vector>

using engine::RecyclingAllocator;

namespace {

// Blocks are taken, dirtied, freed and taken again, and the allocator's counters tell whether a
// request was met from the heap or from a kept block. Small requests are rounded up to a size
// class, so 40 bytes count as 64, 100 as 128 and 5000 as 8192, and a freed block waits for the
// next request of its class. Requests that are too large or over-aligned, or an allocator built
// with recycling off, bypass this. Each test makes its own allocator, so counters start afresh.
bool AlignedTo(const void* p, std::size_t alignment) { return reinterpret_cast<std::uintptr_t>(p) % alignment == 0; }

// True for a size of 0 without reading anything, so the empty request is checked only for its
// pointer and alignment.
bool AllZero(const void* p, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(p);
  for (std::size_t i = 0; i < size; ++i)
    if (bytes[i] != 0) return false;
  return true;
}

TEST(RecyclingAllocatorTest, BlocksAreAlignedZeroedAndWritableToTheirFullSize) {
  struct Case {
    std::size_t size, alignment;
  };
  // The sizes sit on both sides of an edge where they can, such as 16 and 17 or 65536 and 65537,
  // and the last three ask for more than 16-byte alignment.
  const Case cases[] = {{0, 16},     {1, 4},      {16, 16},     {17, 16}, {100, 16},   {4096, 16},
                        {65536, 16}, {65537, 16}, {200000, 16}, {24, 64}, {3000, 128}, {70000, 256}};
  for (bool recycle : {true, false}) {
    RecyclingAllocator memory(recycle);
    for (const Case& c : cases) {
      // A block freed dirty must come back clean, as Bullet's own allocator gives them.
      void* dirty = memory.Allocate(c.size, c.alignment);
      std::memset(dirty, 0xab, c.size);
      memory.Free(dirty);
      void* p = memory.Allocate(c.size, c.alignment);
      ASSERT_NE(p, nullptr);
      // A weaker request still gets the allocator's own minimum: {1, 4} is checked against
      // kAlignment, {24, 64} against 64.
      EXPECT_TRUE(AlignedTo(p, std::max<std::size_t>(c.alignment, RecyclingAllocator::kAlignment)))
          << c.size << " bytes aligned to " << c.alignment;
      EXPECT_TRUE(AllZero(p, c.size)) << c.size << " bytes";
      std::memset(p, 0xcd, c.size);
      memory.Free(p);
    }
  }
}

TEST(RecyclingAllocatorTest, AFreedBlockServesTheNextRequestOfItsSizeClass) {
  RecyclingAllocator memory;
  void* a = memory.Allocate(40);  // the 64-byte class
  void* b = memory.Allocate(40);
  const std::uint64_t taken = memory.HeapAllocations();
  EXPECT_EQ(taken, 2u);
  memory.Free(a);
  memory.Free(b);
  // Kept bytes are counted by class, not by the size asked for: 2 * 64 = 128, though only 80 were
  // requested.
  EXPECT_EQ(memory.KeptBytes(), 128u);
  EXPECT_EQ(memory.Allocate(64), b) << "the last block freed comes back first";
  // 33 and 64 both fall in the class that 40 used, so either block fits.
  EXPECT_EQ(memory.Allocate(33), a);
  EXPECT_EQ(memory.HeapAllocations(), taken) << "both came from the free list";
  EXPECT_EQ(memory.KeptBytes(), 0u);
  void* c = memory.Allocate(65);  // the next class up: nothing kept there
  EXPECT_EQ(memory.HeapAllocations(), taken + 1);
  // Reused blocks count as requests too: 40, 40, 64, 33 and 65 make five, with three taken from
  // the heap.
  EXPECT_EQ(memory.Requests(), 5u);
  // a and b were handed out a second time above, so this frees each of them once for that second
  // use.
  for (void* p : {a, b, c}) memory.Free(p);
}

TEST(RecyclingAllocatorTest, PairsMadeAndDroppedOverAndOverTakeNothingNewFromTheHeap) {
  RecyclingAllocator memory;
  std::vector<void*> blocks;
  auto churn = [&] {
    // All six blocks are held together before the first is freed, so the two of 24 bytes need
    // separate blocks.
    for (std::size_t size : {24, 200, 48, 1000, 24, 8000}) blocks.push_back(memory.Allocate(size));
    for (void* p : blocks) memory.Free(p);
    // Without this the next round would free the old pointers again.
    blocks.clear();
  };
  // The first round fills the free lists; only later rounds can run without the heap.
  churn();
  const std::uint64_t taken = memory.HeapAllocations();
  for (int i = 0; i < 100; ++i) churn();
  EXPECT_EQ(memory.HeapAllocations(), taken);
}

TEST(RecyclingAllocatorTest, LargeAndOverAlignedBlocksGoStraightBackToTheHeap) {
  RecyclingAllocator memory;
  for (auto [size, alignment] :
       {std::pair<std::size_t, std::size_t>{RecyclingAllocator::kLargestClass + 1, 16}, {64, 64}}) {
    const std::uint64_t before = memory.HeapAllocations();
    memory.Free(memory.Allocate(size, alignment));
    // The same request again: had the first block been kept, the count would rise by 1 instead of
    // 2.
    memory.Free(memory.Allocate(size, alignment));
    EXPECT_EQ(memory.HeapAllocations(), before + 2) << size << " bytes aligned to " << alignment;
    EXPECT_EQ(memory.KeptBytes(), 0u);
  }
  memory.Free(nullptr);  // as free() allows
}

TEST(RecyclingAllocatorTest, ReleaseGivesKeptBlocksBackAndLaterRequestsTakeNewOnes) {
  RecyclingAllocator memory;
  memory.Free(memory.Allocate(100));
  memory.Free(memory.Allocate(5000));
  EXPECT_EQ(memory.KeptBytes(), 128u + 8192u);
  memory.Release();
  EXPECT_EQ(memory.KeptBytes(), 0u);
  // Read after Release, so the rise of 1 shows that the 128-byte block kept earlier is no longer
  // there to reuse.
  const std::uint64_t before = memory.HeapAllocations();
  memory.Free(memory.Allocate(100));
  EXPECT_EQ(memory.HeapAllocations(), before + 1);
}

TEST(RecyclingAllocatorTest, ReservedBlocksServeThatManyLaterRequestsOfTheirClass) {
  struct Case {
    bool recycle;
    std::size_t size, count, expectedKept;
  };
  // Reserve is counted by class as well: 88 bytes become 128, so three blocks keep 384, and 1 byte
  // becomes 16.
  const Case cases[] = {
      {true, 88, 3, 3 * 128},
      {true, 1, 2, 2 * 16},
      {true, RecyclingAllocator::kLargestClass + 1, 2, 0},  // blocks of their own are never kept
      {false, 88, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " bytes, recycling " << c.recycle);
    RecyclingAllocator memory(c.recycle);
    memory.Reserve(c.size, c.count);
    EXPECT_EQ(memory.KeptBytes(), c.expectedKept);
    // Taken after Reserve, so the blocks it fetched itself stay out of the comparison below.
    const std::uint64_t taken = memory.HeapAllocations();
    std::vector<void*> blocks;
    // The blocks stay in use until the end, so one reserved block cannot serve two requests.
    for (std::size_t i = 0; i < c.count; ++i) {
      blocks.push_back(memory.Allocate(c.size));
      ASSERT_NE(blocks.back(), nullptr);
      EXPECT_TRUE(AllZero(blocks.back(), c.size));
    }
    const bool kept = c.expectedKept > 0;
    // Where nothing was kept, each of the count requests has to reach the heap.
    EXPECT_EQ(memory.HeapAllocations(), kept ? taken : taken + c.count);
    if (kept) {
      blocks.push_back(memory.Allocate(c.size));
      EXPECT_EQ(memory.HeapAllocations(), taken + 1) << "one more than reserved goes to the heap";
    }
    for (void* p : blocks) memory.Free(p);
  }
}

// The same size is asked for twice in a row; with recycling on, the second request would reuse the
// first block and the count would stay at 1.
TEST(RecyclingAllocatorTest, WithoutRecyclingEveryBlockComesFromTheHeap) {
  RecyclingAllocator memory(false);
  memory.Free(memory.Allocate(40));
  memory.Free(memory.Allocate(40));
  EXPECT_EQ(memory.HeapAllocations(), 2u);
  EXPECT_EQ(memory.KeptBytes(), 0u);
}

}  // namespace
