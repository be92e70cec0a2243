#pragma once
// The character code a key press carries, as the key-press handlers see it.
#include <cstdint>
#include <optional>

class QKeyEvent;

// Keys that type no character (arrows, Home, Delete, function keys) carry no code and are never
// offered to a key-press handler. Ctrl+letter gives 1..26 whatever text the platform attached.
std::optional<int16_t> KeyAsciiOf(const QKeyEvent& event);
