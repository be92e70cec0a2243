#pragma once
// How a message of the program shows what the user gave, so that no value can break the
// message's line or pass for a line of its own ("zephyl: ..." after a newline).
#include <string>
#include <string_view>

// Each control character (0x00-0x1F, 0x7F) written as \n, \r, \t or \xNN; every other byte as
// it is, so that a name in any encoding still reads as given.
std::string Escaped(std::string_view text);

// 'text', escaped: how a message quotes a value.
std::string Quoted(std::string_view text);
