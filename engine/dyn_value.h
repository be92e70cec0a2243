#pragma once
// Part of the engine's public interface. DynValue: the dynamically typed value the engine computes
// with.
#include <bit>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/status.h"

class CVariable;

// Kinds without an owned object come first, so that copying them is a plain copy.
enum class DynKind : uint8_t { Empty, Int16, Int32, Single, Double, Boolean, String, Reference };

class DynValue {
  public:
    DynValue() noexcept : kind_(DynKind::Empty), bits_(0) {}
    DynValue(int16_t v) noexcept : kind_(DynKind::Int16), bits_(static_cast<uint16_t>(v)) {}
    DynValue(int32_t v) noexcept : kind_(DynKind::Int32), bits_(static_cast<uint32_t>(v)) {}
    DynValue(float v) noexcept : kind_(DynKind::Single), bits_(std::bit_cast<uint32_t>(v)) {}
    DynValue(double v) noexcept : kind_(DynKind::Double), bits_(std::bit_cast<uint64_t>(v)) {}
    // Only a real bool: a pointer must not turn into a Boolean.
    template <typename B>
    requires std::same_as<B, bool> DynValue(B v)
    noexcept : kind_(DynKind::Boolean), bits_(v ? 1 : 0) {}
    DynValue(std::string text);
    DynValue(std::string_view text) : DynValue(std::string(text)) {}
    DynValue(const char* text) : DynValue(std::string(text)) {}
    // A null reference makes an Empty value.
    DynValue(std::shared_ptr<CVariable> variable) noexcept;

    DynValue(const DynValue& other) : kind_(other.kind_) {
        if (other.IsPlain()) {
            bits_ = other.bits_;
        } else {
            CopyObject(other);
        }
    }
    DynValue(DynValue&& other) noexcept : kind_(other.kind_) {
        if (other.IsPlain()) {
            bits_ = other.bits_;
        } else {
            MoveObject(std::move(other));
        }
    }
    DynValue& operator=(const DynValue& other) {
        if (IsPlain() && other.IsPlain()) {
            kind_ = other.kind_;
            bits_ = other.bits_;
        } else if (this != &other) {
            AssignSlow(DynValue(other));
        }
        return *this;
    }
    DynValue& operator=(DynValue&& other) noexcept {
        if (IsPlain() && other.IsPlain()) {
            kind_ = other.kind_;
            bits_ = other.bits_;
        } else if (this != &other) {
            AssignSlow(std::move(other));
        }
        return *this;
    }
    ~DynValue() {
        if (!IsPlain()) ReleaseObject();
    }

    DynKind Kind() const noexcept { return kind_; }
    bool IsEmpty() const noexcept { return kind_ == DynKind::Empty; }
    bool IsReference() const noexcept { return kind_ == DynKind::Reference; }

    // Raw payload; each requires the matching kind.
    int16_t AsInt16() const noexcept { return static_cast<int16_t>(static_cast<uint16_t>(bits_)); }
    int32_t AsInt32() const noexcept { return static_cast<int32_t>(static_cast<uint32_t>(bits_)); }
    float AsSingle() const noexcept { return std::bit_cast<float>(static_cast<uint32_t>(bits_)); }
    double AsDouble() const noexcept { return std::bit_cast<double>(bits_); }
    bool AsBoolean() const noexcept { return bits_ != 0; }
    const std::string& AsString() const noexcept { return *str_; }
    const std::shared_ptr<CVariable>& AsReference() const noexcept { return ref_; }

    // The value a reference stands for (followed through chained references); the value itself when
    // it is no reference; nullptr when the chain is circular or too deep.
    const DynValue* Resolve() const noexcept {
        return kind_ == DynKind::Reference ? ResolveReference() : this;
    }

    // Conversions; each reports failure instead of throwing.
    std::optional<double> ToDouble() const;
    std::optional<int32_t> ToInt32() const;
    std::optional<std::string> ToText() const;
    std::optional<bool> ToBool() const;
    bool IsNumeric() const;

    // The same conversions with the kind of failure.
    DynStatus ToDouble(double& out) const;
    DynStatus ToInt32(int32_t& out) const;
    DynStatus ToText(std::string& out) const;
    DynStatus ToBool(bool& out) const;

  private:
    bool IsPlain() const noexcept { return kind_ < DynKind::String; }
    void CopyObject(const DynValue& other);
    void MoveObject(DynValue&& other) noexcept;
    void AssignSlow(DynValue&& other) noexcept;
    void ReleaseObject() noexcept;
    const DynValue* ResolveReference() const noexcept;

    DynKind kind_;
    union {
        uint64_t bits_;  // the number, written whole so that copies move one word
        std::shared_ptr<const std::string> str_;  // strings never change, so copies may share them
        std::shared_ptr<CVariable> ref_;
    };
};

// Rounds to the nearest 32-bit integer, an exact half to the even neighbour.
DynStatus RoundToInt32(double value, int32_t& out);
