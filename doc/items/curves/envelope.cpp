/*
 * Holds the range and the traced items of an envelope and tells the images drawn from it when to
 * redraw. SetRange only stores the values and answers whether they differ; telling the listeners
 * is a separate call to NotifyListeners. Sources and listeners are weak references, so an item or
 * image may go away at any time and is then passed over.
 */
#include "doc/items/curves/envelope.h"

#include <algorithm>

#include <wx/intl.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/item_visitor.h"

namespace qb {

ktEnvelope::ktEnvelope(const SymScalar& parameter, HBReal start, HBReal end, HBReal steps,
                       const ktItemWeakList& sources)
    : parameter_(parameter), start_(start), end_(end), steps_(steps), sources_(sources) {}

void ktEnvelope::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) { visitor.VisitEnvelope(*this, self); }

int ktEnvelope::GetDisplayKind() const { return kTraceDisplayKind; }

bool ktEnvelope::IsShown(const ItemLookup& lookup, bool ignoreVisible) const {
    // A drag hides the envelope even when ignoreVisible is set.
    return dragVisible_ && ktItem::IsShown(lookup, ignoreVisible);
}

std::wstring ktEnvelope::GetKindName() const { return wxGetTranslation(L"Envelope").ToStdWstring(); }

bool ktEnvelope::SetRange(const SymScalar& parameter, HBReal start, HBReal end, HBReal steps) {
    const auto text = [](const SymScalar& s) { return s.IsEmpty() ? std::wstring() : s.ToText(15); };
    // Worked out before the assignments below, which would make both sides equal.
    const bool changed =
        text(parameter) != text(parameter_) || start != start_ || end != end_ || steps != steps_;
    parameter_ = parameter;
    start_ = start;
    end_ = end;
    steps_ = steps;
    return changed;
}

HBReal ktEnvelope::GetStepSize() const {
    // From 0 to 10, one step gives 11, already past the end after the first sample; five steps
    // give 10 / 4 = 2.5, sampling 0, 2.5, 5, 7.5 and 10. This case also keeps the reciprocal below
    // away from zero.
    if (steps_ == HBReal(1.0)) return (end_ - start_) + HBReal(1.0);
    return (end_ - start_) * HBReal::Reciprocal(steps_ - HBReal(1.0));
}

bool ktEnvelope::UsesItem(const ktItemWeakRef& item) const {
    const ktItemPtr wanted = item.lock();
    // Without this test a deleted item would match any deleted source, since both lock to null.
    if (!wanted) return false;
    return std::any_of(sources_.begin(), sources_.end(),
                       [&](const ktItemWeakRef& source) { return source.lock() == wanted; });
}

void ktEnvelope::AddListener(const std::weak_ptr<ktEnvelopeItemListener>& listener) {
    PruneListeners();
    if (!listener.expired()) listeners_.push_back(listener);
}

void ktEnvelope::PruneListeners() {
    std::sort(listeners_.begin(), listeners_.end(),
              [](const auto& a, const auto& b) { return a.owner_before(b); });
    // Every gone listener goes, wherever the ordering put it: a gone listener keeps its
    // place in the ownership order, so pruning only the front would keep most of them.
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const auto& listener) { return listener.expired(); }),
                     listeners_.end());
}

void ktEnvelope::NotifyListeners(const ktItemWeakRef& self) {
    // A copy: a listener may add or prune listeners while it is told.
    const auto listeners = listeners_;
    // The lock keeps a listener alive during its call; one that goes away earlier in the loop is
    // skipped.
    for (const auto& reference : listeners)
        if (const auto listener = reference.lock()) listener->OnEnvelopeChanged(self);
}

}  // namespace qb
