// Replaces the global operator new of the benchmark program with a counting one. The other
// forms (array, nothrow) forward to these in the standard library.
#include <atomic>
#include <cstdlib>
#include <new>

#include "BenchSupport.h"

namespace {
std::atomic<std::size_t> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

std::size_t vorn::bench::allocationCount() { return allocations.load(std::memory_order_relaxed); }
