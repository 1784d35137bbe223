/*
 * Carries selection and constraint sets through a removal: what must survive is taken out of the
 * selection beforehand, and sets are cut, dropped and renumbered afterwards. A set's members are
 * tied in the engine as a chain, each to the next, so a change of membership deletes the old chain
 * and builds another from a member list read beforehand. Sets are found afresh by walking the
 * document's items; what lasts between calls is the remembered axes, the items set aside, the
 * removed engine objects and the next set number. BeforeRemoval starts these records and
 * AfterRemoval uses them, so the two must come as a pair.
 */
#include "doc/model/item_managers.h"

#include "doc/items/congruence.h"
#include "doc/items/line_items.h"
#include "doc/model/doc.h"
#include "doc/model/doc_item_remover.h"
#include "engine/constraint/constraint_engine.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace qb {

// --- Axes -----------------------------------------------------------------------------------------

namespace {
// Which axes are selected (bit 0 the first, bit 1 the second).
class AxesSelectionVisitor : public ktItemVisitor {
public:
    // Axis type 0 gives the first bit and any other type the second. The bits are or-ed, so both
    // axes selected give 1 | 2 = 3, and meeting the same kind twice changes nothing.
    void VisitLineAxis(ktLineAxis& item, const ktItemWeakRef&) override {
        if (item.IsSelected()) sum_ |= item.GetAxisType() == 0 ? ktAxesManager::kFirstAxis : ktAxesManager::kSecondAxis;
    }
    int GetSum() const { return sum_; }

private:
    int sum_ = 0;
};

// Selects or deselects the axes an axes selection names.
class AxesSelectVisitor : public ktItemVisitor {
public:
    AxesSelectVisitor(bool value, int axes) : value_(value), axes_(axes) {}
    // Acts on an axis only when its bit is in the mask. With axes_ = 2 the first axis gives 1 & 2
    // = 0 and keeps whatever selection state it has; a mask of 0 touches no axis.
    void VisitLineAxis(ktLineAxis& item, const ktItemWeakRef&) override {
        const int bit = item.GetAxisType() == 0 ? ktAxesManager::kFirstAxis : ktAxesManager::kSecondAxis;
        if ((axes_ & bit) != 0) item.SetSelected(value_);
    }

private:
    bool value_;
    int axes_;
};
}  // namespace

// Two walks: the first reads which axes are selected, the second deselects just those. The mask
// has to be complete before the second walk, since deselecting destroys what the first one reads.
void ktAxesManager::SetAsideAxes(ktDoc& document) {
    selection_ = kNoAxis;
    AxesSelectionVisitor survey;
    document.VisitItems(survey, false);
    selection_ = survey.GetSum();
    // The mask is stored before this return, so with no axis selected a later RestoreAxes finds 0
    // and does not bring back axes from an earlier removal.
    if (selection_ == kNoAxis) return;
    AxesSelectVisitor deselect(false, selection_);
    document.VisitItems(deselect, false);
    document.MarkSelectionOutOfDate();
}

// The mask stays set afterwards, so GetRememberedSelection still answers and a second call would
// select the same axes again.
void ktAxesManager::RestoreAxes(ktDoc& document) {
    AxesSelectVisitor select(true, selection_);
    document.VisitItems(select, false);
    document.MarkSelectionOutOfDate();
}

void ktAxesManager::BeforeRemoval(ktDoc& document, const ktItemWeakList&, const std::shared_ptr<ktDocCommandScope>&) {
    SetAsideAxes(document);
}

void ktAxesManager::AfterRemoval(ktDoc& document) { RestoreAxes(document); }

// --- Permanent items --------------------------------------------------------------------------------

void ktPermanentItemManager::BeforeRemoval(ktDoc& document, const ktItemWeakList& items,
                                           const std::shared_ptr<ktDocCommandScope>&) {
    // Drops what an earlier removal set aside, in case its AfterRemoval did not run; those items
    // would otherwise be selected again after this one.
    setAside_.clear();
    for (const ktItemWeakRef& reference : items) {
        const ktItemPtr item = reference.lock();
        // Permanence is asked for the item's own display kind, so the same properties can make one
        // kind of item permanent and not another.
        if (!item || !item->GetDisplayProperties().GetPermanent(item->GetDisplayKind())) continue;
        item->SetSelected(false);
        // Kept as a weak reference: setting an item aside does not keep it alive, and AfterRemoval
        // passes over one that has gone meanwhile.
        setAside_.push_back(item);
    }
    if (!setAside_.empty()) {
        document.MarkSelectionOutOfDate();
        document.RefreshViews();
    }
}

