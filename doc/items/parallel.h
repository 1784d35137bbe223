#pragma once

// Constraint sets and the parallel items.
//   ktMultiConstraintBase  one item for a whole set of engine constraints that tie
//                          consecutive members together (a chain); one selection flag
//                          per member, so that one line of the set can be selected
//   ktParallelConstraint   the set of lines held parallel (engine angle edges, type 50)
//   ktParallelAnnotation   the parallel marks of one line, constraining nothing
// The document's set manager makes the sets, rebuilds their chains and numbers them.

#include <list>
#include <string>
#include <vector>

#include "doc/items/item.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

class ktResult;

class ktMultiConstraintBase : public ktItem {
  public:
    // The first engine constraint of the chain.
    explicit ktMultiConstraintBase(const HBGObject& constraint);

    int GetDisplayKind() const override;
    int GetCategory() const override;
    // Any member selected.
    bool IsSelected() const override;
    // Every member flag: one more member than constraints.
    void SetSelected(bool selected) override;
    int GetConstraintKind() const override;
    bool IsMultiConstraint() const override { return true; }

    // The set ties this engine object.
    virtual bool ContainsObject(const HBGObject& object) const = 0;
    // The distinct members in chain order (appended to the list when asked).
    virtual void GetMemberObjects(std::list<HBGObject>& members, bool append) const = 0;
    virtual HBGObject GetFirstMemberObject() const = 0;

    const std::list<HBGObject>& GetConstraintObjects() const { return constraints_; }
    // A new chain; the selection is cleared.
    void SetConstraintObjects(const std::list<HBGObject>& constraints);
    // No member selected, and no engine constraint of the chain either.
    void ClearSelection();
    // The flag of one member (a click on one line of the set); the flags grow as needed.
    void SetMemberFlag(int index, bool value);
    bool GetMemberFlag(int index) const;
    int GetSetNumber() const { return setNumber_; }
    void SetSetNumber(int number) { setNumber_ = number; }

  private:
    std::list<HBGObject> constraints_;
    std::vector<bool> memberFlags_;
    int setNumber_ = 0;
};

class ktParallelConstraint : public ktMultiConstraintBase {
  public:
    using ktMultiConstraintBase::ktMultiConstraintBase;

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    // The member lines' items, an empty reference for a line without one.
    void GetParents(ktItemWeakList& parents, const ItemLookup& lookup) const override;
    // "parallel".
    std::wstring GetKindName() const override;
    bool ContainsObject(const HBGObject& object) const override;
    void GetMemberObjects(std::list<HBGObject>& members, bool append) const override;
    HBGObject GetFirstMemberObject() const override;
};

class ktParallelAnnotation : public ktItem, public ktAnnotation {
  public:
    // Starts with the tic count last applied by a parallel annotation.
    explicit ktParallelAnnotation(const ktItemWeakRef& item);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    // Remembers the block's tic count for the marks drawn from now on.
    void ApplyDrawingStyle(const ktDisplayProperties& properties) override;
    int GetDisplayKind() const override;
    // The item's masks with the tic count; no text properties.
    void GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const override;
    int GetCategory() const override;
    bool IsSelected() const override { return selected_; }
    void SetSelected(bool selected) override { selected_ = selected; }
    // "parallel annotation".
    std::wstring GetKindName() const override;
    // An empty result: a mark has no value.
    void GetCurrentResult(ktResult& result) const;

    const ktItemWeakRef& GetAnnotatedItem() const { return item_; }

    // The tic count parallel marks are drawn with (the annotation views read it).
    static int GetCurrentTicCount();
    static void SetCurrentTicCount(int count);

  private:
    bool selected_ = false;
    ktItemWeakRef item_;
};

}  // namespace qb
