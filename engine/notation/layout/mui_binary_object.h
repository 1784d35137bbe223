#pragma once

// Layout objects with two children: fractions and the superscript and subscript
// kinds.

#include <utility>

#include "engine/notation/layout/mui_object.h"

namespace qb {

class MUIBinaryObject : public MUIObject {
  public:
    const MUIRef& First() const { return first_; }
    const MUIRef& Second() const { return second_; }

    // The script rules (first = base, second = script); fractions replace them.
    int32_t MoveCursor(MUICursor& cursor, int32_t direction, bool descend) const override;
    MUISelection SelectRange(const MUICursor& a, const MUICursor& b) const override;
    void LiftCursor(MUICursor& cursor, int32_t direction) const override;
    MUICursor HitTest(int32_t x, int32_t y) const override;

    int32_t ChildCount() const override { return 2; }
    const MUIRef& ChildAt(int32_t index) const override { return index == 0 ? first_ : second_; }

  protected:
    // The children are shared, not copied. A null child is taken as an empty string,
    // so that every child can be walked.
    MUIBinaryObject(MUIRef first, MUIRef second)
        : first_(first ? std::move(first) : MUIRef()),
          second_(second ? std::move(second) : MUIRef()) {}

  private:
    MUIRef first_;
    MUIRef second_;
};

// A numerator above a bar above a denominator.
class MUIDivide : public MUIBinaryObject {
  public:
    MUIDivide(MUIRef numerator, MUIRef denominator)
        : MUIBinaryObject(std::move(numerator), std::move(denominator)) {}

    int32_t Kind() const override { return kMUIKindDivide; }
    const MUIRef& Numerator() const { return First(); }
    const MUIRef& Denominator() const { return Second(); }

    void Measure(int32_t level) override;
    void Place(int32_t level, int32_t x, int32_t y) override;
    void Draw(int32_t level, int32_t x, int32_t y) override;
    int32_t MoveCursor(MUICursor& cursor, int32_t direction, bool descend) const override;
    MUICursor HitTest(int32_t x, int32_t y) const override;
    // "(" numerator ")/(" denominator ")"
    std::wstring ToLinearText() const override;
    std::wstring ToMathML() const override;

  private:
    // The wider part: the numerator when the denominator is narrower.
    const MUIRef& Wider() const;
};

// A base with a raised exponent.
class MUISuperscript : public MUIBinaryObject {
  public:
    MUISuperscript(MUIRef base, MUIRef exponent)
        : MUIBinaryObject(std::move(base), std::move(exponent)) {}

    int32_t Kind() const override { return kMUIKindSuperscript; }
    void Measure(int32_t level) override;
    void Place(int32_t level, int32_t x, int32_t y) override;
    void Draw(int32_t level, int32_t x, int32_t y) override;
    // base "^(" exponent ")"
    std::wstring ToLinearText() const override;
    std::wstring ToMathML() const override;

    const MUIRef& Base() const { return First(); }
    const MUIRef& Exponent() const { return Second(); }

  protected:
    // Measures both parts and puts the script right after the base.
    void MeasureParts(int32_t level);
};

// A base with a lowered index: x with a small 1 below.
class MUISubscript : public MUISuperscript {
  public:
    MUISubscript(MUIRef base, MUIRef index) : MUISuperscript(std::move(base), std::move(index)) {}

    int32_t Kind() const override { return kMUIKindSubscript; }
    void Measure(int32_t level) override;
    // base "[" index "]"
    std::wstring ToLinearText() const override;
    std::wstring ToMathML() const override;

    const MUIRef& Index() const { return Second(); }
};

}  // namespace qb