void ktPermanentItemManager::AfterRemoval(ktDoc& document) {
    for (const ktItemWeakRef& reference : setAside_)
        if (const ktItemPtr item = reference.lock()) item->SetSelected(true);
    // Tested before the list is cleared, so a removal that set nothing aside leaves the
    // selection's state alone.
    if (!setAside_.empty()) document.MarkSelectionOutOfDate();
    setAside_.clear();
}

// --- Constraint sets ------------------------------------------------------------------------------

namespace {
// Told about the old ties as the manager deletes them: they are the set's own business,
// not removals of the document.
class SetChainDeletionHandler final : public HBGObjectNotificationHandler {
public:
    void Notified(const HBGObject&) override {}
};

// Collects the sets a manager owns.
class OwnSetsVisitor : public ktItemVisitor {
public:
    // Takes the test as a function because the manager's IsOwnSet is protected and differs by kind
    // of set. References are gathered during the walk and acted on after it, so callers may add or
    // remove items without disturbing the visit.
    explicit OwnSetsVisitor(std::function<bool(const ktItem&)> isOwn) : isOwn_(std::move(isOwn)) {}
    void Visit(ktItem& item, const ktItemWeakRef& self) override {
        if (isOwn_(item)) sets_.push_back(self);
    }
    const ktItemWeakList& GetSets() const { return sets_; }

private:
    std::function<bool(const ktItem&)> isOwn_;
    ktItemWeakList sets_;
};
}  // namespace

// Replaces what the list held rather than adding to it. The references are weak, so callers lock
// each one again before use: a set may go while the list is being worked through.
bool ktConstraintSetManager::CollectSets(ktDoc& document, ktItemWeakList& sets) const {
    OwnSetsVisitor visitor([this](const ktItem& item) { return IsOwnSet(item); });
    document.VisitItems(visitor, false);
    sets = visitor.GetSets();
    return true;
}

// Deletes the ties in the engine but leaves the set's own list naming them. A caller must then
// give the set a new list or remove the set.
void ktConstraintSetManager::DeleteChain(ktDoc& document, const ktMultiConstraintBase& set) {
    DeleteTies(document, set.GetConstraintObjects());
}

void ktConstraintSetManager::DeleteTies(ktDoc& document, const std::list<HBGObject>& ties) {
    if (!document.HasEngine()) return;
    SetChainDeletionHandler silent;
    constraint_engine* engine = document.GetEngine();
    for (const HBGObject& constraint : ties) {
        // A tie the engine deleted already (with a member line) is not deleted again. Whether
        // it is still among the engine's objects decides, not whether it has a value: a tie
        // that failed to solve (the conflict the user relaxes) has none and must go too.
        // Not solved tie by tie: the document solves once the set has changed, and keeps
        // the figure to go back to should that fail. A solve here that cannot meet the
        // figure would leave it half moved (a segment's line off its ends), and the next
        // tie's deletion would take that figure as the one to go back to.
        if (constraint && engine->IndexOfObject(constraint) >= 0) engine->DeleteObject(constraint, &silent, false);
    }
}

// Ties neighbours in list order: A, B, C gives A-B and B-C. An empty list or a single member gives
// no tie. A refused link is left out and the walk goes on, so the result may be shorter than one
// less than the members; BuildWholeChain is the one that checks this.
std::list<HBGObject> ktConstraintSetManager::BuildChain(ktDoc& document, const std::list<HBGObject>& members) {
    std::list<HBGObject> chain;
    for (auto it = members.begin(); it != members.end() && std::next(it) != members.end(); ++it) {
        HBGObject tie = Tie(document, *it, *std::next(it));
        if (tie) chain.push_back(std::move(tie));
    }
    return chain;
}

// A set shows every member tied to the next. Where the engine refuses a link (the two lines
// are held at another angle already), the set would show a relation the figure does not
// keep, and read back it would come apart into the sets its ties make: the new chain goes
// and the sets keep the chains of the members they had.
bool ktConstraintSetManager::BuildWholeChain(ktDoc& document, const std::list<HBGObject>& members,
                                             std::list<HBGObject>& chain) {
    chain = BuildChain(document, members);
    // A whole chain has one tie fewer than members: 3 members need 2 ties, and 1 tie means a link
    // was refused. A single member counts as whole with an empty chain.
    if (chain.size() + 1 == members.size()) return true;
    DeleteTies(document, chain);
    chain.clear();
    return false;
}

