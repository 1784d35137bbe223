#pragma once

// Analysis functionals: traversals that look at an expression and report something
// (a flag, a count, a list of variables or atoms) without changing its value. Each is
// applied with Apply to a handle (usually a copy of the caller's) and read afterwards.
// The SymScalar conveniences (VarList, Contains, NodeCount, ...) wrap them.
//
// Besides the pure queries, this file holds the traversals that only touch the
// bookkeeping of nodes or make equal variables share one node:
//   ClearDependenciesFunctional     resets the dependency memo before differentiation
//   UseVariableInstanceFunctional   every occurrence of a variable becomes one node
//   VariableConsolidationFunctional every variable of the same text becomes one node
//
// Containment tests stop at the first match, searching pre-order (a match at a node
// is found before its operands are looked at). Lists filled through an ordered list
// end up in that list's order, not in the order of meeting.

#include <cstdint>
#include <map>
#include <vector>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/algebra/functional.h"

namespace qb {

class OrderedSymScalarList;
class SymScalarList;

// --- Containment --------------------------------------------------------------------------

// A node of the given type tag occurs (intermediate-variable definitions not entered).
class ContainsTypeFunctional final : public OrSymScalarFunctional {
  public:
    explicit ContainsTypeFunctional(NodeTag tag) : tag_(tag) {}
    bool Matches(SymScalar& s) override { return s.IsTag(tag_); }

  private:
    NodeTag tag_;
};

// As ContainsTypeFunctional, searching only the polynomial skeleton: sums, products
// and positive integer powers are entered, every other node is an atom.
class PolyContainsTypeFunctional final : public PolyOrSymScalarFunctional {
  public:
    explicit PolyContainsTypeFunctional(NodeTag tag) : tag_(tag) {}
    bool Matches(SymScalar& s) override { return s.IsTag(tag_); }

  private:
    NodeTag tag_;
};

// A node canonically equal to the pattern occurs (definitions not entered).
class ContainsFunctional final : public OrSymScalarFunctional {
  public:
    explicit ContainsFunctional(SymScalar pattern) : pattern_(std::move(pattern)) {}
    bool Matches(SymScalar& s) override;

  private:
    SymScalar pattern_;
};

// As ContainsFunctional, in the polynomial skeleton only.
class PolyContainsFunctional final : public PolyOrSymScalarFunctional {
  public:
    explicit PolyContainsFunctional(SymScalar pattern) : pattern_(std::move(pattern)) {}
    bool Matches(SymScalar& s) override;

  private:
    SymScalar pattern_;
};

// As ContainsFunctional, also inside the definitions of intermediate variables; each
// shared node is examined once.
class RecursiveContainsFunctional final : public RecursiveOrSymScalarFunctional {
  public:
    explicit RecursiveContainsFunctional(SymScalar pattern) : pattern_(std::move(pattern)) {}
    bool Matches(SymScalar& s) override;

  private:
    SymScalar pattern_;
};

// --- Counting -----------------------------------------------------------------------------

// The number of nodes met by the recurse-first order, definitions of intermediate
// variables not entered (a variable also passes the traversal to the expression it
// carries, so a variable counts its node plus that expression's nodes). Shared nodes
// count once per path, but are entered once: a node with operands met again adds the
// count it added the first time. Two kinds count by their content instead:
//   an expression with assumptions counts as its expression;
//   an either-or node counts as the smaller of its two branches.
// The count saturates at INT32_MAX.
class NodeCountFunctional : public RecurseFirstSymScalarFunctional {
  public:
    void Apply(SymScalar& s) override;
    void Visit(SymScalar& s) override { Add(NodeWeight(s)); }

    int32_t Count() const noexcept { return count_; }

  protected:
    // What one visited node adds.
    virtual int32_t NodeWeight(const SymScalar&) const { return 1; }
    // The count of a sub-expression by a fresh functional of the same class.
    virtual int32_t Measure(const SymScalar& s) const;

    void Add(int64_t n) noexcept;

  private:
    // The count at s, as Apply makes it.
    void CountFrom(SymScalar& s);

