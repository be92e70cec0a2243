/*
 * Evaluates built-in functions of the expression language on dynamically typed values. Each public
 * function converts its arguments, checks their ranges, and assigns the result last, so an early
 * return with a failure status leaves the output untouched. Functions that differ in one detail
 * share a helper in the anonymous namespace and pass it a flag or a lambda. Positions are 1-based
 * in the language and 0-based in the string code, so MID and INSTR shift them at the boundary. No
 * state is kept between calls.
 */
#include "engine/functions.h"

#include <cmath>
#include <cstring>
#include <string>

#include "engine/dyn_ops.h"
#include "engine/math_kernels.h"
#include "engine/numeric.h"

namespace {

// ABS, INT and FIX keep the numeric kind; a 16- or 32-bit result that does not fit is widened.
template <typename Apply>
DynStatus KeepKind(const DynValue& a, DynValue& out, bool negateIntegers, Apply apply) {
    Num n;
    const DynStatus status = Classify(a, n);
    if (status != DynStatus::Ok) return status;
    // Integers bypass apply, since rounding leaves them unchanged; ABS asks for the sign change
    // through negateIntegers.
    if (n.cls == NumClass::Int16 || n.cls == NumClass::Int32) {
        // Negation happens in 64 bits because the lowest value of a kind has no positive
        // counterpart in it: -32768 becomes 32768, which needs more than 16 bits.
        const int64_t i = n.i;
        out = WidenedInteger(negateIntegers && i < 0 ? -i : i, n.cls);
        return DynStatus::Ok;
    }
    // Each branch builds its own DynValue. A conditional over the bare results would promote a
    // float to double and lose the Single kind.
    out = n.cls == NumClass::Single ? DynValue(apply(n.f)) : DynValue(apply(n.d));
    return DynStatus::Ok;
}

DynStatus TextResult(std::string text, DynValue& out) {
    if (text.size() > kMaxStringLength) return DynStatus::OutOfStringSpace;
    out = DynValue(std::move(text));
    return DynStatus::Ok;
}

DynStatus Count(const DynValue& value, int32_t& n) {
    const DynStatus status = value.ToInt32(n);
    if (status != DynStatus::Ok) return status;
    // This test must precede the cast to size_t, where -1 would turn into a huge count and be
    // reported as OutOfStringSpace.
    if (n < 0) return DynStatus::InvalidArgument;
    if (static_cast<size_t>(n) > kMaxStringLength) return DynStatus::OutOfStringSpace;
    return DynStatus::Ok;
}

// The character for STRING: the first of a text, or the one with a number's code (modulo 256).
DynStatus FillCharacter(const DynValue& b, char& c) {
    const DynValue* v = b.Resolve();
    if (v == nullptr) return DynStatus::TypeMismatch;
    // Text is tested before any numeric conversion, so the text "65" supplies the character 6,
    // while the number 65 supplies the one with that code.
    if (v->Kind() == DynKind::String) {
        if (v->AsString().empty()) return DynStatus::InvalidArgument;
        c = v->AsString()[0];
        return DynStatus::Ok;
    }
    int32_t code = 0;
    const DynStatus status = v->ToInt32(code);
    if (status != DynStatus::Ok) return status;
    // Negative codes are refused first because % keeps the sign. A code of 321 wraps to 65.
    if (code < 0) return DynStatus::InvalidArgument;
    c = static_cast<char>(code % 256);
    return DynStatus::Ok;
}

DynStatus LeftOrRight(bool left, const DynValue& a, const DynValue& b, DynValue& out) {
    std::string text;
    int32_t n = 0;
    DynStatus status = a.ToText(text);
    if (status == DynStatus::Ok) status = b.ToInt32(n);
    if (status != DynStatus::Ok) return status;
    if (n < 0) return DynStatus::InvalidArgument;
    // Clamping makes an excessive count return the whole text and keeps the subtraction below from
    // wrapping. For "hello" and 3, the right-hand case starts at 5 - 3 = 2 and gives "llo".
    const size_t keep = std::min(static_cast<size_t>(n), text.size());
    out = DynValue(left ? text.substr(0, keep) : text.substr(text.size() - keep));
    return DynStatus::Ok;
}

DynStatus Choose(bool smaller, const DynValue& a, const DynValue& b, DynValue& out) {
    int order = 0;
    const DynStatus status = Compare(a, b, order);
    if (status != DynStatus::Ok) return status;
    // Both tests are strict, so when the two compare equal the second argument is taken.
    const bool takeFirst = smaller ? order < 0 : order > 0;
    out = takeFirst ? a : b;
    return DynStatus::Ok;
}

// 0-based position of the first needle at or after from, or npos. glibc's memmem searches in time
// linear in the two lengths, where a plain search can take their product.
size_t FindText(const std::string& haystack, const std::string& needle, size_t from) {
    // A start equal to the size is allowed, so an empty needle can be found just past the last
    // character; anything larger would make the unsigned length below wrap.
    if (from > haystack.size()) return std::string::npos;
    if (needle.empty()) return from;
    const void* found =
        memmem(haystack.data() + from, haystack.size() - from, needle.data(), needle.size());
    // The offset is measured from the beginning of the haystack, not from the starting position.
    return found == nullptr
               ? std::string::npos
               : static_cast<size_t>(static_cast<const char*>(found) - haystack.data());
}

}  // namespace

