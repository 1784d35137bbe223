#pragma once

#include <string>
#include <utility>

#include "engine/notation/layout/mui_object.h"

namespace qb {

// A run of text. An empty string is the placeholder of an empty slot: it measures
// as the extent of "a" and draws a filled box, so that it stays visible and
// clickable.
class MUIString : public MUIObject {
  public:
    explicit MUIString(std::wstring text = std::wstring()) : text_(std::move(text)) {}

    int32_t Kind() const override { return kMUIKindString; }
    int32_t Length() const override { return static_cast<int32_t>(text_.size()); }
    bool IsEmpty() const override { return text_.empty(); }

    MUIRef Head(int32_t position) const override;
    MUIRef Tail(int32_t position) const override;
    MUIRef AppendText(const MUIRef& text) const override;
    MUIRef PrependText(const MUIRef& text) const override;
    MUIRef Concatenate(const MUIRef& other) const override;
    // Round brackets added to the text itself.
    MUIRef Parenthesize() const override;

    void Measure(int32_t level) override;
    void Place(int32_t level, int32_t x, int32_t y) override;
    void Draw(int32_t level, int32_t x, int32_t y) override;

    MUICursor HitTest(int32_t x, int32_t y) const override;
    void CursorPoint(int32_t position, int32_t& x, int32_t& y) const override;

    std::wstring ToLinearText() const override { return text_; }
    // An mrow of the text's tokens: operators, numbers and identifiers.
    std::wstring ToMathML() const override;

    const std::wstring& Text() const { return text_; }

  private:
    // The device x of a position (CursorPoint's x).
    int32_t PositionX(int32_t position) const;

    std::wstring text_;
};

// The text of a string object, or null for any other kind.
const std::wstring* StringText(const MUIObject& object);

}  // namespace qb
