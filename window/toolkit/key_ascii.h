#pragma once
// The character code a key press carries, as the key-press handlers see it.
#include <cstdint>
#include <optional>

class QKeyEvent;

// Keys that type no character (arrows, Home, Delete, function keys) carry no code and are never
// offered to a key-press handler. Ctrl+letter gives 1..26 whatever text the platform attached, and
// the platform's other clipboard keys (Shift+Insert, Ctrl+Insert, Shift+Delete) give the codes of
// Ctrl+V, Ctrl+C and Ctrl+X, so that a handler that discards one discards them all.
std::optional<int16_t> KeyAsciiOf(const QKeyEvent& event);
