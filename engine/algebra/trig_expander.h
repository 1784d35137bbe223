#pragma once

// Trigonometric angle expansion: sin and cos of a sum or of an integer multiple are
// rewritten into products and powers of sin and cos of the parts,
//   sin(a + b) = sin a cos b + cos a sin b,   cos 3u = 4 cos^3 u - 3 cos u.
//
// The work is split between the argument and an expander. A sine or cosine node hands
// its argument an expander through the argument's Decompose; the argument knows its
// shape and calls back the matching operation:
//   a sum            Pair(all terms but the last, the last term)      angle sum
//   a product k * n  Multiple(k, |n|) for a small integer n           multiple angle
//                    (k negated first when n < 0)
//   anything else    Single(the argument)                             the plain node
// The expanders know the formulas. The parts of an angle sum are expanded again
// through their own Decompose, so sin(a + b + c) expands fully; the parts of a
// multiple angle are not (sin 2(a + b) = 2 sin(a + b) cos(a + b)).
//
// The expansion of an angle sum of n terms has 2^(n-1) products; a sum of more than
// kMaxAngleSumTerms terms throws AlgebraException, as an expansion above its size
// limit does, instead of exhausting memory.
//
// Expanders are made on the stack for one expansion. The nodes they build measure
// their angles in the unit of the node being expanded: radians normally, degrees when
// a degree-mode sine or cosine is expanded (the identities hold in either unit).

#include <cstdint>

#include "engine/algebra/functional.h"
#include "engine/expr/decomposition_visitor.h"

namespace qb {

class TrigExpander : public DecompositionVisitor {
  public:
    // Multiple: f(n u), the multiple-angle formula for n from 1 to 6; sin(u * n) or
    // cos(u * n) unexpanded from 7 on. n = 0 gives f(0); a negative n is taken as
    // -n times -u.
    // Pair: f(a + b) by the angle-sum formula over the expansions of the parts.
    // Single: the plain node f(u).

    // The largest angle sum expanded: 2^14 products, within the expansion limit.
    static constexpr int32_t kMaxAngleSumTerms = 15;

    bool Degrees() const { return degrees_; }

  protected:
    explicit TrigExpander(bool degrees) : degrees_(degrees) {}

    // The sine and cosine of u, in this expander's unit, not expanded.
    SymScalar SinOf(const SymScalar& u) const;
    SymScalar CosOf(const SymScalar& u) const;
    // Throws AlgebraException when rest + last has more than kMaxAngleSumTerms terms.
    static void CheckAngleSumSize(const SymScalar& rest, const SymScalar& last);
    // The expansions of sin(u) and cos(u) through u's Decompose.
    SymScalar ExpandedSin(const SymScalar& u) const;
    SymScalar ExpandedCos(const SymScalar& u) const;

  private:
    bool degrees_;
};

// f = sin.
class SinTrigExpander final : public TrigExpander {
  public:
    explicit SinTrigExpander(bool degrees = false) : TrigExpander(degrees) {}

    SymScalar Multiple(const SymScalar& u, int16_t n) override;
    SymScalar Pair(const SymScalar& a, const SymScalar& b) override;
    SymScalar Single(const SymScalar& u) override;
};

// f = cos.
class CosTrigExpander final : public TrigExpander {
  public:
    explicit CosTrigExpander(bool degrees = false) : TrigExpander(degrees) {}

    SymScalar Multiple(const SymScalar& u, int16_t n) override;
    SymScalar Pair(const SymScalar& a, const SymScalar& b) override;
    SymScalar Single(const SymScalar& u) override;
};

// Recurse-first: every sine node (tag 27) becomes its argument's Decompose with a
// SinTrigExpander, every cosine node (tag 28) with a CosTrigExpander, each in the
// node's own unit. Other nodes, tangents included, stay. Rewrites in place: apply it
// to a tree held alone (SymScalar::TrigExpand does, on a structural copy).
class TrigExpandFunctional final : public RecurseFirstSymScalarFunctional {
  public:
    void Visit(SymScalar& s) override;
};

}  // namespace qb
