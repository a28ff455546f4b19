// Replaces the global operator new of the platform test program with one
// that notes the largest request while a CAllocationProbe is alive.
#include "AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<int> g_probes{0};
std::atomic<std::size_t> g_largest{0};
std::atomic<std::size_t> g_count{0};
}  // namespace

CAllocationProbe::CAllocationProbe() {
    g_largest = 0;
    g_count = 0;
    ++g_probes;
}
CAllocationProbe::~CAllocationProbe() { --g_probes; }
std::size_t CAllocationProbe::Largest() const { return g_largest.load(); }
std::size_t CAllocationProbe::Count() const { return g_count.load(); }

void* operator new(std::size_t n) {
    if (g_probes.load(std::memory_order_relaxed) > 0) {
        g_count.fetch_add(1, std::memory_order_relaxed);
        std::size_t seen = g_largest.load();
        while (n > seen && !g_largest.compare_exchange_weak(seen, n)) {}
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

// Every other form goes through the same malloc/free pair, so no allocation
// made by a form left to the sanitizer's runtime is ever freed by ours.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return ::operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
