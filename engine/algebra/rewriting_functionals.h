#pragma once

// Rewriting functionals: the single algebraic moves (expand, convert angle units,
// substitute an identity, hide and restore atoms) that the SymScalar conveniences and
// the simplification strategies are built from. Each Visit replaces the handle it is
// given when the node matches; the traversal base decides which nodes are reached.
// None of them enters the definitions of intermediate variables.
//
// They rewrite in place: the operand handles inside the nodes reached are replaced.
// Apply them to a tree the caller holds alone (SymScalar::CopyStructure), or every
// expression sharing those nodes changes too. The trigonometric angle expansion is
// TrigExpandFunctional (trig_expander.h).
//
// Node operations called from a Visit may throw AlgebraException (an expansion above
// its size limit); the functionals let it through, leaving the tree partly rewritten
// (every node still a valid expression).

#include <cstdint>

#include "engine/algebra/functional.h"

namespace qb {

// Bottom-up over the polynomial skeleton: each handle becomes its node's Expand.
class ExpandFunctional final : public PolyRecurseFirstSymScalarFunctional {
  public:
    void Visit(SymScalar& s) override { s = s->Expand(); }
};

// Bottom-up over the polynomial skeleton: each handle becomes its node's ExpandNumDen
// (numerator and denominator expanded separately).
class ExpandNumDenFunctional final : public PolyRecurseFirstSymScalarFunctional {
  public:
    void Visit(SymScalar& s) override { s = s->ExpandNumDen(); }
};

// Every node becomes its radian form: degree-mode trigonometry is rewritten in radians
// of pi x / 180, inverse functions are scaled; the value stays.
class DegreeTrigsToRadianTrigsFunctional final : public RecurseFirstSymScalarFunctional {
  public:
    void Visit(SymScalar& s) override { s = s->ToRadianForm(); }
};

// Every node becomes its degree form (the reverse conversion).
class RadianTrigsToDegreeTrigsFunctional final : public RecurseFirstSymScalarFunctional {
  public:
    void Visit(SymScalar& s) override { s = s->ToDegreeForm(); }
};

// Sines and cosines (circular or hyperbolic) of an argument u that contains the angle
// become rational functions of the tangent of the half angle, then simplified:
//   sin u = 2t / (1 + t^2),  cos u = (1 - t^2) / (1 + t^2),       t = tan(u/2)
//   sinh u = 2t / (1 - t^2), cosh u = (1 + t^2) / (1 - t^2),      t = tanh(u/2)
// The tangent is taken in the unit of the sine or cosine node (degrees for a
// degree-mode node). Tangents and every other kind stay.
class SpecificAngleTanHalfAngleSubstitutionFunctional final
    : public RecurseFirstSymScalarFunctional {
  public:
    explicit SpecificAngleTanHalfAngleSubstitutionFunctional(SymScalar angle)
        : angle_(std::move(angle)) {}
    void Visit(SymScalar& s) override;

  private:
    SymScalar angle_;
};

// Hides the non-polynomial atoms of one kind from the sum and product algebra: visits
// a node, then enters its operands when it is of polynomial form (never an inert
// node); a power that is not of polynomial form, a real number, an absolute value and
// an indeterminate are each wrapped in a new inert node carrying the marker.
class MakeInertFunctional final : public SymScalarFunctional {
  public:
    explicit MakeInertFunctional(int32_t marker) : marker_(marker) {}
    void Apply(SymScalar& s) override;
    void Visit(SymScalar& s) override;

  private:
    int32_t marker_;
};

// Restores what MakeInertFunctional hid: an inert node of the same marker becomes its
// operand; nodes of polynomial form pass the functional to their operands; other
// nodes (inert nodes of other markers included) stay.
class RemoveInertFunctional final : public SymScalarFunctional {
  public:
    explicit RemoveInertFunctional(int32_t marker) : marker_(marker) {}
    void Apply(SymScalar& s) override;
    void Visit(SymScalar& s) override;

  private:
    int32_t marker_;
};

// Root only: the handle becomes the factor times it, distributed over a sum (the
// factor node's MultiplyOut).
class DistributeFunctional final : public SymScalarFunctional {
  public:
    explicit DistributeFunctional(SymScalar factor) : factor_(std::move(factor)) {}
    void Visit(SymScalar& s) override;

  private:
    SymScalar factor_;
};

// Root only: the handle becomes the node simplification of its power to the exponent.
class PowerFunctional final : public SymScalarFunctional {
  public:
    explicit PowerFunctional(SymScalar exponent) : exponent_(std::move(exponent)) {}
    void Visit(SymScalar& s) override;

  private:
    SymScalar exponent_;
};

// Either-or nodes become the branch with fewer nodes (the second on a tie).
class RemoveEitherOrFunctional final : public RecurseFirstSymScalarFunctional {
  public:
    void Visit(SymScalar& s) override;
};

// If-zero nodes become their third operand (the value when the test is not zero).
class RemoveIfZeroFunctional final : public RecurseFirstSymScalarFunctional {
  public:
    void Visit(SymScalar& s) override;
};

// Every plain variable not canonically equal to the kept one becomes a real number of
// its current value (definitions of intermediate variables included): the expression
// as a function of the kept variable alone.
class HBReplaceVariablesExceptFunctional final : public RecurseFirstSymScalarFunctional {
  public:
    explicit HBReplaceVariablesExceptFunctional(SymScalar kept) : kept_(std::move(kept)) {}
    bool DescendIntoDefinitions() const override { return true; }
    bool DescendIntoValues() const override { return false; }
    void Visit(SymScalar& s) override;

  private:
    SymScalar kept_;
};

// Resets the byte-image sequence number of every node reached (definitions and symbols
// of intermediate variables included), each shared node once. Touches bookkeeping
// only, never the expression.
class ZeroIndexesFunctional final : public ConservativeRecurseFirstSymScalarFunctional {
  public:
    bool DescendIntoDefinitions() const override { return true; }
    bool DescendIntoValues() const override { return true; }
    void Visit(SymScalar& s) override { s->SetSequenceNumber(0); }
};

}  // namespace qb
