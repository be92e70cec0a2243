#include "rules/view_notes.h"

std::vector<std::string> RefusalLines(const CompileFault& fault) {
    std::vector<std::string> lines{"Error in expression", fault.detail};
    lines.insert(lines.end(), fault.hints.begin(), fault.hints.end());
    return lines;
}

std::string NotXOrYNote(const std::vector<std::string>& names) {
    if (names.empty()) return {};
    if (names.size() == 1) return names.front() + " is not x or y: it counts as 0";
    std::string list = names.front();
    for (size_t k = 1; k + 1 < names.size(); ++k) list += ", " + names[k];
    return list + " and " + names.back() + " are not x or y: they count as 0";
}
