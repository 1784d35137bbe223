#pragma once

// The notice that the engine transformed the whole figure (it rescales and moves the model
// when the first length or position of a figure is typed), on its way from the document to
// its draw view. The document's engine handler calls while the engine is still inside the
// edit, so the notice is queued and the view follows once the edit is done.

#include <wx/event.h>

#include "doc/model/doc_frame_services.h"

namespace qb {

class ktDoc;

// A command event with id -1 whose object is the document; it carries its record by value,
// so a notice that is never delivered leaks nothing.
class ktTransformEvent : public wxCommandEvent {
public:
    ktTransformEvent(ktDoc* document, const ktTransformEventRecord& record);
    wxEvent* Clone() const override { return new ktTransformEvent(*this); }

    const ktTransformEventRecord& GetRecord() const { return record_; }

private:
    ktTransformEventRecord record_;
};

wxDECLARE_EVENT(ktEVT_TRANSFORM, ktTransformEvent);

// Queues the notice to the view; it is handled by the GUI thread's event loop.
void QueueTransformEvent(wxEvtHandler& view, ktDoc& document, const ktTransformEventRecord& record);

}  // namespace qb
