#pragma once

// Delivery of finished evaluations to the GUI thread. A worker must never touch the
// document, its items or its views, so the document's handler only queues a
// ktResultChangedEvent on the document (the target event handler); the document
// picks it up in its event loop, caches complete values and redraws.

#include <mutex>

#include <wx/event.h>

#include "doc/model/results/background_evaluate.h"
#include "doc/model/results/result.h"
#include "doc/model/results/value_hand_over.h"

namespace qb {

// One finished evaluation: its index (-1 when none), its state (0 to 3) and its
// value as bytes private to the event. Copies share the bytes, so an event and its
// copies stay on one thread.
class ktResultChangedEvent : public wxEvent {
public:
    ktResultChangedEvent(int index, int state, ktValueHandOver handOver);

    wxEvent* Clone() const override { return new ktResultChangedEvent(*this); }

    int GetIndex() const { return index_; }
    int GetState() const { return state_; }
    // A result with the default options, the event's state and index, and the value
    // rebuilt from the bytes (also its source). GUI thread.
    ktResult GetResult() const;
    ktValueHandOver GetHandOver() const { return handOver_; }

private:
    int index_;
    int state_;
    ktValueHandOver handOver_;
};

wxDECLARE_EVENT(ktEVT_RESULT_CHANGED, ktResultChangedEvent);

// The handler the document gives every result generator: queues one event per
// finished evaluation on the target, in the order of posting. The document clears
// the target before it dies; events are then no longer made (a worker may outlive
// the document).
class ktResultEventPoster final : public ktBackgroundEvaluate::Handler {
public:
    explicit ktResultEventPoster(wxEvtHandler* target) : target_(target) {}

    // Worker thread.
    void OnResult(int index, int state, ktValueHandOver handOver) override;
    // GUI thread.
    void ClearTarget();

private:
    std::mutex mutex_;
    wxEvtHandler* target_;
};

}  // namespace qb
