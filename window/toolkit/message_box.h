#pragma once
// A modal message with an OK button and the application's title; a detail, when given, is shown
// under the text.
#include <string_view>

class QWidget;

inline constexpr std::string_view kApplicationTitle = "Zephyl";

void ShowMessage(QWidget* owner, std::string_view text, std::string_view detail = {});
