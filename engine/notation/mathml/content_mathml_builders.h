#pragma once

// Element builders of the content MathML reader. While the reader walks a document,
// every open operation or container element has a builder on the reader's stack; the
// builder collects the values of the element's children in document order and, when
// the element ends, builds the element's value from them. One class per operator or
// container the reader understands; the reader picks the class by element name.
// Builders never look at the XML and never fail: missing children read as the integer
// 0 or as empty text, and a builder with nothing to build gives an empty holder.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/expr/sym_expression.h"
#include "engine/expr/sym_scalar.h"

namespace qb {

class Apply {
  public:
    Apply() = default;
    Apply(const Apply&) = delete;
    Apply& operator=(const Apply&) = delete;
    virtual ~Apply() = default;

    // The element's value; the base gives child 0 unchanged (empty without children).
    virtual SymExpression Build();

    void AddChild(SymExpression value) { children.push_back(std::move(value)); }

    // A copy of child i, empty when there is no child i.
    SymExpression GetChild(int32_t i) const;
    // Child i's scalar when it holds one, otherwise the integer 0.
    SymScalar GetScalarChild(int32_t i) const;
    // Child i in the engine's own text with 15 significant digits; empty without it.
    std::wstring ChildText(int32_t i) const;
    int32_t ChildCount() const { return static_cast<int32_t>(children.size()); }

  protected:
    std::vector<SymExpression> children;
};

#define QB_CONTENT_BUILDER(Name)        \
    class Name final : public Apply {   \
      public:                           \
        SymExpression Build() override; \
    };

QB_CONTENT_BUILDER(ApplyMatrix)
QB_CONTENT_BUILDER(ApplyBvar)
QB_CONTENT_BUILDER(ApplyLowLimit)
QB_CONTENT_BUILDER(ApplyUpLimit)
QB_CONTENT_BUILDER(ApplyAbs)
QB_CONTENT_BUILDER(ApplyArcCos)
QB_CONTENT_BUILDER(ApplyArcSin)
QB_CONTENT_BUILDER(ApplyArcTan)
QB_CONTENT_BUILDER(ApplyArcCosh)
QB_CONTENT_BUILDER(ApplyArcSinh)
QB_CONTENT_BUILDER(ApplyArcTanh)
QB_CONTENT_BUILDER(ApplyCos)
QB_CONTENT_BUILDER(ApplySin)
QB_CONTENT_BUILDER(ApplyTan)
QB_CONTENT_BUILDER(ApplyCosh)
QB_CONTENT_BUILDER(ApplySinh)
QB_CONTENT_BUILDER(ApplyTanh)
QB_CONTENT_BUILDER(ApplyExp)
QB_CONTENT_BUILDER(ApplyLn)
QB_CONTENT_BUILDER(ApplySignum)
QB_CONTENT_BUILDER(ApplyDivide)
QB_CONTENT_BUILDER(ApplyMinus)
QB_CONTENT_BUILDER(ApplyPower)
QB_CONTENT_BUILDER(ApplyRoot)
QB_CONTENT_BUILDER(ApplyPlus)
QB_CONTENT_BUILDER(ApplyTimes)
QB_CONTENT_BUILDER(ApplyGt)
QB_CONTENT_BUILDER(ApplyLt)
QB_CONTENT_BUILDER(ApplyImplicitize)
QB_CONTENT_BUILDER(ApplyInt)
QB_CONTENT_BUILDER(ApplySum)
QB_CONTENT_BUILDER(ApplyMatrixRow)
QB_CONTENT_BUILDER(ApplyVector)
QB_CONTENT_BUILDER(ApplyMsub)
QB_CONTENT_BUILDER(ApplyFn)
QB_CONTENT_BUILDER(ApplyApply)
QB_CONTENT_BUILDER(ApplyCi)
QB_CONTENT_BUILDER(ApplyDiff)
QB_CONTENT_BUILDER(ApplyPartialDiff)
QB_CONTENT_BUILDER(ApplyList)

#undef QB_CONTENT_BUILDER

// An equation; inside a list, "subscripted variable = definition" is an intermediate
// variable's definition, as the expression layer writes them.
class ApplyEq final : public Apply {
  public:
    explicit ApplyEq(bool inList) : inList_(inList) {}
    SymExpression Build() override;

  private:
    bool inList_;
};

}  // namespace qb
