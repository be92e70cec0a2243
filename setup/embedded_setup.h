#pragma once
// The setup carried inside the files the program writes, so that reopening a plot or a figure
// gives back what drew it: a PNG as an uncompressed iTXt chunk (UTF-8, lossless), an SVG in its
// <metadata>, a PDF in its XMP packet. Each holds the setup file's text (WriteSetup), escaped
// where it sits in XML; nothing that varies (dates, paths) goes with it.
#include <optional>
#include <string>
#include <string_view>

#include "setup/setup_file.h"

// The PNG chunk's keyword and the element that holds the setup in an SVG or an XMP packet.
inline constexpr std::string_view kEmbeddedSetupKey = "zephyl-setup";
inline constexpr std::string_view kEmbeddedSetupNamespace = "urn:x-zephyl:setup";

// The PNG with the setup's chunk right after its header; the bytes unchanged when they are not a
// PNG.
std::string PngWithSetup(std::string_view png, std::string_view setupText);

// The SVG with <metadata> holding the setup right after the root element's start tag; the bytes
// unchanged when they hold no <svg> element.
std::string SvgWithSetup(std::string_view svg, std::string_view setupText);

// An XMP packet for a PDF: its title, the creating program and the setup, and no dates.
std::string SetupXmp(std::string_view title, std::string_view setupText);

// The setup's text inside a PNG, SVG or PDF; nullopt for other bytes or when none is there.
std::optional<std::string> EmbeddedSetupText(std::string_view bytes);

// Whether the bytes begin as a PNG, an SVG (XML) or a PDF would: the files that may carry one.
bool MayCarrySetup(std::string_view bytes);

// A setup file's bytes, or a PNG, SVG or PDF that carries one, read by the same strict ReadSetup.
SetupReading ReadSetupOrCarried(std::string_view bytes);
