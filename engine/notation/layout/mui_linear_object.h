#pragma once

// A horizontal row of layout objects. The row numbers the cursor positions of its
// items one after another; its length is one more than the sum of the items'
// lengths.

#include <vector>

#include "engine/notation/layout/mui_object.h"

namespace qb {

// The items of a row, in order.
using HBMUIObjectList = std::vector<MUIRef>;

class MUILinearObject : public MUIObject {
  public:
    MUILinearObject() = default;
    explicit MUILinearObject(MUIRef item);
    MUILinearObject(MUIRef first, MUIRef second);
    explicit MUILinearObject(HBMUIObjectList items);

    int32_t Kind() const override { return kMUIKindLinear; }
    int32_t Length() const override;

    MUIRef Head(int32_t position) const override;
    MUIRef Tail(int32_t position) const override;
    // Copies of the item handles with the object added as one more item (a row
    // stays one item; neighbouring strings are not merged).
    MUIRef Append(const MUIRef& other) const override;
    MUIRef Prepend(const MUIRef& other) const override;
    // The text merged into the last (first) item when that is a string.
    MUIRef AppendText(const MUIRef& text) const override;
    MUIRef PrependText(const MUIRef& text) const override;
    MUIRef Concatenate(const MUIRef& other) const override;

    void Measure(int32_t level) override;
    void Place(int32_t level, int32_t x, int32_t y) override;
    void Draw(int32_t level, int32_t x, int32_t y) override;

    int32_t MoveCursor(MUICursor& cursor, int32_t direction, bool descend) const override;
    MUISelection SelectRange(const MUICursor& a, const MUICursor& b) const override;
    void LiftCursor(MUICursor& cursor, int32_t direction) const override;
    MUICursor HitTest(int32_t x, int32_t y) const override;
    void CursorPoint(int32_t position, int32_t& x, int32_t& y) const override;

    void ApplyToChildren(MUIFunctional& functional) override;

    // The items' texts in order; an integral followed by a string "d..." takes the
    // rest of that string as its variable.
    std::wstring ToLinearText() const override;
    std::wstring ToMathML() const override;

    int32_t ChildCount() const override { return static_cast<int32_t>(items_.size()); }
    const MUIRef& ChildAt(int32_t index) const override { return items_[index]; }

    const HBMUIObjectList& Items() const { return items_; }

  private:
    // A cursor on an item itself becomes a row position; one deeper stays.
    void Normalize(MUICursor& cursor, const MUIRef& item, int32_t offset) const;
    // Sum of the items' lengths.
    int32_t ItemsLength() const;

    HBMUIObjectList items_;
    mutable int32_t length_ = 1;
    mutable bool lengthStale_ = true;
};

}  // namespace qb
