#pragma once
// Texts of the Calculate command's refusals that the command line also gives in its place.
#include <string_view>

inline constexpr std::string_view kExpressionTooLongText =
    "Expression cannot have more than 200 characters";
