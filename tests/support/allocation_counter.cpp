#include "tests/support/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::int64_t> allocations{0};
thread_local std::int64_t allocationsOnThisThread = 0;

}  // namespace

// The replacements pair malloc with free; GCC, seeing the two inlined, takes them for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Every form that the deletes below may free (std::stable_sort's buffer takes the nothrow one), so that
// nothing of the sanitizers' own allocator meets this free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++allocationsOnThisThread;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size) {
    if (void* p = operator new(size, std::nothrow)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace Ombrel::Testing {

std::int64_t AllocationsSoFar() {
    return allocations.load(std::memory_order_relaxed);
}

std::int64_t AllocationsOnThisThread() {
    return allocationsOnThisThread;
}

}  // namespace Ombrel::Testing
