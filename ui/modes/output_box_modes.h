#pragma once

// The chart and value-table tools: the user drags a box on the canvas (a square with Shift
// held, as for pictures); on release the tool's dialog asks what to show and, after OK, the
// box is added with that content as the one undoable step "Add Plot" or "Add Table". A
// cancelled dialog leaves no step; either way the view returns to the select mode.

#include <wx/cursor.h>
#include <wx/string.h>

#include "ui/modes/box_modes.h"

namespace qb {

class ktDrawView::PlotMode : public ktDrawView::ResizeableBoxMode {
public:
    static constexpr int kModeId = 33;

    using ResizeableBoxMode::ResizeableBoxMode;

    wxString GetStatusText() override;
    int GetModeId() override { return kModeId; }
    wxCursor GetCursor() override;

protected:
    void PlaceItem() override;
};

class ktDrawView::TableMode : public ktDrawView::ResizeableBoxMode {
public:
    static constexpr int kModeId = 34;

    using ResizeableBoxMode::ResizeableBoxMode;

    wxString GetStatusText() override;
    int GetModeId() override { return kModeId; }
    wxCursor GetCursor() override;

protected:
    void PlaceItem() override;
};

}  // namespace qb