// The new object goes to the end of the chain, so it is tied directly to the last member alone.
// Even on refusal the old ties are gone from the engine: the set gets newly made ties between its
// former members, so handles to the earlier ties must not be kept.
bool ktConstraintSetManager::AddMember(ktDoc& document, ktMultiConstraintBase& set, const HBGObject& object) {
    if (!document.HasEngine()) return false;
    std::list<HBGObject> had;
    set.GetMemberObjects(had, false);
    std::list<HBGObject> members = had;
    members.push_back(object);
    DeleteChain(document, set);
    std::list<HBGObject> chain;
    const bool whole = BuildWholeChain(document, members, chain);
    set.SetConstraintObjects(whole ? chain : BuildChain(document, had));
    return whole;
}

// Members left on either side of a removed one are tied to each other: with B flagged in A, B, C,
// D the new chain is A-C, C-D. Returns true when members left, which tells BeforeRemoval that the
// figure changed. One remaining member gives an empty chain, as none does.
bool ktConstraintSetManager::RemoveSelectedMembers(ktDoc& document, ktMultiConstraintBase& set) {
    if (!document.HasEngine()) return false;
    std::list<HBGObject> members;
    set.GetMemberObjects(members, false);
    std::list<HBGObject> kept;
    int index = 0;
    for (const HBGObject& member : members) {
        // Flags go by position in the member list, so the index must advance for every member,
        // kept or not.
        if (!set.GetMemberFlag(index++)) kept.push_back(member);
    }
    // With nothing flagged the set is left before its chain is touched, keeping its existing ties.
    if (kept.size() == members.size()) return false;
    DeleteChain(document, set);
    // A set whose members all go keeps no tie: its list empties and the removal takes
    // the set itself (a set left holding deleted ties would never be removed).
    set.SetConstraintObjects(kept.empty() ? std::list<HBGObject>() : BuildChain(document, kept));
    document.MarkSymbolicResultsPending();
    return true;
}

// Cuts members by engine object where RemoveSelectedMembers goes by flag. The list may name
// objects that are not members, or name one twice; neither changes the result. Fewer than two
// members left give the set an empty list, by which AfterRemoval knows to remove it.
void ktConstraintSetManager::RemoveMembers(ktDoc& document, ktMultiConstraintBase& set,
                                           const std::list<HBGObject>& objects) {
    if (!document.HasEngine()) return;
    std::list<HBGObject> members;
    set.GetMemberObjects(members, false);
    std::list<HBGObject> kept;
    for (const HBGObject& member : members)
        if (std::find(objects.begin(), objects.end(), member) == objects.end()) kept.push_back(member);
    if (kept.size() == members.size()) return;
    DeleteChain(document, set);
    std::list<HBGObject> chain;
    if (kept.size() > 1) chain = BuildChain(document, kept);
    set.SetConstraintObjects(chain);
    if (chain.size() != members.size()) document.MarkSymbolicResultsPending();
}

// Both chains are replaced by one through all members, the first set's before the second's: A-B
// and C-D become A-B, B-C, C-D. The member lists are read before either chain is deleted, because
// a refusal rebuilds both sets from them.
ktItemWeakRef ktConstraintSetManager::Merge(ktDoc& document, const ktItemWeakRef& first, const ktItemWeakRef& second,
                                            ktDocItemRemover& remover) {
    const ktItemLock<ktMultiConstraintBase> a(first);
    const ktItemLock<ktMultiConstraintBase> b(second);
    if (!a || !b || !document.HasEngine()) return {};
    std::list<HBGObject> firstMembers;
    std::list<HBGObject> secondMembers;
    a->GetMemberObjects(firstMembers, false);
    b->GetMemberObjects(secondMembers, true);
    std::list<HBGObject> members = firstMembers;
    members.insert(members.end(), secondMembers.begin(), secondMembers.end());
    DeleteChain(document, *a);
    DeleteChain(document, *b);
    std::list<HBGObject> chain;
    if (!BuildWholeChain(document, members, chain)) {
        a->SetConstraintObjects(BuildChain(document, firstMembers));
        b->SetConstraintObjects(BuildChain(document, secondMembers));
        return {};
    }
    // Only the item and its number depend on this choice; the chain is the same whichever set
    // survives. Numbers 2 and 5 keep the set numbered 2.
    const bool keepFirst = a->GetSetNumber() < b->GetSetNumber();
    ktMultiConstraintBase& survivor = keepFirst ? *a : *b;
    survivor.SetConstraintObjects(chain);
    // The other set still lists ties that were deleted above, so it has to go. Renumbering follows
    // the removal, so that the removed set takes no number.
    remover.RemoveItem(keepFirst ? second : first, false);
    Renumber(document);
    return keepFirst ? first : second;
}

