#pragma once

// What the construction actions (intersections, perpendicular and parallel lines,
// bisectors, midpoints) share: the symbolic hold they keep for their whole run, and the
// message that tells the user why a construction made nothing.

#include <wx/string.h>

#include "doc/model/doc.h"

namespace qb {

// Sets the document's symbolic hold for the scope's life and then restores the value it
// had, so that the several adds of one construction start no symbolic work in between.
class ktSymbolicHoldScope {
public:
    explicit ktSymbolicHoldScope(ktDoc& document) : document_(document), saved_(document.GetSymbolicHold()) {
        document_.SetSymbolicHold(true);
    }
    ~ktSymbolicHoldScope() { document_.SetSymbolicHold(saved_); }
    ktSymbolicHoldScope(const ktSymbolicHoldScope&) = delete;
    ktSymbolicHoldScope& operator=(const ktSymbolicHoldScope&) = delete;

private:
    ktDoc& document_;
    bool saved_;
};

// Tells the user why the construction (its translated action name is the caption) made
// nothing. A document being read says nothing: a file's contents are not the user's
// request.
inline void ReportConstructionRefusal(ktDoc& document, const wxString& action, const wxString& message) {
    if (document.IsLoading()) return;
    document.GetFrameServices().ShowMessage(message, action);
}

}  // namespace qb
