// Evaluating numbers must not touch the heap: the grid calls Value up to a million times.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "engine/expression.h"

namespace {

thread_local bool counting = false;
thread_local long allocations = 0;

}  // namespace

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// Heap allocations made by evaluating text over a small grid, after one warm-up point.
template <typename Number>
long AllocationsOverGrid(const char* text) {
    CExpression engine;
    engine.SetExpression(text);
    EXPECT_EQ(engine.ErrorCode(), 0) << text;
    engine.Value({Number(0.5), Number(0.5)});  // an error text, if any, gets its storage once
    engine.Value({Number(0), Number(0)});
    engine.ClearError();
    allocations = 0;
    counting = true;
    for (int i = -10; i <= 10; ++i) {
        for (int j = -10; j <= 10; ++j) {
            engine.Value({Number(i * 0.3), Number(j * 0.3)});
            if (engine.ErrorCode() != 0) engine.ClearError();
        }
    }
    counting = false;
    return allocations;
}

const char* const kEquations[] = {
    "Sin(x^2 + Y^2) / (x^2 + Y^2)",
    "COS(SIN(X*Y)) + SIN(COS(X/Y))",
    "3*X*Y - X*X*X - Y*Y*Y",
    "((Y*Y <=1) + (X*X >1)) * SIN(X-Y)",
    "COS(4*(SIN(X) + COS(Y)))",
    "Y * (Y-1) * (Y-1.1) - 10*X*X*(X*X-1)",
    "ACOS(X*Y)",
    "POW(POW(X, -LOG(Y)), POW(Y, -LOG(X)))",
    "ATAN(POW(X, Y))",
    "SIN(X*Y)",
    "COS(X*Y)",
    "TAN(X*Y)",
    "IIF(X > Y, X MOD 3, Y \\ 2) + MIN(X, Y) * SGN(X)",
    "X ^ 5000 + LN(Y)",
};

TEST(Allocation, ValueWithDoublesAllocatesNothing) {
    for (const char* text : kEquations) EXPECT_EQ(AllocationsOverGrid<double>(text), 0) << text;
}

TEST(Allocation, ValueWithSinglesAllocatesNothing) {
    for (const char* text : kEquations) EXPECT_EQ(AllocationsOverGrid<float>(text), 0) << text;
}

}  // namespace