    int32_t count_ = 0;
    // The counts of the shared nodes entered so far, by node; the handles keep each
    // node (and so its address) for the functional's life. A chain of n levels that
    // each use the level below twice is 2^n paths of a few nodes each.
    std::unordered_map<const RValue*, std::pair<SymScalar, int32_t>> sharedCounts_;
};

// The complexity score that decides between simplification candidates: the node
// count, except that a product whose last factor is exactly -1 adds nothing (a
// negation costs one node, not two).
class ComputeComplexityFunctional final : public NodeCountFunctional {
  protected:
    int32_t NodeWeight(const SymScalar& s) const override;
    int32_t Measure(const SymScalar& s) const override;
};

// Sine and cosine nodes: the root only (CountTrigsFunctional), or every node met by
// the recurse-first order (RecursiveCountTrigsFunctional). Exponential nodes: the root
// only (CountExpsFunctional).
class CountTrigsFunctional final : public SymScalarFunctional {
  public:
    void Visit(SymScalar& s) override;
    int32_t Count() const noexcept { return count_; }

  private:
    int32_t count_ = 0;
};

class RecursiveCountTrigsFunctional final : public RecurseFirstSymScalarFunctional {
  public:
    void Visit(SymScalar& s) override;
    int32_t Count() const noexcept { return count_; }

  private:
    int32_t count_ = 0;
};

class CountExpsFunctional final : public SymScalarFunctional {
  public:
    void Visit(SymScalar& s) override;
    int32_t Count() const noexcept { return count_; }

  private:
    int32_t count_ = 0;
};

// The printed-size estimate used to choose a display form: visits each node before
// its operands and adds by kind (1 for numbers and variables and a few light kinds,
// 5 for reals, quotients, evaluate-at and assumptions, 3 for function nodes, 0 for
// the structural kinds); an intermediate variable met for the first time adds 5 more.
class SizeNumberFunctional final : public SymScalarFunctional {
  public:
    void Apply(SymScalar& s) override;
    void Visit(SymScalar& s) override;

    int32_t Size() const noexcept { return size_; }
    // The weight of one node of the tag (without the intermediate-variable extra).
    static int32_t TagWeight(NodeTag tag) noexcept;

  private:
    int32_t size_ = 0;
    std::unordered_set<const RValue*> metVariables_;
};

// --- Lists --------------------------------------------------------------------------------

// Ordered insertion of every variable node (plain or intermediate).
class VarListFunctional final : public RecurseFirstSymScalarFunctional {
  public:
    explicit VarListFunctional(OrderedSymScalarList& list) : list_(list) {}
    void Visit(SymScalar& s) override;

  private:
    OrderedSymScalarList& list_;
};

// Ordered insertion of every variable node not canonically equal to the excluded one.
class VarListExceptFunctional final : public RecurseFirstSymScalarFunctional {
  public:
    VarListExceptFunctional(OrderedSymScalarList& list, SymScalar excluded)
        : list_(list), excluded_(std::move(excluded)) {}
    void Visit(SymScalar& s) override;

  private:
    OrderedSymScalarList& list_;
    SymScalar excluded_;
};

// Appends, when no canonically equal element is present, every plain variable, and
// with anyVariableKind every intermediate variable too, including those inside the
// definitions of intermediate variables (each shared node once).
class DeepVarListFunctional final : public ConservativeRecurseFirstSymScalarFunctional {
  public:
    DeepVarListFunctional(SymScalarList& list, bool anyVariableKind)
        : list_(list), anyVariableKind_(anyVariableKind) {}
    bool DescendIntoDefinitions() const override { return true; }
    bool DescendIntoValues() const override { return false; }
    void Visit(SymScalar& s) override;

  private:
    SymScalarList& list_;
    bool anyVariableKind_;
};

// Ordered insertion of the atoms of the polynomial skeleton: every node reached that
// is neither of polynomial form nor a number (variables, function nodes, non-integer
// powers, quotients).
class PolyVarListFunctional final : public PolyRecurseFirstSymScalarFunctional {
  public:
    explicit PolyVarListFunctional(OrderedSymScalarList& list) : list_(list) {}
    void Visit(SymScalar& s) override;

