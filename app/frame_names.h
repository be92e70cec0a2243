#pragma once
// The file names of the frames a parameter sweep writes: the frame's number before the extension.
#include <string>

// "frame.png", frame 7 of 30 -> "frame-007.png"; at least three digits, more where the count has
// more; a name without an extension takes the number at its end ("out" -> "out-007").
std::string FrameFileName(const std::string& name, int frame, int frames);
