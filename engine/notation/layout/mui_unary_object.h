#pragma once

// Layout objects with one child: roots and the bracket kinds (parentheses,
// absolute-value bars and the brace of piecewise definitions).

#include "engine/notation/layout/mui_object.h"

namespace qb {

class MUIUnaryObject : public MUIObject {
  public:
    const MUIRef& Child() const { return child_; }

    void Place(int32_t level, int32_t x, int32_t y) override;
    int32_t MoveCursor(MUICursor& cursor, int32_t direction, bool descend) const override;
    MUISelection SelectRange(const MUICursor& a, const MUICursor& b) const override;
    void LiftCursor(MUICursor& cursor, int32_t direction) const override;
    MUICursor HitTest(int32_t x, int32_t y) const override;

    int32_t ChildCount() const override { return 1; }
    const MUIRef& ChildAt(int32_t) const override { return child_; }

  protected:
    // The child is shared, not copied; a null child is taken as an empty string.
    explicit MUIUnaryObject(MUIRef child);

  private:
    MUIRef child_;
};

// A square root around its radicand.
class MUISqrt : public MUIUnaryObject {
  public:
    explicit MUISqrt(MUIRef radicand) : MUIUnaryObject(std::move(radicand)) {}

    int32_t Kind() const override { return kMUIKindSqrt; }
    void Measure(int32_t level) override;
    void Draw(int32_t level, int32_t x, int32_t y) override;
    std::wstring ToLinearText() const override;
    std::wstring ToMathML() const override;

    // The radicand's offset inside the root, set by Measure.
    int32_t RadicandOffsetX() const { return offsetX_; }
    int32_t RadicandOffsetY() const { return offsetY_; }

  private:
    int32_t offsetX_ = 0;
    int32_t offsetY_ = 0;
};

// Round brackets around the content; the base of the other bracket kinds.
class MUIParentheses : public MUIUnaryObject {
  public:
    explicit MUIParentheses(MUIRef content) : MUIUnaryObject(std::move(content)) {}

    int32_t Kind() const override { return kMUIKindParentheses; }
    void Measure(int32_t level) override;
    void Draw(int32_t level, int32_t x, int32_t y) override;
    std::wstring ToLinearText() const override;
    std::wstring ToMathML() const override;

    // The glyph box of the brackets around content of the given size.
    virtual void BracketSize(int32_t level, int32_t contentWidth, int32_t contentHeight,
                             int32_t& width, int32_t& height) const;
    virtual void DrawOpening(int32_t level, int32_t x, int32_t y, int32_t width,
                             int32_t height) const;
    virtual void DrawClosing(int32_t level, int32_t x, int32_t y, int32_t width,
                             int32_t height) const;
    virtual bool HasClosing() const { return true; }

    const MUIBox& OpeningBox() const { return opening_; }
    const MUIBox& ClosingBox() const { return closing_; }

  private:
    MUIBox opening_;
    MUIBox closing_;
};

// Vertical bars around the content.
class MUIAbs : public MUIParentheses {
  public:
    explicit MUIAbs(MUIRef content) : MUIParentheses(std::move(content)) {}

    int32_t Kind() const override { return kMUIKindAbs; }
    std::wstring ToLinearText() const override;
    std::wstring ToMathML() const override;
    void BracketSize(int32_t level, int32_t contentWidth, int32_t contentHeight, int32_t& width,
                     int32_t& height) const override;
    void DrawOpening(int32_t level, int32_t x, int32_t y, int32_t width,
                     int32_t height) const override;
    void DrawClosing(int32_t level, int32_t x, int32_t y, int32_t width,
                     int32_t height) const override;
};

// An opening brace before the table of cases of a piecewise definition.
class MUIPiecewise : public MUIParentheses {
  public:
    explicit MUIPiecewise(MUIRef cases) : MUIParentheses(std::move(cases)) {}

    int32_t Kind() const override { return kMUIKindPiecewise; }
    std::wstring ToLinearText() const override;
    std::wstring ToMathML() const override;
    void BracketSize(int32_t level, int32_t contentWidth, int32_t contentHeight, int32_t& width,
                     int32_t& height) const override;
    void DrawOpening(int32_t level, int32_t x, int32_t y, int32_t width,
                     int32_t height) const override;
    bool HasClosing() const override { return false; }
};

}  // namespace qb
