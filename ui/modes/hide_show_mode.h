#pragma once

// The hide-and-show mode ("VIEW_TOGGLE_SHOW"): while it is current the view draws hidden
// items faded, the item under the pointer is marked in the colour that tells whether a
// click would hide it (selection colour) or show it (secondary selection colour), and a
// click hides a shown item or shows a hidden one with the items it was built from.

#include <memory>

#include <wx/cursor.h>
#include <wx/string.h>

#include "doc/items/item_reference.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_mode.h"

namespace qb {

class ktDrawView::HideShowMode : public ktDrawView::Mode {
public:
    static constexpr int kModeId = ktDrawView::kHideShowModeId;

    // Entering and leaving the mode changes which envelopes are drawn (hidden ones are
    // drawn faded while it is current): both make the document's hidden envelopes draw
    // themselves afresh.
    explicit HideShowMode(ktDrawView* view);
    ~HideShowMode() override;
    HideShowMode(const HideShowMode&) = delete;
    HideShowMode& operator=(const HideShowMode&) = delete;

    void OnMouseEvent(wxMouseEvent& event) override;
    void OnDeactivate() override;
    wxString GetStatusText() override;
    int GetModeId() override { return kModeId; }
    wxCursor GetCursor() override;

    // Hides a shown item or shows a hidden one, each change its own undoable step; an item
    // shown again brings the items it was built from back with it.
    void ToggleHidden(const ktItemWeakRef& item);

private:
    ktDrawView* view_;
    // The document the envelopes were invalidated in; it may be gone when the mode ends
    // with its view.
    ktDoc* document_;
    std::weak_ptr<const void> documentLifetime_;
};

}  // namespace qb
