#include "doc/model/results/result_event.h"

namespace qb {

wxDEFINE_EVENT(ktEVT_RESULT_CHANGED, ktResultChangedEvent);

ktResultChangedEvent::ktResultChangedEvent(int index, int state, ktValueHandOver handOver)
    : wxEvent(wxID_ANY, ktEVT_RESULT_CHANGED),
      index_(index),
      state_(state),
      handOver_(std::move(handOver)) {}

ktResult ktResultChangedEvent::GetResult() const {
    ktResult result(state_);
    result.index = index_;
    if (!handOver_.IsEmpty()) {
        result.value = ktValuePtr(handOver_);
        result.source = result.value;
    }
    return result;
}

void ktResultEventPoster::OnResult(int index, int state, ktValueHandOver handOver) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (target_ == nullptr) return;
    // The queue takes the event as it is (no copy), so its private bytes move to
    // the GUI thread whole.
    target_->QueueEvent(new ktResultChangedEvent(index, state, std::move(handOver)));
}

void ktResultEventPoster::ClearTarget() {
    std::lock_guard<std::mutex> lock(mutex_);
    target_ = nullptr;
}

}  // namespace qb
