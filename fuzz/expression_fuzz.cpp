// Feeds random texts to the compiler and random values to the evaluator, in both failure modes,
// and checks the block path against Value at the point.
// Input layout: 1 flag byte, 2 x 8 value bytes, then the expression text.
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/block_evaluator.h"
#include "engine/dyn_value.h"
#include "engine/expression.h"

namespace {

double ReadDouble(const uint8_t* data) {
    double d;
    std::memcpy(&d, data, sizeof d);
    return d;
}

// The flag byte also picks the kind of the bound values, so every kind reaches the operators.
DynValue MakeValue(uint8_t kind, double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    switch (kind % 6) {
        case 0:
            return DynValue(d);
        case 1:
            return DynValue(static_cast<float>(d));
        case 2:
            return DynValue(static_cast<int32_t>(static_cast<uint32_t>(bits)));
        case 3:
            return DynValue(static_cast<int16_t>(static_cast<uint16_t>(bits)));
        case 4:
            return DynValue(d > 0);
        default:
            return DynValue(std::to_string(d));
    }
}

void Exercise(CExpression& engine, const DynValue& a, const DynValue& b) {
    DynValue values[] = {a, b};
    (void)engine.Value(values);
    (void)engine.RPNExpression();
    // A failed compile leaves a partial program; after ClearError it must still evaluate safely.
    engine.ClearError();
    (void)engine.Value(values);
}

// Where the block path decides a point, Value must give the same: the bits of a value, or a
// failure for a hole. A block of several points, so that the steps that do not depend on y are
// worked out once for all of them.
void CheckBlockPath(const CExpression& engine, double x, double y) {
    CExpression block = engine.Clone(), single = engine.Clone();
    CBlockEvaluator evaluator(block, "x", "y");
    const double ys[] = {y, -y, y * 0.5 + 1, 0.0};
    constexpr int kPoints = 4;
    double values[kPoints] = {};
    BlockOutcome outcomes[kPoints] = {};
    evaluator.Evaluate(x, ys, kPoints, values, outcomes);
    const auto vx = single.Variable(DynValue("x"), false);
    const auto vy = single.Variable(DynValue("y"), false);
    for (int k = 0; k < kPoints; ++k) {
        if (vx) vx->Value = DynValue(x);
        if (vy) vy->Value = DynValue(ys[k]);
        const DynValue result = single.Value({});
        // The number the result stands for: a double, an integer, a truth value or a reference.
        const std::optional<double> number = result.ToDouble();
        if (outcomes[k] == BlockOutcome::Value &&
            (single.ErrorCode() != 0 || !number ||
             std::bit_cast<uint64_t>(values[k]) != std::bit_cast<uint64_t>(*number))) {
            __builtin_trap();
        }
        if (outcomes[k] == BlockOutcome::Hole && single.ErrorCode() == 0) __builtin_trap();
        single.ClearError();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 17) return 0;
    const uint8_t flags = data[0];
    const double x = ReadDouble(data + 1);
    const double y = ReadDouble(data + 9);
    const std::string_view text(reinterpret_cast<const char*>(data + 17), size - 17);

    CExpression engine;
    engine.RaiseErrors = (flags & 1) != 0;
    engine.AutoCreateVariables = (flags & 2) == 0;
    if (flags & 4) engine.DefaultValue = DynValue(x);
    try {
        engine.SetExpression(text);
    } catch (const std::runtime_error&) {
        // Capacity and literal failures are reported by throwing; the object must stay usable.
    }
    if (engine.ErrorCode() == 0) CheckBlockPath(engine, x, y);
    Exercise(engine, MakeValue(flags >> 3, x), MakeValue(flags >> 5, y));
    return 0;
}
