#pragma once
// Part of the engine's public interface, because CExpression holds it inline so that reading the
// error costs no call: the last error of an expression object.
#include <cstdint>
#include <string>

struct ErrorState {
    // Room for the longest evaluation error text, so that failing points never allocate.
    ErrorState() { description.reserve(64); }

    int32_t code = 0;  // 0: none
    std::string description;
    int32_t pos = 0;  // 1-based position in the text where the compiler stopped; 0: none
};
