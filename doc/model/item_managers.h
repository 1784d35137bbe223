#pragma once

// The document's item managers (see item_manager.h for when the document calls them):
//   ktAxesManager                the axis lines are never removed (nor dragged) with the
//                                rest of the selection: set aside before, selected again after
//   ktPermanentItemManager       the same for items whose display properties make them
//                                permanent
//   ktCongruenceConstraintManager, ktParallelConstraintManager
//                                the congruence and parallel sets: adds a line to a set or makes a new one,
//                                merges sets a new tie joins, cuts deleted lines out of their
//                                sets, drops sets left with nothing to tie, numbers the sets

#include "doc/items/parallel.h"
#include "doc/model/item_manager.h"

#include <list>
#include <memory>

namespace qb {

class ktDocItemRemover;

class ktAxesManager : public ktItemManager {
public:
    // Axes selections: none, the first axis, the second, both.
    static constexpr int kNoAxis = 0;
    static constexpr int kFirstAxis = 1;
    static constexpr int kSecondAxis = 2;
    static constexpr int kBothAxes = 3;

    // Remembers which axes are selected and deselects them.
    void SetAsideAxes(ktDoc& document);
    // Selects the remembered axes again.
    void RestoreAxes(ktDoc& document);
    int GetRememberedSelection() const { return selection_; }

    void BeforeRemoval(ktDoc& document, const ktItemWeakList& items,
                       const std::shared_ptr<ktDocCommandScope>& step) override;
    void AfterRemoval(ktDoc& document) override;

private:
    int selection_ = kNoAxis;
};

class ktPermanentItemManager : public ktItemManager {
public:
    void BeforeRemoval(ktDoc& document, const ktItemWeakList& items,
                       const std::shared_ptr<ktDocCommandScope>& step) override;
    void AfterRemoval(ktDoc& document) override;

private:
    ktItemWeakList setAside_;
};

// What the congruence and parallel managers share; each says which sets are its own,
// how two members are tied in the engine and how a new set item is made.
class ktConstraintSetManager : public ktItemManager {
public:
    // Weak references to every set of the manager's kind, in item-set order; false only
    // without a document.
    bool CollectSets(ktDoc& document, ktItemWeakList& sets) const;
    // Ties the two items: into the set that holds one of them, by merging the sets that
    // hold them, or as a new set. Empty when the two are tied already, an item is gone or
    // the engine refuses the tie.
    ktItemWeakRef Add(ktDoc& document, const ktItemWeakRef& first, const ktItemWeakRef& second, bool renumberFirst);
    // False, the set as it was, when the engine refuses to tie the object to the set.
    bool AddMember(ktDoc& document, ktMultiConstraintBase& set, const HBGObject& object);
    bool RemoveSelectedMembers(ktDoc& document, ktMultiConstraintBase& set);
    void RemoveMembers(ktDoc& document, ktMultiConstraintBase& set, const std::list<HBGObject>& objects);
    // The set that survives (the smaller number; the second on equal numbers); empty, both
    // sets as they were, when the engine refuses to tie them.
    ktItemWeakRef Merge(ktDoc& document, const ktItemWeakRef& first, const ktItemWeakRef& second,
                        ktDocItemRemover& remover);
    // The sets numbered 1, 2, 3 ... in the order of their present numbers.
    void Renumber(ktDoc& document);
    int GetNextSetNumber() const { return nextSetNumber_; }

    ktItemWeakRef FindItem(const ktDoc& document, const HBGObject& object) const override;
    void OnSelectionCleared(ktDoc& document) override;
    void BeforeRemoval(ktDoc& document, const ktItemWeakList& items,
                       const std::shared_ptr<ktDocCommandScope>& step) override;
    void OnItemRemoved(ktDoc& document, const ktItemWeakRef& item) override;
    void AfterRemoval(ktDoc& document) override;

protected:
    virtual bool IsOwnSet(const ktItem& item) const = 0;
    // The engine tie between two members; empty when the engine refuses it.
    virtual HBGObject Tie(ktDoc& document, const HBGObject& first, const HBGObject& second) = 0;
    virtual std::shared_ptr<ktMultiConstraintBase> MakeSet(const HBGObject& tie) = 0;

private:
    // Deletes the set's chain from the engine (silently: the document hears nothing).
    void DeleteChain(ktDoc& document, const ktMultiConstraintBase& set);
    void DeleteTies(ktDoc& document, const std::list<HBGObject>& ties);
    // The chain that ties the members in order.
    std::list<HBGObject> BuildChain(ktDoc& document, const std::list<HBGObject>& members);
    // The chain, true, when the engine ties every member to the next; else none (the ties
    // it made deleted again) and false.
    bool BuildWholeChain(ktDoc& document, const std::list<HBGObject>& members, std::list<HBGObject>& chain);

    // The engine objects of the items removed since the removal began (held, not the
    // items: a removal outside a framed one must not keep its items alive).
    std::list<HBGObject> removedObjects_;
    int nextSetNumber_ = 1;
};

class ktCongruenceConstraintManager : public ktConstraintSetManager {
protected:
    bool IsOwnSet(const ktItem& item) const override;
    HBGObject Tie(ktDoc& document, const HBGObject& first, const HBGObject& second) override;
    std::shared_ptr<ktMultiConstraintBase> MakeSet(const HBGObject& tie) override;
};

class ktParallelConstraintManager : public ktConstraintSetManager {
protected:
    bool IsOwnSet(const ktItem& item) const override;
    HBGObject Tie(ktDoc& document, const HBGObject& first, const HBGObject& second) override;
    std::shared_ptr<ktMultiConstraintBase> MakeSet(const HBGObject& tie) override;
};

}  // namespace qb
