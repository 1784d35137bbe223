#pragma once

// The interaction modes as the draw view drives them. All input on the canvas goes to
// the mode on top of the view's mode stack; the base class gives every operation the
// behaviour of a mode that takes no interest in it.

#include <wx/cursor.h>
#include <wx/event.h>
#include <wx/string.h>

#include "ui/drawview/draw_view.h"

namespace qb {

class ktDrawView::Mode {
public:
    Mode() = default;
    Mode(const Mode&) = delete;
    Mode& operator=(const Mode&) = delete;
    virtual ~Mode() = default;

    // Whether the view repaints when the pointer enters or leaves the canvas (modes
    // whose feedback follows the pointer).
    virtual bool RedrawOnEnterLeave() { return false; }
    virtual void OnUndo(wxCommandEvent& event) { event.Skip(); }
    // Whether an undo now takes back something of the mode's own (a gesture under way)
    // rather than the document's last step: the Undo command stays enabled for it.
    virtual bool TakesUndo() { return false; }
    // Redo as undo: a mode that takes it clears the skip mark; a skipped redo goes on to
    // the document.
    virtual void OnRedo(wxCommandEvent& event) { event.Skip(); }
    virtual void OnIdle(wxIdleEvent& /*event*/) {}
    virtual void OnKeyDown(wxKeyEvent& event) { event.Skip(); }
    virtual void OnKeyUp(wxKeyEvent& event) { event.Skip(); }
    // The view hands the character over marked skipped: a mode that uses it clears the
    // mark, and a character left skipped may delete or hide the selection.
    virtual void OnChar(wxKeyEvent& /*event*/) {}
    virtual void OnMouseEvent(wxMouseEvent& /*event*/) {}
    virtual void OnOperation(wxCommandEvent& /*event*/) {}
    // The editing commands are offered to the mode first; false lets the view act.
    virtual bool OnDelete() { return false; }
    virtual bool OnCopy() { return false; }
    virtual bool OnCut() { return false; }
    virtual bool OnPaste() { return false; }
    // Whether the mode carries out Cut, Copy and Paste itself (an in-place editor): they
    // are enabled while it is current, though the document has no clipboard of its own.
    virtual bool TakesClipboard() { return false; }
    virtual wxString GetStatusText() { return wxString(); }
    virtual void DrawFeedback(dvDC& /*dc*/, ViewTransform* /*transform*/) {}
    virtual int GetModeId() = 0;
    virtual wxCursor GetCursor() { return *wxSTANDARD_CURSOR; }
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void Cancel() {}
    virtual void Reset() {}
};

// The select mode, the view's home mode, is ui/modes/select_mode.h.

}  // namespace qb