  private:
    OrderedSymScalarList& list_;
};

// As PolyVarListFunctional, only the atoms that contain the pattern (searched without
// entering intermediate variables).
class PolyVarListContainingFunctional final : public PolyRecurseFirstSymScalarFunctional {
  public:
    PolyVarListContainingFunctional(OrderedSymScalarList& list, SymScalar pattern)
        : list_(list), pattern_(std::move(pattern)) {}
    void Visit(SymScalar& s) override;

  private:
    OrderedSymScalarList& list_;
    SymScalar pattern_;
};

// Appends every intermediate variable once (unless a canonically equal one is
// listed), nested ones before the variables whose definitions hold them; each
// definition is traversed once.
class IntermediateVarListNoDupsFunctional final
    : public OnceIntoEachIVRecurseFirstSymScalarFunctional {
  public:
    explicit IntermediateVarListNoDupsFunctional(SymScalarList& list) : list_(list) {}
    bool DescendIntoDefinitions() const override { return true; }
    bool DescendIntoValues() const override { return true; }
    void Visit(SymScalar& s) override;

  private:
    SymScalarList& list_;
};

// --- Bookkeeping and consolidation ----------------------------------------------------------

// Sets the dependency state of every node reached, through the definitions and
// symbols of intermediate variables, to "not known", each shared node once. Run
// before MarkDependence so that no memo of an earlier variable survives.
class ClearDependenciesFunctional final : public ConservativeRecurseFirstSymScalarFunctional {
  public:
    bool DescendIntoDefinitions() const override { return true; }
    bool DescendIntoValues() const override { return true; }
    void Visit(SymScalar& s) override { s->SetDependencyState(RValue::kDependencyUnknown); }
};

// Every plain variable canonically equal to the held one is replaced by the held
// handle, so that all occurrences share its node (intermediate-variable definitions
// included, each entered once).
class UseVariableInstanceFunctional final : public OnceIntoEachIVRecurseFirstSymScalarFunctional {
  public:
    explicit UseVariableInstanceFunctional(SymScalar variable) : variable_(std::move(variable)) {}
    bool DescendIntoDefinitions() const override { return true; }
    bool DescendIntoValues() const override { return false; }
    void Visit(SymScalar& s) override;

  private:
    SymScalar variable_;
};

// Variables by their text (the linear text with 15 significant digits).
class SymScalarLookupMap {
  public:
    virtual ~SymScalarLookupMap() = default;

    // Stores s under its text unless that text is present; whether it stored it.
    bool Insert(const SymScalar& s);
    // The stored scalar and true, or integer 0 and false.
    bool Find(const std::wstring& text, SymScalar& out) const;
    // Whether a scalar is stored under the text (Find without the answer's integer 0).
    bool Contains(const std::wstring& text) const { return entries_.count(text) != 0; }
    int32_t Size() const noexcept { return static_cast<int32_t>(entries_.size()); }
    // Forgets the scalar stored under the text; whether there was one.
    bool Erase(const std::wstring& text) { return entries_.erase(text) != 0; }
    // The texts stored, in order.
    std::vector<std::wstring> Texts() const;

  private:
    std::map<std::wstring, SymScalar> entries_;
};

// At each variable node: a variable of the same text in the map replaces it (taking
// over its sign code when the map's instance has none); otherwise the variable is
// stored as the instance for later ones.
class VariableConsolidationFunctional final : public RecurseFirstSymScalarFunctional {
  public:
    // With insertUnknown false, a variable the map does not hold is left as it is and the
    // map is not changed: for values that may only refer to variables that already exist.
    explicit VariableConsolidationFunctional(SymScalarLookupMap& map, bool insertUnknown = true)
        : map_(map), insertUnknown_(insertUnknown) {}
    bool DescendIntoDefinitions() const override { return true; }
    bool DescendIntoValues() const override { return false; }
    void Visit(SymScalar& s) override;

  private:
    SymScalarLookupMap& map_;
    bool insertUnknown_;
};

// Makes every variable of expression with the text of variable share variable's node,
// and every other variable share the node of its first occurrence. In place; returns
// the expression.
SymScalar ConsolidateVariablesWithInstance(SymScalar& expression, const SymScalar& variable);

}  // namespace qb
