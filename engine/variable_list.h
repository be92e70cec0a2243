#pragma once
// The variables one expression object knows, kept in ascending order of their upper-case keys.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/dyn_value.h"
#include "engine/variable.h"

class CVariableList {
  public:
    // A number (or a numeric text) selects by position or key and never creates; any other text is
    // a name, matched without regard to letter case and created when asked for.
    std::shared_ptr<CVariable> Variable(const DynValue& varName, bool createIfNeeded);
    // Replaces a variable of the same key; returns the 1-based position it takes.
    int32_t AddVariable(std::shared_ptr<CVariable> newVar);
    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }

    // position counts from 1; requires 1 <= position <= Count().
    CVariable& At(int32_t position) const { return *entries_[position - 1].variable; }

    // The same keys in the same order, each with a new record holding a copy of the old one.
    // Values that refer to a record of this list refer to its new record in the copy.
    CVariableList CopyWithNewRecords() const;
    // The new record of the copy for a record of this list, or the record itself when it is not
    // in this list; copy must have been made by CopyWithNewRecords.
    std::shared_ptr<CVariable> Counterpart(const std::shared_ptr<CVariable>& record,
                                           const CVariableList& copy) const;
    // value with a reference to a record of this list turned into one to its counterpart.
    DynValue WithCounterpart(const DynValue& value, const CVariableList& copy) const;

  private:
    struct Entry {
        std::string key;
        std::shared_ptr<CVariable> variable;
    };
    std::shared_ptr<CVariable> FindKey(const std::string& key) const;
    std::shared_ptr<CVariable> ByPosition(const DynValue& number) const;

    std::vector<Entry> entries_;
};