// Closes gaps: sets numbered 2, 5 and 7 become 1, 2 and 3, and the next new set gets 4. The sort
// is stable, so sets with equal numbers keep their item-set order. With no sets the next number is
// 1 again.
void ktConstraintSetManager::Renumber(ktDoc& document) {
    ktItemWeakList collected;
    CollectSets(document, collected);
    std::vector<std::shared_ptr<ktMultiConstraintBase>> sets;
    for (const ktItemWeakRef& reference : collected)
        if (auto set = std::dynamic_pointer_cast<ktMultiConstraintBase>(reference.lock())) sets.push_back(set);
    std::stable_sort(sets.begin(), sets.end(),
                     [](const auto& x, const auto& y) { return x->GetSetNumber() < y->GetSetNumber(); });
    int number = 0;
    for (const auto& set : sets) set->SetSetNumber(++number);
    nextSetNumber_ = number + 1;
}

// Finds which sets hold the two objects and picks one of four cases: one set grows, two sets
// merge, a shared set means nothing to do, or a new set is made. An empty result therefore does
// not tell a refusal from a pair already in one set.
ktItemWeakRef ktConstraintSetManager::Add(ktDoc& document, const ktItemWeakRef& first, const ktItemWeakRef& second,
                                          bool renumberFirst) {
    const ktItemPtr itemA = first.lock();
    const ktItemPtr itemB = second.lock();
    if (!itemA || !itemB) return {};
    // Merging removes a set: one removal for the whole add.
    const std::shared_ptr<ktDocItemRemover> remover = document.GetItemRemover();
    if (!remover) return {};
    // Done before any set is looked up or made, so a new set takes the number right after the
    // existing ones.
    if (renumberFirst) Renumber(document);
    const HBGObject a = itemA->GetEngineObject();
    const HBGObject b = itemB->GetEngineObject();
    if (!a || !b) return {};

    ktItemWeakList sets;
    CollectSets(document, sets);
    ktItemWeakRef holdsA;
    ktItemWeakRef holdsB;
    // The search runs through every set without stopping, so if several held the same object, the
    // last in item-set order would be used.
    for (const ktItemWeakRef& reference : sets) {
        const ktItemLock<ktMultiConstraintBase> set(reference);
        if (!set) continue;
        if (set->ContainsObject(a)) holdsA = reference;
        if (set->ContainsObject(b)) holdsB = reference;
    }
    const ktItemLock<ktMultiConstraintBase> setA(holdsA);
    const ktItemLock<ktMultiConstraintBase> setB(holdsB);
    if (setA && !setB) return AddMember(document, *setA, b) ? holdsA : ktItemWeakRef();
    if (setB && !setA) return AddMember(document, *setB, a) ? holdsB : ktItemWeakRef();
    if (setA && setB) {
        if (SameItem(holdsA, holdsB)) return {};
        return Merge(document, holdsA, holdsB, *remover);
    }
    const HBGObject tie = Tie(document, a, b);
    if (!tie || document.GetItemSet() == nullptr) return {};
    const std::shared_ptr<ktMultiConstraintBase> set = MakeSet(tie);
    // The number is taken and advanced together: with nextSetNumber_ at 3 the new set becomes 3
    // and the one after it 4. Each manager counts for itself, so a congruence set and a parallel
    // set can bear the same number.
    set->SetSetNumber(nextSetNumber_++);
    document.GetItemSet()->Insert(set);
    return set;
}

// Looks among the ties, not the members: a tie has no item of its own and is answered by its set,
// while a member line is not found here. The cast is needed because the item walk takes a
// changeable document; this search itself alters no set.
ktItemWeakRef ktConstraintSetManager::FindItem(const ktDoc& document, const HBGObject& object) const {
    ktItemWeakList sets;
    CollectSets(const_cast<ktDoc&>(document), sets);
    for (const ktItemWeakRef& reference : sets) {
        const ktItemLock<ktMultiConstraintBase> set(reference);
        if (!set) continue;
        for (const HBGObject& constraint : set->GetConstraintObjects())
            if (constraint == object) return reference;
    }
    return {};
}

void ktConstraintSetManager::OnSelectionCleared(ktDoc& document) {
    ktItemWeakList sets;
    CollectSets(document, sets);
    for (const ktItemWeakRef& reference : sets)
        if (const ktItemLock<ktMultiConstraintBase> set(reference); set) set->ClearSelection();
}

