#pragma once

// ktSelectPastedItemsVisitor: tells the items a paste brought from those the document had
// before it. Walked over the document in four phases: 0 before the paste records every
// item; 1 after it selects the new ones; 2 looks for an old item that a new one coincides
// with (the paste must then be nudged aside to be seen at all); 3 deselects the pasted
// labels, and the pasted points when other kinds came along, so that what stays selected
// is what the user will want to drag. Needs only the document layer (the paste fuzz
// target walks it too).

#include <memory>
#include <set>
#include <vector>

#include "doc/items/item.h"
#include "doc/items/item_reference.h"
#include "doc/items/item_visitor.h"
#include "doc/items/label.h"
#include "doc/items/point.h"

namespace qb {

class ktSelectPastedItemsVisitor : public ktItemVisitor {
public:
    enum Phase { kRecordBefore = 0, kSelectPasted = 1, kFindOverlap = 2, kDeselectMarkers = 3 };

    void SetPhase(Phase phase) { phase_ = phase; }

    void Visit(ktItem& item, const ktItemWeakRef& self) override {
        switch (phase_) {
            case kRecordBefore:
                before_.insert(self);
                break;
            case kSelectPasted:
                if (before_.count(self) != 0) break;
                item.SetSelected(true);
                pasted_.push_back(self);
                if (!IsPoint(item) && !IsLabel(item)) otherKinds_ = true;
                break;
            case kFindOverlap:
                if (overlap_ || item.IsSelected()) break;
                for (const ktItemWeakRef& pasted : pasted_) {
                    if (item.IsEquivalentTo(pasted)) {
                        overlap_ = true;
                        break;
                    }
                }
                break;
            case kDeselectMarkers:
                if (IsLabel(item) || (otherKinds_ && IsPoint(item))) item.SetSelected(false);
                break;
        }
    }

    const std::vector<ktItemWeakRef>& GetPasted() const { return pasted_; }
    bool FoundOverlap() const { return overlap_; }
    bool PastedOtherKinds() const { return otherKinds_; }

private:
    static bool IsPoint(const ktItem& item) { return dynamic_cast<const ktPoint*>(&item) != nullptr; }
    static bool IsLabel(const ktItem& item) { return dynamic_cast<const ktLabel*>(&item) != nullptr; }

    Phase phase_ = kRecordBefore;
    std::set<ktItemWeakRef, std::owner_less<ktItemWeakRef>> before_;
    std::vector<ktItemWeakRef> pasted_;
    bool overlap_ = false;
    bool otherKinds_ = false;
};

}  // namespace qb
