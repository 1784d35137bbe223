#pragma once

// The function name table: every use of one user-function name shares one function.
//
// Expressions typed by the user, read from a document or built by a dialog each make
// their own function objects. Before such an expression enters the engine, its
// function applications are pointed at the table's function of the same name
// (FunctionConsolidationFunctional), and a generic function that reaches the table
// undefined receives a default definition fitted to its drawing range, so that it
// can be evaluated and drawn at once. The engine owns one table; its name spaces ask
// the table whether a name is taken.
//
// FunctionNameListFunctional lists the names of the generic functions an expression
// applies; ConsolidateVariablesAndFunctions makes the variables and functions of an
// expression the instances of an engine's two lookup maps.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/algebra/functional.h"
#include "engine/expr/sym_function.h"

namespace qb {

class SymScalarLookupMap;

// Functions by their name text (plain code-unit order).
class SymFunctionLookupMap {
  public:
    SymFunctionLookupMap() = default;
    SymFunctionLookupMap(const SymFunctionLookupMap&) = delete;
    SymFunctionLookupMap& operator=(const SymFunctionLookupMap&) = delete;
    virtual ~SymFunctionLookupMap() = default;

    // The stored function and true; an empty handle and false for an unknown name.
    bool Lookup(const std::wstring& name, SymFunction& function) const;
    // Gives the function its default definition when it needs one, then stores it
    // under its name text. False when the name was taken (the old entry stays; the
    // default definition has been given all the same).
    bool Register(const SymFunction& function);
    // An undefined generic function is defined by the sine (shape 2) or bump shape of
    // its default-shape record, varied by the number of functions in the table.
    // Other functions and defined generic functions are left alone.
    void GiveDefaultDefinition(const SymFunction& function) const;

    int32_t Size() const noexcept { return static_cast<int32_t>(entries_.size()); }
    void Clear() noexcept { entries_.clear(); }
    const std::map<std::wstring, SymFunction>& Entries() const noexcept { return entries_; }

  private:
    std::map<std::wstring, SymFunction> entries_;
};

// At each function application, the applied function becomes its Consolidate with the
// table (the node itself is changed: every expression sharing it follows).
class FunctionConsolidationFunctional final : public RecurseFirstSymScalarFunctional {
  public:
    explicit FunctionConsolidationFunctional(SymFunctionLookupMap& table) : table_(table) {}
    bool DescendIntoDefinitions() const override { return true; }
    bool DescendIntoValues() const override { return false; }
    void Visit(SymScalar& s) override;

  private:
    SymFunctionLookupMap& table_;
};

// The name texts of the generic functions applied in an expression, each once, in the
// order of meeting (post-order).
class FunctionNameListFunctional final : public RecurseFirstSymScalarFunctional {
  public:
    explicit FunctionNameListFunctional(std::vector<std::wstring>& names) : names_(names) {}
    bool DescendIntoDefinitions() const override { return false; }
    bool DescendIntoValues() const override { return true; }
    void Visit(SymScalar& s) override;

  private:
    std::vector<std::wstring>& names_;
};

// Variable consolidation with the variable map, then function consolidation with the
// function table, in place: the variables and functions of an expression entered by
// the user become the instances the maps hold (new ones are added to the maps).
void ConsolidateVariablesAndFunctions(SymScalarLookupMap& variables,
                                      SymFunctionLookupMap& functions, SymScalar& expression);

}  // namespace qb
