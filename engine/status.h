#pragma once
// Part of the engine's public interface: the outcome of one operation on values (DynValue's
// conversions report it). Failures carry their kind so that a caller can name them.
#include <cstdint>
#include <string_view>

enum class DynStatus : uint8_t {
    Ok,
    Overflow,
    DivisionByZero,
    InvalidArgument,
    TypeMismatch,
    OutOfStringSpace,
    OutOfStackSpace,
    SubscriptOutOfRange,
    InternalError,
};

constexpr std::string_view StatusText(DynStatus status) {
    switch (status) {
        case DynStatus::Ok:
            return "";
        case DynStatus::Overflow:
            return "Overflow";
        case DynStatus::DivisionByZero:
            return "Division by zero";
        case DynStatus::InvalidArgument:
            return "Invalid procedure call or argument";
        case DynStatus::TypeMismatch:
            return "Type mismatch";
        case DynStatus::OutOfStringSpace:
            return "Out of string space";
        case DynStatus::OutOfStackSpace:
            return "Out of stack space";
        case DynStatus::SubscriptOutOfRange:
            return "Subscript out of range";
        case DynStatus::InternalError:
            return "Internal Error";
    }
    return "Internal Error";
}

// Longest text that any operation may build; longer results fail with OutOfStringSpace.
inline constexpr size_t kMaxStringLength = 16'777'216;