DynStatus AbsOf(const DynValue& a, DynValue& out) {
    return KeepKind(a, out, true, [](auto x) { return std::fabs(x); });
}

DynStatus FloorOf(const DynValue& a, DynValue& out) {
    return KeepKind(a, out, false, [](auto x) { return std::floor(x); });
}

// Rounds towards zero, so -2.5 gives -2 where FloorOf gives -3.
DynStatus TruncOf(const DynValue& a, DynValue& out) {
    return KeepKind(a, out, false, [](auto x) { return std::trunc(x); });
}

DynStatus SignOf(const DynValue& a, DynValue& out) {
    double x = 0;
    const DynStatus status = a.ToDouble(x);
    if (status != DynStatus::Ok) return status;
    out = DynValue(static_cast<int16_t>(kernel::Sign(x)));
    return DynStatus::Ok;
}

// Measures the text form in bytes, so a number is counted by the characters it converts to.
DynStatus LengthOf(const DynValue& a, DynValue& out) {
    std::string text;
    const DynStatus status = a.ToText(text);
    if (status != DynStatus::Ok) return status;
    if (text.size() > INT32_MAX) return DynStatus::Overflow;
    out = DynValue(static_cast<int32_t>(text.size()));
    return DynStatus::Ok;
}

DynStatus CodeOf(const DynValue& a, DynValue& out) {
    std::string text;
    const DynStatus status = a.ToText(text);
    if (status != DynStatus::Ok) return status;
    if (text.empty()) return DynStatus::InvalidArgument;
    // Going through unsigned char keeps the code within 0 to 255; where char is signed, byte 200
    // would otherwise come out as -56.
    out = DynValue(static_cast<int16_t>(static_cast<unsigned char>(text[0])));
    return DynStatus::Ok;
}

DynStatus SpacesOf(const DynValue& a, DynValue& out) {
    int32_t n = 0;
    const DynStatus status = Count(a, n);
    if (status != DynStatus::Ok) return status;
    return TextResult(std::string(static_cast<size_t>(n), ' '), out);
}

DynStatus RepeatedOf(const DynValue& a, const DynValue& b, DynValue& out) {
    int32_t n = 0;
    char c = 0;
    DynStatus status = Count(a, n);
    // The count is checked first, so its error is the one reported when both arguments are bad.
    if (status == DynStatus::Ok) status = FillCharacter(b, c);
    if (status != DynStatus::Ok) return status;
    return TextResult(std::string(static_cast<size_t>(n), c), out);
}

DynStatus LeftOf(const DynValue& a, const DynValue& b, DynValue& out) {
    return LeftOrRight(true, a, b, out);
}

DynStatus RightOf(const DynValue& a, const DynValue& b, DynValue& out) {
    return LeftOrRight(false, a, b, out);
}

DynStatus MidOf(const DynValue& a, const DynValue& b, const DynValue& c, DynValue& out) {
    std::string text;
    int32_t start = 0, length = 0;
    DynStatus status = a.ToText(text);
    if (status == DynStatus::Ok) status = b.ToInt32(start);
    if (status == DynStatus::Ok) status = c.ToInt32(length);
    if (status != DynStatus::Ok) return status;
    if (start < 1 || length < 0) return DynStatus::InvalidArgument;
    const size_t from = static_cast<size_t>(start) - 1;
    // A start past the end gives an empty text, where substr could throw. Otherwise substr cuts an
    // overlong length to what remains: "hello", 2, 3 gives from = 1 and "ell".
    out = DynValue(from >= text.size() ? std::string()
                                       : text.substr(from, static_cast<size_t>(length)));
    return DynStatus::Ok;
}

DynStatus InstrOf(const DynValue& a, const DynValue& b, const DynValue& c, DynValue& out) {
    int32_t start = 0;
    std::string haystack, needle;
    DynStatus status = a.ToInt32(start);
    if (status == DynStatus::Ok) status = b.ToText(haystack);
    if (status == DynStatus::Ok) status = c.ToText(needle);
    if (status != DynStatus::Ok) return status;
    if (start < 1) return DynStatus::InvalidArgument;
    const size_t found = FindText(haystack, needle, static_cast<size_t>(start) - 1);
    // Zero means not found, which is unambiguous because matches count from 1. Searching "banana"
    // for "an" from 3 starts at offset 2, matches at offset 3 and returns 4.
    out = DynValue(found == std::string::npos ? 0 : static_cast<int32_t>(found + 1));
    return DynStatus::Ok;
}

DynStatus SmallerOf(const DynValue& a, const DynValue& b, DynValue& out) {
    return Choose(true, a, b, out);
}

DynStatus LargerOf(const DynValue& a, const DynValue& b, DynValue& out) {
    return Choose(false, a, b, out);
}

DynStatus ChoiceOf(const DynValue& a, const DynValue& b, const DynValue& c, DynValue& out) {
    bool condition = false;
    const DynStatus status = a.ToBool(condition);
    if (status != DynStatus::Ok) return status;
    // The chosen value is assigned without conversion, so the result's kind can depend on the
    // condition.
    out = condition ? b : c;
    return DynStatus::Ok;
}
