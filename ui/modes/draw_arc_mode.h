#pragma once

// The arc tool: the piece of a circle, conic, function graph or other curve that the user
// traces becomes an arc of that curve, with points at its two ends, in the one step
// "Add Arc". Tracing a circle or an ellipse back to the start makes the whole of it.

#include "ui/modes/trace_curve_mode.h"

namespace qb {

class ktDrawView::DrawArcMode : public ktDrawView::TraceCurveMode {
public:
    static constexpr int kModeId = 37;

    explicit DrawArcMode(ktDrawView* view);

    wxString GetStatusText() override;
    int GetModeId() override { return kModeId; }

protected:
    ktItemWeakRef CreateTracedItem(const ktItemWeakRef& curve, HBReal start, HBReal end, bool closed,
                                   ktItemWeakRef startPoint, ktItemWeakRef endPoint) override;
};

}  // namespace qb
