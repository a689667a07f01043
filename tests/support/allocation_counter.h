#pragma once
// Counts every heap allocation of the program that links allocation_counter.cpp (it replaces the
// global operator new); such a program must be a test or benchmark binary of its own.

#include <cstdint>

namespace Ombrel::Testing {

// Heap allocations made so far by the whole program, on any thread.
std::int64_t AllocationsSoFar();

// Heap allocations made so far by the calling thread.
std::int64_t AllocationsOnThisThread();

}  // namespace Ombrel::Testing
