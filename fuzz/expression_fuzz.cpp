// Feeds random texts to the compiler and random values to the evaluator, in both failure modes,
// and checks the block path against Value at the point.
// Input layout: 1 flag byte, 2 x 8 value bytes, then the expression text.
#include <bit>
#include <cstdint>
#include <cstring>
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
// failure for a hole.
void CheckBlockPath(const CExpression& engine, double x, double y) {
    CExpression block = engine.Clone(), single = engine.Clone();
    CBlockEvaluator evaluator(block, "x", "y");
    double value = 0;
    BlockOutcome outcome = BlockOutcome::Exact;
    evaluator.Evaluate(x, &y, 1, &value, &outcome);
    if (auto vx = single.Variable(DynValue("x"), false)) vx->Value = DynValue(x);
    if (auto vy = single.Variable(DynValue("y"), false)) vy->Value = DynValue(y);
    const DynValue result = single.Value({});
    if (outcome == BlockOutcome::Value &&
        (single.ErrorCode() != 0 || result.Kind() != DynKind::Double ||
         std::bit_cast<uint64_t>(value) != std::bit_cast<uint64_t>(result.AsDouble()))) {
        __builtin_trap();
    }
    if (outcome == BlockOutcome::Hole && single.ErrorCode() == 0) __builtin_trap();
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
