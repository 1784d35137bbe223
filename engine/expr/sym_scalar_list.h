#pragma once

// Lists of expressions on the engine's circular list (hb_list.h).
//
//   SymScalarList          heap SymScalar handles owned by the list (each insertion
//                          stores a new copy of the given handle, sharing its node)
//   OrderedSymScalarList   kept ascending under its own comparison (canonical unless
//                          told otherwise); ordered insertion never stores an element
//                          equal to one present
//   OrderedSymScalarSet    the same; the name says how it is used
//   SymScalarListIterator  a separate cursor over a list
//   IgnoreNumbersListIterator  skips the elements whose node is a number
//
// The ordered lists keep their order only through InsertOrdered and InsertAll; the
// plain list operations they inherit put elements where they are told.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/expr/hb_list.h"
#include "engine/expr/sym_scalar.h"
#include "engine/expr/sym_scalar_comparison.h"

namespace qb {

class SymExpression;

class SymScalarList : public HBList<SymScalar> {
  public:
    SymScalarList() = default;
    SymScalarList(const SymScalarList& other);
    SymScalarList& operator=(const SymScalarList& other);
    ~SymScalarList() override;

    // --- Insertion (each stores a heap copy of the handle) ----------------------------
    // The copy becomes the first element.
    void Add(const SymScalar& x) { HBList::Add(new SymScalar(x)); }
    // The copy becomes the last element (AppendCopy is the same).
    void Append(const SymScalar& x) { HBList::Append(new SymScalar(x)); }
    void AppendCopy(const SymScalar& x) { Append(x); }
    // Copies of every element of the other list, in order.
    void AppendCopies(const SymScalarList& other);
    // Copies of the other list's elements whose node (identity) is not held yet.
    void AppendNewNodes(const SymScalarList& other);
    // A copy after the given node (see HBList::InsertAfter).
    Node* InsertAfter(Node* node, const SymScalar& x) {
        return HBList::InsertAfter(node, new SymScalar(x));
    }
    // Takes a heap element the caller allocated; null is ignored.
    void AdoptFront(std::unique_ptr<SymScalar> x) { HBList::Add(x.release()); }
    void AdoptBack(std::unique_ptr<SymScalar> x) { HBList::Append(x.release()); }

    // --- Removal ----------------------------------------------------------------------
    // The first (last) element, now the caller's; null when empty. PopBack takes the
    // first node holding the tail's element (see HBList::PopBack).
    std::unique_ptr<SymScalar> PopFront() { return std::unique_ptr<SymScalar>(HBList::PopFront()); }
    std::unique_ptr<SymScalar> PopBack() { return std::unique_ptr<SymScalar>(HBList::PopBack()); }
    // False when empty; otherwise the first (last) element goes to out and is deleted.
    bool PopFrontInto(SymScalar& out);
    bool PopBackInto(SymScalar& out);
    // Unlinks and deletes this very element (identity); true when it was held.
    bool Remove(const SymScalar* element);
    // Unlinks the element at a 0-based position and returns it; an empty handle when
    // the position is out of range.
    SymScalar RemoveAt(int32_t index);
    // Pops and deletes every element.
    void DeleteAll() noexcept;
    // The list owns its elements, so clearing deletes them too.
    void Clear() noexcept { DeleteAll(); }

    // --- Access -----------------------------------------------------------------------
    // The element at that position from the first, null when the list is shorter.
    SymScalar* Second() const noexcept { return At(1); }
    SymScalar* Third() const noexcept { return At(2); }
    SymScalar* Fourth() const noexcept { return At(3); }

    // --- Queries ----------------------------------------------------------------------
    // Some element holds this very node.
    bool ContainsNode(const SymScalar& x) const;
    // Some element's node has this tag.
    bool ContainsTypeTag(NodeTag tag) const;
    // Some element equals x canonically.
    bool Contains(const SymScalar& x) const;

