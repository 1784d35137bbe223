#pragma once

// The pin button shown beside a selected box or formula box: a click on it pins the item
// (it keeps its place in the figure) or unpins it (it keeps its place on the screen), one
// undoable step each. The two pictures come from the program's resource archive and are
// read the first time a button is drawn; one that cannot be read draws nothing but still
// records its place, so the button keeps working.

#include <array>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

#include "ui/views/item_target.h"

namespace qb {

class dvDC;
class ktItem;

// The resource names: the picture of an unpinned item and that of a pinned one.
inline constexpr wchar_t kUnpinnedButtonName[] = L"images/detach.png";
inline constexpr wchar_t kPinnedButtonName[] = L"images/detach_floating.png";

class ktPinButton {
public:
    // The picture for the item's state: "detach" while unpinned, "detach_floating" pinned.
    const wxBitmap& GetBitmap(bool pinned) const;
    wxSize GetSize(bool pinned) const;

    // Beside a box: just outside its top-left corner, 3 pixels off both edges.
    void DrawBesideCorner(dvDC& dc, const wxPoint& corner, bool pinned, int layer) const;
    // Beside a formula: left of the display, centred on it, half a button away.
    void DrawLeftOf(dvDC& dc, const wxRect& display, bool pinned, int layer) const;

    // Where DrawBesideCorner puts the button's top-left corner, given the box's top-left
    // device corner.
    static wxPoint BesideCornerPosition(const wxPoint& corner, const wxSize& button);
    // Where DrawLeftOf puts the button's top-left corner.
    static wxPoint LeftOfPosition(const wxRect& display, const wxSize& button);

private:
    void Load() const;
    void Draw(dvDC& dc, const wxPoint& topLeft, bool pinned, int layer) const;

    mutable bool loaded_ = false;
    mutable std::array<wxBitmap, 2> bitmaps_;
};

// Whether the item is pinned under its own display kind.
bool IsItemPinned(const ktItem& item);

// The target of a pin button: a click toggles the pin of the item.
class ktPinTarget : public ktItemTarget {
public:
    using ktItemTarget::ktItemTarget;
    void Click(ktDoc* document) override;
    bool IsEditableInPlace() const override { return false; }
};

}  // namespace qb
