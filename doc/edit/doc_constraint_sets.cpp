// ktDoc: parallel sets and the removal of the selection. A parallel relation among
// several lines is one set item that the parallel manager keeps: the action only opens
// the constraint scope and hands the two lines to the manager, which does its own search
// (two lines tied already answer nothing) and may merge two sets into one.

#include "doc/edit/item_add_steps.h"
#include "doc/items/congruence.h"
#include "doc/items/parallel.h"
#include "doc/model/doc_item_remover.h"
#include "doc/model/item_managers.h"
#include "doc/model/selection_type.h"

#include <wx/intl.h>

namespace qb {

namespace {
// The parallel marks or set of a line object; the first match in item-set order wins.
class ParallelEquivalenceVisitor : public ktItemVisitor {
public:
    explicit ParallelEquivalenceVisitor(const HBGObject& line) : line_(line) {}

    // Compares engine objects, not items, so the mark is found through whichever item stands for
    // the line. A mark whose annotated item is gone locks to null and is passed over.
    void VisitParallelAnnotation(ktParallelAnnotation& item, const ktItemWeakRef& self) override {
        if (!result_.expired()) return;
        const ktItemPtr annotated = item.GetAnnotatedItem().lock();
        if (annotated && annotated->GetEngineObject() == line_) result_ = self;
    }
    // A set matches when the line is any one of its members, so the answer may be a whole set
    // rather than a mark on this line alone.
    void VisitParallelConstraint(ktParallelConstraint& item, const ktItemWeakRef& self) override {
        if (result_.expired() && item.ContainsObject(line_)) result_ = self;
    }
    const ktItemWeakRef& GetResult() const { return result_; }

private:
    HBGObject line_;
    // Expired doubles as "nothing found yet": both visit methods test it before they write.
    ktItemWeakRef result_;
};

// The tic marks or congruence set of a segment object; the first match wins.
class CongruenceEquivalenceVisitor : public ktItemVisitor {
public:
    explicit CongruenceEquivalenceVisitor(const HBGObject& segment) : segment_(segment) {}

