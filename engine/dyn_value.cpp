#include "engine/dyn_value.h"

#include <cmath>
#include <new>
#include <utility>

#include "engine/ascii_case.h"
#include "engine/number_text.h"
#include "engine/numeric.h"
#include "engine/variable.h"

namespace {

// Deep enough for any sensible chain of references, small enough to stop a circular one quickly.
constexpr int kMaxReferenceDepth = 64;

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

DynValue::DynValue(std::string text) : kind_(DynKind::String) {
    // No union member is alive yet, so the shared_ptr is constructed in place; assigning would act
    // on an object that was never built.
    new (&str_)
        std::shared_ptr<const std::string>(std::make_shared<const std::string>(std::move(text)));
}

DynValue::DynValue(std::shared_ptr<CVariable> variable) noexcept
    : kind_(variable ? DynKind::Reference : DynKind::Empty) {
    if (variable) {
        new (&ref_) std::shared_ptr<CVariable>(std::move(variable));
    } else {
        bits_ = 0;
    }
}

// Expects kind_ to be set already and no live object in this value. The copy becomes another owner
// of the same text or variable.
void DynValue::CopyObject(const DynValue& other) {
    if (other.kind_ == DynKind::String) {
        new (&str_) std::shared_ptr<const std::string>(other.str_);
    } else {
        new (&ref_) std::shared_ptr<CVariable>(other.ref_);
    }
}

// Leaves other with its kind but a null pointer, so it may only be destroyed or assigned to
// afterwards.
void DynValue::MoveObject(DynValue&& other) noexcept {
    if (other.kind_ == DynKind::String) {
        new (&str_) std::shared_ptr<const std::string>(std::move(other.str_));
    } else {
        new (&ref_) std::shared_ptr<CVariable>(std::move(other.ref_));
    }
}

// When a reference is assigned the Value of the very variable it refers to, and is that variable's
// last owner, releasing it first would destroy the source.
void DynValue::AssignSlow(DynValue&& other) noexcept {
    // Move out first: other may live inside the object this value is about to release.
    DynValue keep(std::move(other));
    if (!IsPlain()) ReleaseObject();
    kind_ = keep.kind_;
    if (keep.IsPlain()) {
        bits_ = keep.bits_;
    } else {
        MoveObject(std::move(keep));
    }
}

void DynValue::ReleaseObject() noexcept {
    if (kind_ == DynKind::String) {
        str_.~shared_ptr();
    } else {
        ref_.~shared_ptr();
    }
    // Marks the value as plain, so that its destructor does not release the object a second time.
    kind_ = DynKind::Empty;
    bits_ = 0;
}

const DynValue* DynValue::ResolveReference() const noexcept {
    const DynValue* value = this;
    // Looks at 64 values at most: 63 references in a row still resolve, while a 64th or a circle
    // ends in nullptr.
    for (int depth = 0; depth < kMaxReferenceDepth; ++depth) {
        if (value->kind_ != DynKind::Reference) return value;
        value = &value->ref_->Value;
    }
    return nullptr;
}

DynStatus RoundToInt32(double value, int32_t& out) {
    const double rounded = std::nearbyint(value);  // the default rounding mode sends halves to even
    // A negated range test also rejects NaN, which fails both comparisons; the cast below is
    // undefined outside the range. 2147483647.5 rounds to 2147483648 and so overflows.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return DynStatus::Overflow;
    out = static_cast<int32_t>(rounded);
    return DynStatus::Ok;
}

DynStatus DynValue::ToDouble(double& out) const {
    Num n;
    const DynStatus status = Classify(*this, n);
    if (status == DynStatus::Ok) out = n.AsDouble();
    return status;
}

DynStatus DynValue::ToInt32(int32_t& out) const {
    const DynValue* v = Resolve();
    if (v == nullptr) return DynStatus::TypeMismatch;
    switch (v->kind_) {
        case DynKind::Int16:
            out = v->AsInt16();
            return DynStatus::Ok;
        case DynKind::Int32:
            out = v->AsInt32();
            return DynStatus::Ok;
        default:
            break;
    }
    double d = 0;
    const DynStatus status = v->ToDouble(d);
    if (status != DynStatus::Ok) return status;
    return RoundToInt32(d, out);
}

DynStatus DynValue::ToText(std::string& out) const {
    const DynValue* v = Resolve();
    if (v == nullptr) return DynStatus::TypeMismatch;
    switch (v->kind_) {
        case DynKind::Empty:
            out.clear();
            break;
        case DynKind::Int16:
            out = NumberText(static_cast<int32_t>(v->AsInt16()));
            break;
        case DynKind::Int32:
            out = NumberText(v->AsInt32());
            break;
        case DynKind::Single:
            out = NumberText(v->AsSingle());
            break;
        case DynKind::Double:
            out = NumberText(v->AsDouble());
            break;
        case DynKind::Boolean:
            out = v->AsBoolean() ? "True" : "False";
            break;
        case DynKind::String:
            out = *v->str_;
            break;
        // Resolve never returns a reference, so this case only completes the switch.
        case DynKind::Reference:
            return DynStatus::TypeMismatch;
    }
    return DynStatus::Ok;
}

DynStatus DynValue::ToBool(bool& out) const {
    const DynValue* v = Resolve();
    if (v == nullptr) return DynStatus::TypeMismatch;
    if (v->kind_ == DynKind::Boolean) {
        out = v->AsBoolean();
        return DynStatus::Ok;
    }
    if (v->kind_ == DynKind::String) {
        const std::string_view text = TrimBlanks(*v->str_);
        if (EqualsIgnoringAsciiCase(text, "True")) {
            out = true;
            return DynStatus::Ok;
        }
        if (EqualsIgnoringAsciiCase(text, "False")) {
            out = false;
            return DynStatus::Ok;
        }
    }
    // Texts other than the two words must convert as numbers. Any nonzero number is true, 0.4
    // included, because nothing is rounded.
    double d = 0;
    const DynStatus status = v->ToDouble(d);
    if (status == DynStatus::Ok) out = d != 0;
    return status;
}

bool DynValue::IsNumeric() const {
    const DynValue* v = Resolve();
    if (v == nullptr) return false;
    // Empty and Boolean count as numeric too; only a text has to parse.
    if (v->kind_ != DynKind::String) return true;
    double ignored = 0;
    return ParseNumber(*v->str_, ignored) == NumberParse::Ok;
}

// The argument passed below selects the overload that returns a status; the optional forms drop
// the reason for a failure.
std::optional<double> DynValue::ToDouble() const {
    double d = 0;
    if (ToDouble(d) != DynStatus::Ok) return std::nullopt;
    return d;
}

std::optional<int32_t> DynValue::ToInt32() const {
    int32_t i = 0;
    if (ToInt32(i) != DynStatus::Ok) return std::nullopt;
    return i;
}

std::optional<std::string> DynValue::ToText() const {
    std::string s;
    if (ToText(s) != DynStatus::Ok) return std::nullopt;
    return s;
}

std::optional<bool> DynValue::ToBool() const {
    bool b = false;
    if (ToBool(b) != DynStatus::Ok) return std::nullopt;
    return b;
}
