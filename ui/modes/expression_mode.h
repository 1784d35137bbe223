#pragma once

// The expression tools ("DRAW_EXPRESSION_MODE", "DRAW_EXPRESSION_ANNOTATION_MODE"): a click
// on the canvas places a new expression "0" (or an empty annotation expression) there, in
// one undoable step, and opens it at once for typing in place. Cancelling that first edit
// takes the new box away again; each choice of the tool places one box.

#include <wx/cursor.h>
#include <wx/string.h>

#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_mode.h"

namespace qb {

// Whether the command is one of the two expression tools (they share a command with no
// generator behind it).
bool IsExpressionToolCommand(int commandId);

class ktDrawView::ExpressionMode : public ktDrawView::Mode {
public:
    static constexpr int kExpressionModeId = 24;
    static constexpr int kAnnotationModeId = 25;

    ExpressionMode(ktDrawView* view, bool annotation) : view_(view), annotation_(annotation) {}

    void OnMouseEvent(wxMouseEvent& event) override;
    wxString GetStatusText() override;
    int GetModeId() override { return annotation_ ? kAnnotationModeId : kExpressionModeId; }
    wxCursor GetCursor() override;

private:
    class ExpressionGenerator;
    class AnnotationGenerator;

    ktDrawView* view_;
    bool annotation_;
};

}  // namespace qb