    void VisitCongruenceAnnotation(ktCongruenceAnnotation& item, const ktItemWeakRef& self) override {
        if (!result_.expired()) return;
        const ktItemPtr marked = item.GetMarkedItem().lock();
        if (marked && marked->GetEngineObject() == segment_) result_ = self;
    }
    // The expiry test comes first, so once a mark or set is found, later sets are not searched for
    // the segment.
    void VisitCongruenceConstraint(ktCongruenceConstraint& item, const ktItemWeakRef& self) override {
        if (result_.expired() && item.ContainsObject(segment_)) result_ = self;
    }
    const ktItemWeakRef& GetResult() const { return result_; }

private:
    HBGObject segment_;
    ktItemWeakRef result_;
};
}  // namespace

// Picks the manager by its dynamic type, the first match in managers_. The result is null when
// there is none, and both congruence adds then return an empty reference.
ktCongruenceConstraintManager* ktDoc::GetCongruenceManager() const {
    for (const auto& manager : managers_)
        if (auto* congruence = dynamic_cast<ktCongruenceConstraintManager*>(manager.get())) return congruence;
    return nullptr;
}

// The scope opens before any check, so a refusal leaves through its destructor with SetItem never
// called. Modify and SetItem run only for a live set. Unlike the parallel add, no selection type
// is tested here: which pairs can be tied is left to the manager.
ktItemWeakRef ktDoc::AddCongruenceConstraint(const ktItemWeakRef& first, const ktItemWeakRef& second,
                                             bool renumberFirst) {
    ConstraintScope scope(this, wxS("Add Congruence Constraint"));
    ktCongruenceConstraintManager* manager = GetCongruenceManager();
    if (manager == nullptr) return {};
    const ktItemWeakRef set = manager->Add(*this, first, second, renumberFirst);
    if (set.expired()) return {};
    Modify(true);
    // Names the set in the report the scope leaves for the solve, and keeps the step from being
    // discarded.
    scope.SetItem(set);
    return set;
}

ktItemWeakRef ktDoc::AddCongruenceConstraint(const ktItemWeakRef& first, const ktItemWeakRef& second,
                                             const ktItemWeakRef& third, bool renumberFirst) {
    ConstraintScope scope(this, wxS("Add Congruence Constraint"));
    ktCongruenceConstraintManager* manager = GetCongruenceManager();
    if (manager == nullptr) return {};
    // Two ties in a chain; the second may be refused (tied already) without undoing the first.
    const ktItemWeakRef firstTie = manager->Add(*this, first, second, renumberFirst);
    const ktItemWeakRef secondTie = manager->Add(*this, second, third, renumberFirst);
    // Tested after both adds, since the second may merge sets: should that expire the first
    // reference, the second answer is used. If first and second were tied already and only the
    // second pair is new, firstTie is empty and secondTie is returned.
    const ktItemWeakRef set = firstTie.expired() ? secondTie : firstTie;
    if (set.expired()) return {};
    Modify(true);
    scope.SetItem(set);
    return set;
}

ktItemWeakRef ktDoc::FindEquivalentCongruence(const HBGObject& segment) {
    CongruenceEquivalenceVisitor search(segment);
    VisitItems(search, false);
    return search.GetResult();
}

// Returns a new mark, or whatever already ties or marks the segment, which can be a congruence set
// instead of an annotation.
ktItemWeakRef ktDoc::AddCongruenceAnnotation(const ktItemWeakRef& segment) {
    const ktSelectionType type = FindSelectionType(segment);
    // Type 3 counts only together with 11, while 13 or 18 is enough alone: a selection with 3 but
    // none of the others is refused.
    if (!(type.Contains(3) && type.Contains(11)) && !type.Contains(13) && !type.Contains(18)) return {};
    const ktItemPtr item = segment.lock();
    if (!item || itemSet_ == nullptr) return {};
    const HBGObject object = item->GetEngineObject();
    if (!object) return {};
    const ktItemWeakRef existing = ShowEquivalent(FindEquivalentCongruence(object));
    // Returns before the scope is opened, so an equivalent that is already there gets no second
    // mark and no add step.
    if (!existing.expired()) return existing;

    ConstraintScope scope(this, wxS("Add Congruence Annotation"));
    auto annotation = std::make_shared<ktCongruenceAnnotation>(segment);
    return EnterScopedItem(*this, scope, annotation);
}

ktParallelConstraintManager* ktDoc::GetParallelManager() const {
    for (const auto& manager : managers_)
        if (auto* parallel = dynamic_cast<ktParallelConstraintManager*>(manager.get())) return parallel;
    return nullptr;
}

ktItemWeakRef ktDoc::AddParallelConstraint(const ktItemWeakRef& first, const ktItemWeakRef& second,
                                           bool renumberFirst) {
    ConstraintScope scope(this, wxS("Add Parallel Constraint"));
    ktParallelConstraintManager* manager = GetParallelManager();
    if (manager == nullptr) return {};
    // Only straight lines are tied by a zero angle.
    if (!FindSelectionType(first, second).Contains(12)) return {};
    // The pair has passed the type test by now, so an expired answer here is the manager's own
    // refusal.
    const ktItemWeakRef set = manager->Add(*this, first, second, renumberFirst);
    if (set.expired()) return {};
    Modify(true);
    scope.SetItem(set);
    return set;
}

// Ties first to second and second to third, never first to third directly: the shared second line
// links the two.
ktItemWeakRef ktDoc::AddParallelConstraint(const ktItemWeakRef& first, const ktItemWeakRef& second,
                                           const ktItemWeakRef& third, bool renumberFirst) {
    ConstraintScope scope(this, wxS("Add Parallel Constraint"));
    ktParallelConstraintManager* manager = GetParallelManager();
    if (manager == nullptr) return {};
    // Each pair is tested on its own, so an unsuitable one loses only its own tie. If first and
    // second fail the type test but second and third pass, the call still succeeds with secondTie.
    const auto tie = [&](const ktItemWeakRef& a, const ktItemWeakRef& b) -> ktItemWeakRef {
        if (!FindSelectionType(a, b).Contains(12)) return {};
        return manager->Add(*this, a, b, renumberFirst);
    };
    const ktItemWeakRef firstTie = tie(first, second);
    const ktItemWeakRef secondTie = tie(second, third);
    const ktItemWeakRef set = firstTie.expired() ? secondTie : firstTie;
    if (set.expired()) return {};
    Modify(true);
    scope.SetItem(set);
    return set;
}

// Searches by engine object through the document's items; the result is expired when the line has
// neither mark nor set.
ktItemWeakRef ktDoc::FindEquivalentParallel(const HBGObject& line) {
    ParallelEquivalenceVisitor search(line);
    VisitItems(search, false);
    return search.GetResult();
}

ktItemWeakRef ktDoc::AddParallelAnnotation(const ktItemWeakRef& line) {
    const ktSelectionType type = FindSelectionType(line);
    // Any one of the three types is enough here, whereas the congruence mark needs 3 paired with
    // 11.
    if (!type.Contains(3) && !type.Contains(12) && !type.Contains(17)) return {};
    const ktItemPtr item = line.lock();
    if (!item || itemSet_ == nullptr) return {};
    const HBGObject object = item->GetEngineObject();
    if (!object) return {};
    // An expired search result goes through ShowEquivalent as well; only a live answer ends the
    // add early.
    const ktItemWeakRef existing = ShowEquivalent(FindEquivalentParallel(object));
    if (!existing.expired()) return existing;

    ConstraintScope scope(this, wxS("Add Parallel Annotation"));
    auto annotation = std::make_shared<ktParallelAnnotation>(line);
    return EnterScopedItem(*this, scope, annotation);
}

// Also the removal path of the convert and relax actions, which first make one item the whole
// selection. Without a remover nothing is announced or removed.
void ktDoc::DeleteSelectedItems() {
    const std::shared_ptr<ktDocItemRemover> remover = GetItemRemover();
    if (!remover) return;
    // Taken before the removal, while the items are still selected, so the notice can name them.
    const ktItemWeakList selected = GetSelectedItems();
    // This notice must precede RemoveSelection: its listeners get the items while they are still
    // in the document, along with the remover's step.
    NotifyItemsRemoving(selected, remover->GetStep());
    remover->RemoveSelection();
    NotifyItemsRemoved();
}

}  // namespace qb