// Treats the two kinds of item in the list differently. An own set loses its flagged members at
// once; any other item has its engine object noted, so that AfterRemoval can cut it out of the
// sets.
void ktConstraintSetManager::BeforeRemoval(ktDoc& document, const ktItemWeakList& items,
                                           const std::shared_ptr<ktDocCommandScope>& step) {
    removedObjects_.clear();
    for (const ktItemWeakRef& reference : items) {
        const ktItemPtr item = reference.lock();
        if (!item) continue;
        if (IsOwnSet(*item)) {
            // The static cast relies on IsOwnSet having just confirmed the type, so an override
            // must accept nothing but classes derived from ktMultiConstraintBase.
            auto& set = static_cast<ktMultiConstraintBase&>(*item);
            if (RemoveSelectedMembers(document, set) && step) {
                // The cut has already changed the figure, so the step must be stored even if no
                // item is removed in the end.
                step->SetDiscard(false);
                document.MarkSymbolicResultsPending();
            }
            // A set that still ties something stays; only its selected lines left it.
            if (!set.GetConstraintObjects().empty()) {
                set.SetSelected(false);
                document.MarkSelectionOutOfDate();
                document.RefreshViews();
            }
        } else if (HBGObject object = item->GetEngineObject()) {
            removedObjects_.push_back(std::move(object));
        }
    }
}

// May note an object that BeforeRemoval noted already; the repeat does no harm, since
// RemoveMembers only asks whether a member is in the list.
void ktConstraintSetManager::OnItemRemoved(ktDoc&, const ktItemWeakRef& item) {
    if (const ktItemPtr locked = item.lock())
        if (HBGObject object = locked->GetEngineObject()) removedObjects_.push_back(std::move(object));
}

void ktConstraintSetManager::AfterRemoval(ktDoc& document) {
    const std::shared_ptr<ktDocItemRemover> remover = document.GetItemRemover();
    if (remover) {
        // Works on a copy because removing an emptied set below can report back through
        // OnItemRemoved, which adds to removedObjects_.
        const std::list<HBGObject> objects = removedObjects_;
        if (!objects.empty()) {
            ktItemWeakList sets;
            CollectSets(document, sets);
            for (const ktItemWeakRef& reference : sets) {
                const ktItemLock<ktMultiConstraintBase> set(reference);
                if (!set) continue;
                RemoveMembers(document, *set, objects);
                // Also takes a set whose list was empty before this call, not just one that
                // RemoveMembers emptied now.
                if (set->GetConstraintObjects().empty()) remover->RemoveItem(reference, false);
            }
        }
        // Runs even when no object was noted, because a set removed by itself also leaves a gap in
        // the numbers.
        Renumber(document);
    }
    removedObjects_.clear();
}

// --- Congruence sets ------------------------------------------------------------------------------

bool ktCongruenceConstraintManager::IsOwnSet(const ktItem& item) const {
    return dynamic_cast<const ktCongruenceConstraint*>(&item) != nullptr;
}

// Hands on the engine's answer as it is; BuildChain and Add take an empty object as a refusal.
HBGObject ktCongruenceConstraintManager::Tie(ktDoc& document, const HBGObject& first, const HBGObject& second) {
    return document.GetEngine()->AddCongruence(first, second);
}

std::shared_ptr<ktMultiConstraintBase> ktCongruenceConstraintManager::MakeSet(const HBGObject& tie) {
    return std::make_shared<ktCongruenceConstraint>(tie);
}

// --- Parallel sets --------------------------------------------------------------------------------

bool ktParallelConstraintManager::IsOwnSet(const ktItem& item) const {
    return dynamic_cast<const ktParallelConstraint*>(&item) != nullptr;
}

// Here the engine reports acceptance separately, so its result is replaced by an empty object when
// the flag is false. Without that, BuildChain would count a refused tie as a link and take the
// chain for whole.
HBGObject ktParallelConstraintManager::Tie(ktDoc& document, const HBGObject& first, const HBGObject& second) {
    bool accepted = false;
    HBGObject tie = document.GetEngine()->AddParallelConstraint(first, second, accepted);
    return accepted ? tie : HBGObject();
}

std::shared_ptr<ktMultiConstraintBase> ktParallelConstraintManager::MakeSet(const HBGObject& tie) {
    return std::make_shared<ktParallelConstraint>(tie);
}

}  // namespace qb
