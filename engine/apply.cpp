/*
 * Decides whether an operator row may run on its arguments, and runs it. A guard is tested by
 * comparing an argument with small integer bounds, and its outcome is kept apart from the status
 * of the comparison itself. The operation does not test the guard, so a caller has to do that
 * first.
 */
#include "engine/apply.h"

namespace {

// Compares with the integer bound as the guard conditions do.
DynStatus Order(const DynValue& a, int32_t bound, int& order) {
    return Compare(a, DynValue(bound), order);
}

DynStatus GuardHolds(Guard guard, const DynValue& a, const DynValue& b, bool& holds) {
    int order = 0, upper = 0;
    DynStatus status = DynStatus::Ok;
    switch (guard) {
        case Guard::None:
            holds = true;
            break;
        case Guard::NonZeroDivisor:
            status = Order(b, 0, order);
            holds = order != 0;
            break;
        case Guard::Positive:
            status = Order(a, 0, order);
            holds = order > 0;
            break;
        case Guard::UnitInterval:
            status = Order(a, -1, order);
            // Both ends must hold: 0.5 is above -1 and below 1 and passes, while 2 fails on upper.
            // After a failed first comparison the second is skipped and holds means nothing.
            if (status == DynStatus::Ok) status = Order(a, 1, upper);
            holds = order >= 0 && upper <= 0;
            break;
    }
    return status;
}

}  // namespace

DynStatus CheckGuard(const OperatorRow& row, const DynValue& a, const DynValue& b,
                     const char*& domainError) {
    domainError = nullptr;
    bool holds = true;
    const DynStatus status = GuardHolds(row.guard, a, b, holds);
    if (status == DynStatus::Ok && !holds) domainError = row.domainError;
    return status;
}

DynStatus ApplyRow(const OperatorRow& row, const DynValue& a, const DynValue& b, const DynValue& c,
                   DynValue& out) {
    switch (row.shape) {
        case Shape::One:
            return row.one(a, out);
        case Shape::Two:
            return row.two(a, b, out);
        case Shape::Three:
            return row.three(a, b, c, out);
        case Shape::Push:
        case Shape::None:
            break;
    }
    // Reached by rows that have no operation to call, which leaves out untouched.
    return DynStatus::InternalError;
}

DynValue ConstantValue(const OperatorRow& row) {
    return row.constant != nullptr ? DynValue(row.constant()) : DynValue();
}
