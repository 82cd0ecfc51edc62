// Every block the C allocator hands out goes through these definitions (the
// program's own symbols win over the C library's at dynamic link time), so the
// count holds operator new (which calls malloc) and libraries that call the C
// allocator directly, such as the physics library's aligned blocks. Only the
// calling thread's blocks are counted: a driver's worker threads are not the
// frame's.
#include "bench/AllocationCounter.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" {
// The C library's own allocator, under the names it exports for interposers.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
}

namespace {
thread_local std::uint64_t allocations = 0;
}

std::uint64_t bench::AllocationCount() { return allocations; }

extern "C" {

void* malloc(std::size_t size) noexcept {
  ++allocations;
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
  ++allocations;
  return __libc_calloc(count, size);
}

// A block that grows may move: counted as an allocation either way.
void* realloc(void* block, std::size_t size) noexcept {
  ++allocations;
  return __libc_realloc(block, size);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
  ++allocations;
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  ++allocations;
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept {
  if (alignment == 0 || (alignment & (alignment - 1)) != 0 || alignment % sizeof(void*) != 0) return EINVAL;
  ++allocations;
  void* made = __libc_memalign(alignment, size);
  if (!made) return ENOMEM;
  *block = made;
  return 0;
}

void* valloc(std::size_t size) noexcept {
  ++allocations;
  return __libc_valloc(size);
}

void* pvalloc(std::size_t size) noexcept {
  ++allocations;
  return __libc_pvalloc(size);
}

}  // extern "C"
