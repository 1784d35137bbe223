#pragma once

// Intermediate-variable functionals that run a simplification strategy on definitions:
// simplify each definition once, substitute variables by their simplified definitions
// (all, those a subclass selects, or one given variable), substitute the variables used
// inside a definition into it, and count how often each variable is used. They enter
// definitions and symbols.
//
// A definition rewritten through the node is permanent for that shared node: every
// expression that holds the variable sees it. A substitution replaces the occurrence in
// the traversed tree, which the caller holds alone (SymScalar::CopyStructure). Each
// definition is rewritten at most once per functional: the handled variables are kept
// in canonical order.

#include <cstdint>

#include "engine/algebra/functional.h"
#include "engine/expr/sym_scalar_list.h"

namespace qb {

class ExpressionMorpher;
class RVIntermediateVariable;

// Nested variables first (bottom-up), each variable's definition becomes the morpher's
// Morph of it, once.
class SimplifyIVFunctional final : public RecurseFirstSymScalarFunctional {
  public:
    explicit SimplifyIVFunctional(const ExpressionMorpher& morpher) : morpher_(morpher) {}
    bool DescendIntoDefinitions() const override { return true; }
    bool DescendIntoValues() const override { return true; }
    void Visit(SymScalar& s) override;

  private:
    OrderedSymScalarSet handled_;
    const ExpressionMorpher& morpher_;
};

// Bottom-up, each variable for which ShouldSubstitute holds (mark below 100) has its
// definition simplified once and is replaced by it at every occurrence.
class SimplifyAndSubstituteIVFunctional : public RecurseFirstSymScalarFunctional {
  public:
    explicit SimplifyAndSubstituteIVFunctional(const ExpressionMorpher& morpher)
        : morpher_(morpher) {}
    bool DescendIntoDefinitions() const override { return true; }
    bool DescendIntoValues() const override { return true; }
    void Visit(SymScalar& s) override;
    virtual bool ShouldSubstitute(const RVIntermediateVariable& variable) const;

  private:
    OrderedSymScalarSet handled_;
    const ExpressionMorpher& morpher_;
};

// Top-down: a variable for which ShouldSubstitute holds (never, here) has its definition
// simplified once and is replaced by it, and the traversal goes on inside the
// substituted definition; any other variable met for the first time is handed to
// OnNotSubstituted (nothing, here).
class SelectivelySimplifyAndSubstituteIVFunctional : public RecurseLastSymScalarFunctional {
  public:
    explicit SelectivelySimplifyAndSubstituteIVFunctional(const ExpressionMorpher& morpher)
        : morpher_(morpher) {}
    bool DescendIntoDefinitions() const override { return true; }
    bool DescendIntoValues() const override { return true; }
    void Visit(SymScalar& s) override;
    virtual bool ShouldSubstitute(const SymScalar& variable) const;
    virtual void OnNotSubstituted(SymScalar& variable);

  private:
    OrderedSymScalarSet handled_;
    const ExpressionMorpher& morpher_;
};

// Substitutes the one variable canonically equal to the given one.
class SimplifyAndSubstituteSpecificIVFunctional final
    : public SelectivelySimplifyAndSubstituteIVFunctional {
  public:
    SimplifyAndSubstituteSpecificIVFunctional(const ExpressionMorpher& morpher, SymScalar variable)
        : SelectivelySimplifyAndSubstituteIVFunctional(morpher), variable_(std::move(variable)) {}
    bool ShouldSubstitute(const SymScalar& variable) const override;

  private:
    SymScalar variable_;
};

// Top-down: the definition of each variable, once, for which ShouldSubstituteInto
// holds (never, here) gets the variables of mark below 100 that occur in it replaced by
// their definitions and is then rewritten by the morpher; stored back in the node.
class SelectivelySimplifyAndSubstituteIntoIVFunctional : public RecurseLastSymScalarFunctional {
  public:
    explicit SelectivelySimplifyAndSubstituteIntoIVFunctional(const ExpressionMorpher& morpher)
        : morpher_(morpher) {}
    bool DescendIntoDefinitions() const override { return true; }
    bool DescendIntoValues() const override { return true; }
    void Visit(SymScalar& s) override;
    virtual bool ShouldSubstituteInto(const SymScalar& definition) const;
    // A private copy of the definition with the variables it holds substituted (not
    // inside their own definitions) and then morphed, when ShouldSubstituteInto holds;
    // otherwise the copy unchanged.
    SymScalar SubstituteInto(const SymScalar& definition) const;

  private:
    OrderedSymScalarSet handled_;
    const ExpressionMorpher& morpher_;
};

// Substitutes into definitions that hold an intermediate variable and have fewer nodes
// than the limit.
class SubstituteIntoTooSimpleIVFunctional final
    : public SelectivelySimplifyAndSubstituteIntoIVFunctional {
  public:
    SubstituteIntoTooSimpleIVFunctional(const ExpressionMorpher& morpher, int32_t limit)
        : SelectivelySimplifyAndSubstituteIntoIVFunctional(morpher), limit_(limit) {}
    bool ShouldSubstituteInto(const SymScalar& definition) const override;

  private:
    int32_t limit_;
};

// Counts every meeting of every intermediate variable (the same node, not an equal
// one), inside other variables' definitions too; the records (scalar-plus-count nodes)
// keep the order of first meeting.
class IVUseCountFunctional final : public ConservativeRecurseFirstSymScalarFunctional {
  public:
    bool DescendIntoDefinitions() const override { return true; }
    bool DescendIntoValues() const override { return true; }
    void Visit(SymScalar& s) override;
    void OnRevisit(SymScalar& s) override { Visit(s); }

    const SymScalarList& Records() const noexcept { return records_; }

    // The variable to substitute next: the first of least definition size times use
    // count (the lightest) and the first of least definition size (the smallest).
    struct Candidates {
        SymScalar lightest{nullptr};
        int32_t lightestSize = 0;
        int32_t lightestWeight = 0;
        SymScalar smallest{nullptr};
        int32_t smallestSize = 0;
        int32_t smallestWeight = 0;
    };
    // False when no variable was met.
    bool SelectCandidates(Candidates& out) const;

  private:
    SymScalarList records_;
};

}  // namespace qb
