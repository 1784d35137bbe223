#pragma once

// Layout objects with three children (upper limit, lower limit, body): the big
// operators, a summation sign and an integral sign with limits above and below.

#include <utility>

#include "engine/notation/layout/mui_object.h"

namespace qb {

class MUITernaryObject : public MUIObject {
  public:
    const MUIRef& Upper() const { return upper_; }
    const MUIRef& Lower() const { return lower_; }
    const MUIRef& Body() const { return body_; }

    void ApplyToChildren(MUIFunctional& functional) override;
    int32_t ChildCount() const override { return 3; }
    const MUIRef& ChildAt(int32_t index) const override;

  protected:
    // The children are shared, not copied; a null child is taken as an empty string.
    MUITernaryObject(MUIRef upper, MUIRef lower, MUIRef body);

  private:
    MUIRef upper_;
    MUIRef lower_;
    MUIRef body_;
};

// A summation sign with its limits and the summand to its right.
class MUISummation : public MUITernaryObject {
  public:
    MUISummation(MUIRef upper, MUIRef lower, MUIRef body)
        : MUITernaryObject(std::move(upper), std::move(lower), std::move(body)) {}

    int32_t Kind() const override { return kMUIKindSummation; }
    void Measure(int32_t level) override;
    void Place(int32_t level, int32_t x, int32_t y) override;
    void Draw(int32_t level, int32_t x, int32_t y) override;
    int32_t MoveCursor(MUICursor& cursor, int32_t direction, bool descend) const override;
    MUISelection SelectRange(const MUICursor& a, const MUICursor& b) const override;
    void LiftCursor(MUICursor& cursor, int32_t direction) const override;
    MUICursor HitTest(int32_t x, int32_t y) const override;
    // "sum(" summand "," lower "," upper ")"
    std::wstring ToLinearText() const override;
    std::wstring ToMathML() const override;

    virtual int32_t SymbolHeight(int32_t level) const;
    virtual void DrawSymbol(int32_t level, int32_t x, int32_t y) const;

    const MUIBox& SymbolBox() const { return symbol_; }

  private:
    // The wider limit: the upper one when the lower one is narrower.
    const MUIRef& WiderLimit() const;

    MUIBox symbol_;
};

// An integral sign with its limits and the integrand to its right.
class MUIIntegration : public MUISummation {
  public:
    MUIIntegration(MUIRef upper, MUIRef lower, MUIRef body)
        : MUISummation(std::move(upper), std::move(lower), std::move(body)) {}

    int32_t Kind() const override { return kMUIKindIntegration; }
    // "integrate(" integrand "," lower "," upper ")"
    std::wstring ToLinearText() const override;
    // "integrate(" integrand "," variable "," lower "," upper ")": the form a row
    // writes when a string "d<variable>" follows the integral.
    std::wstring ToLinearText(const std::wstring& variable) const;
    std::wstring ToMathML() const override;

    int32_t SymbolHeight(int32_t level) const override;
    void DrawSymbol(int32_t level, int32_t x, int32_t y) const override;
};

}  // namespace qb