    // --- Whole-list operations ----------------------------------------------------------
    // The handle operations CopyStructure and DeepCopy on every element, in place.
    void CopyStructureAll();
    void DeepCopyAll();
    // In place under a node comparison (HBList::Sort through the elements' nodes).
    void Sort(const SymScalarComparison& comparison);
    bool IsSorted(const SymScalarComparison& comparison) const;
    // Sorts only when the list is not in order already.
    void SortEntities(const SymScalarComparison& comparison);

    // "{", the elements' texts separated by ",", "}".
    std::wstring ToText(int32_t digits) const;

    // The elements of a held value: none for an empty holder, the scalar, or the two
    // coordinates of a vector or point. Restarts the built-in iteration.
    void FromExpression(const SymExpression& expression);
    // An empty holder, the single scalar, or the vector of the first two elements.
    SymExpression ToExpression() const;

    // --- Scalar-plus-count lists (elements RVScalarPlusCount, tag 51) --------------------
    // RVScalarPlusCount::CountOccurrence: the element whose operand is x's very node
    // counts one more, otherwise a new element of count 1 is appended.
    void CountOccurrence(const SymScalar& x);
    // The first element's operand and count; false for an empty list or an element of
    // another kind (scalar and count then unchanged).
    bool FirstScalarPlusCount(SymScalar& scalar, int32_t& count) const;
    // The same for the element the iterator moves to; false at the end.
    bool NextScalarPlusCount(HBListIterator<SymScalar>& iterator, SymScalar& scalar,
                             int32_t& count) const;

    // One row "v = definition" per intermediate variable of the list, in a one-column
    // table; an empty string for an empty list (engine/expr/expression_layouts.cpp).
    CountedRef<MUIObject> DefinitionsLayout(const LayoutOptions& options) const;
    // The layout above this list's DefinitionsLayout in a two-row table; the layout
    // alone when the list is empty.
    CountedRef<MUIObject> WithDefinitionsBelow(const CountedRef<MUIObject>& layout,
                                               const LayoutOptions& options) const;
};

class OrderedSymScalarList : public SymScalarList {
  public:
    // Ordered by the canonical comparison.
    OrderedSymScalarList();
    // Ordered by a copy of the given comparison.
    explicit OrderedSymScalarList(const SymScalarComparison& comparison);
    OrderedSymScalarList(const OrderedSymScalarList& other);
    OrderedSymScalarList& operator=(const OrderedSymScalarList& other);
    ~OrderedSymScalarList() override;

    const SymScalarComparison& Comparison() const noexcept { return *comparison_; }

    // Walks from the first element: an element comparing equal stops the insertion;
    // a copy goes before the first element that x sorts before, or at the end.
    void InsertOrdered(const SymScalar& x);
    void InsertAll(const SymScalarList& other);
    // Some element equals x canonically (whatever the list's own comparison).
    bool Contains(const SymScalar& x) const { return SymScalarList::Contains(x); }
    // The elements present in both lists (both ascending under this list's
    // comparison), inserted into out in order.
    void Intersect(const OrderedSymScalarList& other, OrderedSymScalarList& out) const;
    // The first element present in both lists, walking both in step; a new error node
    // (code 0) when there is none.
    SymScalar FirstCommon(const OrderedSymScalarList& other) const;
    // The polynomial atom common to a and b whose degrees in a and in b add up to the
    // least (the first such in canonical order); an error node (code 0) when a and b
    // share no atom.
    static SymScalar MainCommonVariable(const SymScalar& a, const SymScalar& b);

  private:
    std::unique_ptr<SymScalarComparison> comparison_;
};

class OrderedSymScalarSet : public OrderedSymScalarList {
  public:
    using OrderedSymScalarList::OrderedSymScalarList;
};

class SymScalarListIterator : public HBListIterator<SymScalar> {
  public:
    explicit SymScalarListIterator(const SymScalarList& list) noexcept
        : HBListIterator<SymScalar>(list) {}
};

// Skips every element whose node is a number.
class IgnoreNumbersListIterator : public SymScalarListIterator {
  public:
    using SymScalarListIterator::SymScalarListIterator;

    SymScalar* Next() noexcept override;
    SymScalar* First() noexcept override;
};

// A new error node of code 0: "there is none".
SymScalar NoneFoundNode();

}  // namespace qb
