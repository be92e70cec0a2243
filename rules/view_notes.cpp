/*
 * Builds the short texts shown beside the picture.
 */
#include "rules/view_notes.h"

std::vector<std::string> RefusalNotice(const CompileFault& fault) {
    return {"Error in expression", fault.detail};
}

std::string NotXOrYNote(const std::vector<std::string>& names) {
    if (names.empty()) return {};
    if (names.size() == 1) return names.front() + " is not x or y: it counts as 0";
    std::string list = names.front();
    // Stops before the last name, which "and" joins: a, b, ex becomes "a, b and ex".
    for (size_t k = 1; k + 1 < names.size(); ++k) list += ", " + names[k];
    return list + " and " + names.back() + " are not x or y: they count as 0";
}
