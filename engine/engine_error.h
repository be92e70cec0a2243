#pragma once
// Part of the engine's public interface: the errors that compiling raises to the caller of
// SetExpression instead of reporting them as state.
#include <stdexcept>

enum class EngineErrorKind { ConversionFailure, Overflow, IndexOutOfRange };

class EngineError : public std::runtime_error {
  public:
    explicit EngineError(EngineErrorKind kind) : std::runtime_error(TextOf(kind)), kind_(kind) {}
    EngineErrorKind Kind() const noexcept { return kind_; }

  private:
    static const char* TextOf(EngineErrorKind kind) {
        switch (kind) {
            case EngineErrorKind::ConversionFailure:
                return "Type mismatch";
            case EngineErrorKind::Overflow:
                return "Overflow";
            case EngineErrorKind::IndexOutOfRange:
                return "Subscript out of range";
        }
        return "Internal Error";
    }
    EngineErrorKind kind_;
};
