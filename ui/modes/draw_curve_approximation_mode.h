#pragma once

// The curve-approximation tool: the piece of a curve that the user traces becomes a
// chain of straight pieces with its corners on the curve, in the one step "Add Curve
// Approximation". The number of pieces is a new count variable of the figure, 5 at
// first, opened for typing another number at once.

#include "ui/modes/trace_curve_mode.h"

namespace qb {

class ktDrawView::DrawCurveApproximationMode : public ktDrawView::TraceCurveMode {
public:
    static constexpr int kModeId = 13;

    explicit DrawCurveApproximationMode(ktDrawView* view);

    wxString GetStatusText() override;
    int GetModeId() override { return kModeId; }

protected:
    ktItemWeakRef CreateTracedItem(const ktItemWeakRef& curve, HBReal start, HBReal end, bool closed,
                                   ktItemWeakRef startPoint, ktItemWeakRef endPoint) override;
};

}  // namespace qb
