#pragma once
// The setup file: a JSON text in UTF-8, {"format": "zephyl-setup", "version": 1, ...}
// (docs/SETUP.md). Reading is strict: the first fault refuses the whole file with one line that
// names the key and the reason, and nothing of it is taken.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/setup.h"

inline constexpr std::string_view kSetupFormat = "zephyl-setup";
inline constexpr int kSetupVersion = 1;
// Larger files are refused unread: no setup comes near it.
inline constexpr std::size_t kMaxSetupBytes = std::size_t{1} << 20;

struct SetupReading {
    std::optional<Setup> setup;  // nullopt when refused
    std::string problem;  // why it was refused, one line ("levels: 500 is not from 2 to 200")
    std::vector<std::string> notes;  // what was left out of a setup that was read (unknown keys)
};

// The setup in bytes, checked from top to bottom; the first fault refuses it.
SetupReading ReadSetup(std::string_view bytes);

// The file's text: the same setup always gives the same bytes, and reads back as that setup
// (but for a Levels text the window would not keep: it is written as the count the window reads,
// 100 for one it would reset).
std::string WriteSetup(const Setup& setup);

// The first `count` bytes of a file, FIFO or device (all of them when it holds fewer); nullopt,
// with the system's reason in `problem` ("No such file or directory"), when it cannot be read.
std::optional<std::string> ReadFileStart(const std::filesystem::path& file, std::size_t count,
                                         std::string& problem);

// ReadSetup on the file's bytes; a file above kMaxSetupBytes is refused without reading it whole.
SetupReading ReadSetupFile(const std::filesystem::path& file);
