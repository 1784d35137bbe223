#pragma once

// The script interpreter's variable store: expressions kept under names between script
// commands. An interpreter may run without one.

#include <string>

#include "engine/expr/sym_scalar.h"

namespace qb {

class ScriptVariableStore {
  public:
    virtual ~ScriptVariableStore() = default;
    // The expression stored under name; false (out unchanged) when there is none.
    virtual bool Lookup(const std::wstring& name, SymScalar& out) const = 0;
    // Stores (or replaces) the expression under name.
    virtual void Store(const std::wstring& name, const SymScalar& value) = 0;
};

}  // namespace qb
