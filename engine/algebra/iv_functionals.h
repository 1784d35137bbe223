#pragma once

// Intermediate-variable functionals: traversals that evaluate intermediate variables
// (simplify their definitions), substitute them by their definitions, or find
// variables with equal definitions. All of them enter definitions and symbols, each
// intermediate variable's definition once per traversal.
//
// Two kinds of change, with different reach:
//   a definition rewritten through the node (EvaluateIVFunctional, the sharing of
//     FindIdenticalIVsFunctional) is permanent for that node and seen by every
//     expression that holds the variable;
//   a substitution replaces the occurrence of the variable in the traversed tree.
// The recomputation of cached values through intermediate variables is
// HBRealReevaluateFunctional (hbreal_reevaluate_functional.h).

#include <cstdint>

#include "engine/algebra/functional.h"
#include "engine/expr/sym_scalar_list.h"

namespace qb {

class RVIntermediateVariable;

// Each intermediate variable met for the first time (no canonically equal one
// handled before) gets its definition simplified in the node itself, nested variables
// first. The handled variables are kept in canonical order.
class EvaluateIVFunctional final : public ConservativeRecurseFirstSymScalarFunctional {
  public:
    bool DescendIntoDefinitions() const override { return true; }
    bool DescendIntoValues() const override { return true; }
    void Visit(SymScalar& s) override;

    const OrderedSymScalarSet& Handled() const noexcept { return handled_; }

  private:
    OrderedSymScalarSet handled_;
};

// Replaces each occurrence of an intermediate variable for which ShouldSubstitute
// holds by its definition, counting the replacements. By default a variable is
// substituted when its mark is below 100 (RVIntermediateVariable::kKeepMark).
//
// Nodes are entered once per traversal, but every occurrence of a substituted
// variable is replaced: a variable node met again is substituted at that place too.
class SubstituteIVFunctional : public ConservativeRecurseFirstSymScalarFunctional {
  public:
    bool DescendIntoDefinitions() const override { return true; }
    bool DescendIntoValues() const override { return true; }
    void Visit(SymScalar& s) override;
    void OnRevisit(SymScalar& s) override { Visit(s); }

    virtual bool ShouldSubstitute(const RVIntermediateVariable& variable) const;

    int32_t SubstitutionCount() const noexcept { return count_; }

  private:
    int32_t count_ = 0;
};

// Substitutes the variables canonically equal to an element of the list (which must
// outlive the functional).
class SubstituteIVListFunctional final : public SubstituteIVFunctional {
  public:
    explicit SubstituteIVListFunctional(const SymScalarList& variables) : variables_(variables) {}
    bool ShouldSubstitute(const RVIntermediateVariable& variable) const override;

  private:
    const SymScalarList& variables_;
};

// Substitutes the variables whose definition has at most limit nodes (NodeCount).
class SubstituteSimpleIVFunctional final : public SubstituteIVFunctional {
  public:
    explicit SubstituteSimpleIVFunctional(int32_t limit) : limit_(limit) {}
    bool ShouldSubstitute(const RVIntermediateVariable& variable) const override;

  private:
    int32_t limit_;
};

// Substitutes the variables whose definition contains the pattern (searched without
// entering other intermediate variables).
class SubstituteIVContainingFunctional final : public SubstituteIVFunctional {
  public:
    explicit SubstituteIVContainingFunctional(SymScalar pattern) : pattern_(std::move(pattern)) {}
    bool ShouldSubstitute(const RVIntermediateVariable& variable) const override;

  private:
    SymScalar pattern_;
};

// Substitutes the variables of mark below 100 that occur in the tree itself, not
// those inside their definitions (definitions are not entered).
class NonRecursiveSubstituteIVFunctional final : public SubstituteIVFunctional {
  public:
    bool DescendIntoDefinitions() const override { return false; }
};

// Finds intermediate variables whose definitions are canonically equal: a variable
// met after one with an equal definition takes over that variable's definition node
// (sharing it) and is inserted into the output list (an ordered set, which must
// outlive the functional).
class FindIdenticalIVsFunctional final : public RecurseFirstSymScalarFunctional {
  public:
    explicit FindIdenticalIVsFunctional(OrderedSymScalarList& output) : output_(output) {}
    bool DescendIntoDefinitions() const override { return true; }
    bool DescendIntoValues() const override { return true; }
    void Visit(SymScalar& s) override;

  private:
    OrderedSymScalarSet seen_;
    OrderedSymScalarList& output_;
};

}  // namespace qb
