/*
 * Keeps shared variable records in a vector ordered by upper-case key, one entry per key. Lookups
 * by name compare the stored keys and lookups by position index the vector; AddVariable keeps keys
 * unique. Records are shared with callers, so a change to a Value is seen by every holder.
 */
#include "engine/variable_list.h"

#include "engine/ascii_case.h"

#include <algorithm>
#include <limits>

namespace {

// Character codes compared as unsigned bytes; a prefix sorts first.
bool KeyGreater(const std::string& a, const std::string& b) {
    // b is passed first, so "b sorts before a" answers "a is greater"; equal keys give false.
    return std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

}  // namespace

// Scans all entries: after a caller renames a record the keys may be out of order, and a binary
// search could miss one.
std::shared_ptr<CVariable> CVariableList::FindKey(const std::string& key) const {
    const std::string upper = AsciiUpperCase(key);
    for (const Entry& entry : entries_) {
        if (entry.key == upper) return entry.variable;
    }
    return nullptr;
}

std::shared_ptr<CVariable> CVariableList::ByPosition(const DynValue& number) const {
    int32_t position = 0;
    // A fraction rounds to the nearest position, a half to the even one.
    if (number.ToInt32(position) != DynStatus::Ok) return nullptr;
    if (position < 1 || position > Count()) return nullptr;
    return entries_[position - 1].variable;
}

std::shared_ptr<CVariable> CVariableList::Variable(const DynValue& varName, bool createIfNeeded) {
    const DynValue* name = varName.Resolve();
    if (name == nullptr) return nullptr;
    // The text "12" is looked up as the key "12", while the number 12 selects the twelfth entry.
    if (name->IsNumeric()) {
        if (name->Kind() == DynKind::String) return FindKey(name->AsString());
        return ByPosition(*name);
    }
    std::string text;
    if (name->ToText(text) != DynStatus::Ok) return nullptr;
    if (auto found = FindKey(text)) return found;
    if (!createIfNeeded) return nullptr;
    auto created = std::make_shared<CVariable>();
    created->Name = text;
    AddVariable(created);
    return created;
}

int32_t CVariableList::AddVariable(std::shared_ptr<CVariable> newVar) {
    if (!newVar) return 0;
    std::string key = AsciiUpperCase(newVar->Name);
    // Erasing comes before the walk, so the returned position does not count the replaced entry.
    std::erase_if(entries_, [&](const Entry& e) { return e.key == key; });
    // The walk compares current names, which a caller may have changed since they were added.
    size_t at = 0;
    // With A and C present, B stops at C: at is 1 and the result 2.
    while (at < entries_.size() && !KeyGreater(AsciiUpperCase(entries_[at].variable->Name), key))
        ++at;
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at),
                    Entry{std::move(key), std::move(newVar)});
    return static_cast<int32_t>(at + 1);
}

CVariableList CVariableList::CopyWithNewRecords() const {
    CVariableList copy;
    copy.entries_.reserve(entries_.size());
    for (const Entry& entry : entries_) {
        copy.entries_.push_back(Entry{entry.key, std::make_shared<CVariable>(*entry.variable)});
    }
    // Needs its own pass, because a value may refer to a later entry whose new record did not
    // exist during the first.
    for (Entry& entry : copy.entries_) {
        entry.variable->Value = WithCounterpart(entry.variable->Value, copy);
    }
    return copy;
}

std::shared_ptr<CVariable> CVariableList::Counterpart(const std::shared_ptr<CVariable>& record,
                                                      const CVariableList& copy) const {
    for (size_t k = 0; k < entries_.size(); ++k) {
        // Relies on equal indexes in both lists, so neither may gain or lose entries after the
        // copy.
        if (entries_[k].variable == record) return copy.entries_[k].variable;
    }
    return record;
}

DynValue CVariableList::WithCounterpart(const DynValue& value, const CVariableList& copy) const {
    if (!value.IsReference()) return value;
    return DynValue(Counterpart(value.AsReference(), copy));
}
