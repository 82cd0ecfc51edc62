#pragma once
// Counts the heap blocks the calling thread takes (malloc and its kin, which
// operator new calls too), so that benchmarks can report how many a steady
// frame takes (the answer should be 0).
#include <cstdint>

namespace bench {
std::uint64_t AllocationCount();
}
