/*
 * Carries a transform record from a document to a view as a queued event.
 */
#include "ui/drawview/transform_event.h"

#include "doc/model/doc.h"

namespace qb {

wxDEFINE_EVENT(ktEVT_TRANSFORM, ktTransformEvent);

ktTransformEvent::ktTransformEvent(ktDoc* document, const ktTransformEventRecord& record)
    : wxCommandEvent(ktEVT_TRANSFORM, wxID_ANY), record_(record) {
    SetEventObject(document);
}

void QueueTransformEvent(wxEvtHandler& view, ktDoc& document, const ktTransformEventRecord& record) {
    // QueueEvent takes ownership, so nothing here deletes the event.
    view.QueueEvent(new ktTransformEvent(&document, record));
}

}  // namespace qb
