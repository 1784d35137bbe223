#pragma once

// Images change the DC's pen and brush while they draw an item, and the next item must not
// inherit them: this keeps the pen and brush the toolkit DC had when it was made and puts
// them back when it goes (first the null pen, so that the toolkit lets go of the item's pen
// before the saved one returns, then the saved pen, then the saved brush). A pen still the
// saved one is left alone: a graphics context makes a new pen object at every change, and
// most images (a label, an item without a highlight) never change it.

#include <wx/brush.h>
#include <wx/pen.h>

#include "ui/draw/dv_dc.h"

namespace qb {

class ktSavedPenBrush {
public:
    explicit ktSavedPenBrush(dvDC& dc) : dc_(dc) {
        if (dc.HasDC()) {
            pen_ = dc.GetPen();
            brush_ = dc.GetBrush();
        }
    }
    ~ktSavedPenBrush() {
        if (!dc_.HasDC()) return;
        if (dc_.GetPen() != pen_) {
            dc_.SetPen(wxNullPen);
            dc_.SetPen(pen_);
        }
        dc_.SetBrush(brush_);
    }
    ktSavedPenBrush(const ktSavedPenBrush&) = delete;
    ktSavedPenBrush& operator=(const ktSavedPenBrush&) = delete;

private:
    dvDC& dc_;
    wxPen pen_;
    wxBrush brush_;
};

}  // namespace qb
