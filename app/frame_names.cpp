#include "app/frame_names.h"

#include <algorithm>

std::string FrameFileName(const std::string& name, int frame, int frames) {
    constexpr size_t kLeastDigits = 3;
    const size_t digits = std::max(kLeastDigits, std::to_string(frames).size());
    std::string number = std::to_string(frame);
    number.insert(0, digits - std::min(digits, number.size()), '0');
    // The extension is after the last dot of the last part of the path, unless that part starts
    // with it (".png" is a name, not an extension).
    const size_t slash = name.rfind('/');
    const size_t base = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = name.rfind('.');
    const bool extension = dot != std::string::npos && dot > base;
    const size_t at = extension ? dot : name.size();
    return name.substr(0, at) + "-" + number + name.substr(at);
}
