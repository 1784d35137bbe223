#pragma once

// The congruence items:
//   ktCongruenceConstraint  the set of segments held equally long: a chain of engine
//                           congruences (types 43 and 44), each relating two segments
//   ktCongruenceAnnotation  the tic marks on one segment, constraining nothing
// The document's congruence manager makes the sets (as the parallel manager does).

#include <list>
#include <string>

#include "doc/items/parallel.h"

namespace qb {

class ktCongruenceConstraint : public ktMultiConstraintBase {
  public:
    using ktMultiConstraintBase::ktMultiConstraintBase;

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    // The member segments' items, an empty reference for a segment without one.
    void GetParents(ktItemWeakList& parents, const ItemLookup& lookup) const override;
    // "congruence".
    std::wstring GetKindName() const override;
    bool ContainsObject(const HBGObject& object) const override;
    void GetMemberObjects(std::list<HBGObject>& members, bool append) const override;
    HBGObject GetFirstMemberObject() const override;
};

class ktCongruenceAnnotation : public ktItem, public ktAnnotation {
  public:
    // Starts with the tic count last applied by a congruence annotation.
    explicit ktCongruenceAnnotation(const ktItemWeakRef& item);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    // Remembers the block's tic count for the annotations made from now on.
    void ApplyDrawingStyle(const ktDisplayProperties& properties) override;
    int GetDisplayKind() const override;
    // The item's masks with the tic count; no text properties.
    void GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const override;
    int GetCategory() const override;
    bool IsSelected() const override { return selected_; }
    void SetSelected(bool selected) override { selected_ = selected; }
    // "congruence annotation".
    std::wstring GetKindName() const override;
    // An empty result: a mark has no value.
    void GetCurrentResult(ktResult& result) const;

    const ktItemWeakRef& GetMarkedItem() const { return item_; }

    static int GetCurrentTicCount();
    static void SetCurrentTicCount(int count);

  private:
    bool selected_ = false;
    ktItemWeakRef item_;
};

}  // namespace qb
