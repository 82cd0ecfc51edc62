#pragma once
// Counts heap allocations made through operator new, so that benchmarks can
// report how many a steady frame makes (the answer should be 0).
#include <cstdint>

namespace bench {
std::uint64_t AllocationCount();
}
