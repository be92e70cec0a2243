// A run allocates nothing per point or per line, and needs at most twice the grid's own memory.
// Its own program: the counting allocator replaces the global one.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "plot/sampling.h"
#include "tests/plot/test_grids.h"

namespace {

std::atomic<long> allocations{0};
std::atomic<long> liveBytes{0};
std::atomic<long> peakBytes{0};

// Each block carries its size in front of it, so that a plain delete can count it off.
constexpr size_t kHeader = alignof(std::max_align_t);

void* Allocate(size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (block == nullptr) throw std::bad_alloc();
    *reinterpret_cast<size_t*>(block) = size;
    ++allocations;
    const long live = liveBytes += static_cast<long>(size);
    long peak = peakBytes.load();
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
    }
    return block + kHeader;
}

void Release(void* p) {
    if (p == nullptr) return;
    auto* block = static_cast<unsigned char*>(p) - kHeader;
    liveBytes -= static_cast<long>(*reinterpret_cast<size_t*>(block));
    std::free(block);
}

}  // namespace

void* operator new(size_t size) {
    return Allocate(size);
}
void* operator new[](size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, size_t) noexcept {
    Release(p);
}

namespace {

struct Usage {
    long allocations;
    long peakAboveStart;
};

Usage UsageOf(const char* text, const GridSettings& s, int threads) {
    CExpression engine;
    engine.SetExpression(text);
    SamplingControl control;
    control.threads = threads;
    control.onXLine = [](int) {};
    const long before = allocations, start = liveBytes;
    peakBytes = start;
    const GridResult g = SampleGrid(engine, s, control);
    return Usage{allocations - before, peakBytes - start};
}

constexpr const char* kEquations[] = {"Sin(x^2 + Y^2) / (x^2 + Y^2)", "ACOS(X*Y)",
                                      "3*X*Y - X*X*X - Y*Y*Y"};

TEST(SamplingMemory, AMillionPointsNeedAtMostTwiceTheGrid) {
    const long gridBytes = 1'000'000 * static_cast<long>(sizeof(double) + sizeof(uint8_t));
    for (const char* text : kEquations) {
        for (const int threads : {1, 15}) {
            const Usage usage = UsageOf(text, Grid(1000, 1000, -2, 0.004, -2, 0.004), threads);
            EXPECT_LE(usage.peakAboveStart, 2 * gridBytes) << text << " threads " << threads;
        }
    }
}

TEST(SamplingMemory, AllocationsDoNotGrowWithPointsOrLines) {
    const GridSettings small = Grid(8, 10, -2, 0.5, -2, 0.4);
    const GridSettings large = Grid(1000, 1000, -2, 0.004, -2, 0.004);
    // The threads kept between runs start with the first run that needs them.
    UsageOf(kEquations[0], large, 4);
    for (const char* text : kEquations) {
        const Usage one = UsageOf(text, small, 1);
        EXPECT_EQ(UsageOf(text, large, 1).allocations, one.allocations) << text;
        // A thread that finds every line taken sets nothing up, so on several threads the count
        // depends on the scheduler; it stays within a thread's share, far below one per line.
        EXPECT_LE(UsageOf(text, large, 4).allocations, 4 * one.allocations) << text;
    }
}

}  // namespace
