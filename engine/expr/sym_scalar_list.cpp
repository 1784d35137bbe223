/*
 * Keeps SymScalar handles in linked lists that own their elements, and builds ordered,
 * duplicate-free lists on top. Copying a list copies handles, so both lists then share the
 * expression nodes until CopyStructureAll or DeepCopyAll separates them. Walks go by count because
 * the list is circular: the node after the tail is the head. Membership is tested either by node
 * identity or by canonical equality. The ordered list places each element with its own comparison,
 * and the intersection walks depend on that order. Failed searches for a common element return an
 * error node rather than an empty handle.
 */
#include "engine/expr/sym_scalar_list.h"

#include <utility>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/canonical_comparison.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/nodes/special_unary_rvalue.h"
#include "engine/expr/sym_expression.h"
#include "engine/notation/layout/mui_object.h"

namespace qb {

namespace {

// Adapts a node comparison to the list sort, which compares element pointers.
class SymScalarAsEntityComparison : public HBListCore::ElementComparison {
  public:
    explicit SymScalarAsEntityComparison(const SymScalarComparison& comparison)
        : comparison_(comparison) {}

    // The list core passes untyped element pointers, so this is valid only for lists whose
    // elements are SymScalar. Both handles must hold a node, since Node() dereferences it.
    int32_t CompareElements(const void* a, const void* b) const override {
        return comparison_.Compare(static_cast<const SymScalar*>(a)->Node(),
                                   static_cast<const SymScalar*>(b)->Node());
    }

  private:
    // Held by reference, not cloned: the comparison has to outlive the adapter, which the sort
    // methods ensure by building the adapter inside the call.
    const SymScalarComparison& comparison_;
};

}  // namespace

// --- SymScalarList ----------------------------------------------------------------------

SymScalarList::SymScalarList(const SymScalarList& other) : HBList<SymScalar>() {
    AppendCopies(other);
}

SymScalarList& SymScalarList::operator=(const SymScalarList& other) {
    // Without this test a self-assignment would delete the elements it is about to copy.
    if (this == &other) return *this;
    DeleteAll();
    AppendCopies(other);
    return *this;
}

SymScalarList::~SymScalarList() { DeleteAll(); }

void SymScalarList::AppendCopies(const SymScalarList& other) {
    // By count: appending to this list never changes the other's.
    Node* node = other.FirstNode();
    for (int32_t i = 0, n = other.Count(); i < n; ++i, node = node->next) {
        Append(*static_cast<const SymScalar*>(node->element));
    }
}

// Tests node identity, not equality: two separate nodes for the same expression are both appended.
// The test runs against the growing list, so a node repeated in other is added once. Each element
// costs a full scan of this list.
void SymScalarList::AppendNewNodes(const SymScalarList& other) {
    Node* node = other.FirstNode();
    for (int32_t i = 0, n = other.Count(); i < n; ++i, node = node->next) {
        const SymScalar& x = *static_cast<const SymScalar*>(node->element);
        if (!ContainsNode(x)) Append(x);
    }
}

// On an empty list the answer is false and out keeps its old value. Otherwise the handle is moved
// out, so no reference count changes for its node, and the emptied element is freed with the
// unique_ptr.
bool SymScalarList::PopFrontInto(SymScalar& out) {
    std::unique_ptr<SymScalar> first = PopFront();
    if (!first) return false;
    out = std::move(*first);
    return true;
}

bool SymScalarList::PopBackInto(SymScalar& out) {
    std::unique_ptr<SymScalar> last = PopBack();
    if (!last) return false;
    out = std::move(*last);
    return true;
}

bool SymScalarList::Remove(const SymScalar* element) {
    // The element is deleted only after the base list has found and unlinked it; a pointer that is
    // not in this list is left alone and answers false.
    if (!HBList::Remove(element)) return false;
    delete element;
    return true;
}

SymScalar SymScalarList::RemoveAt(int32_t index) {
    SymScalar* element = At(index);
    if (element == nullptr) return SymScalar(nullptr);
    // The handle is moved out first because Remove deletes the element. An index without an
    // element has already returned an empty handle.
    SymScalar result = std::move(*element);
    Remove(element);
    return result;
}

// The qualified call reaches the base PopFront, which hands over a raw pointer and with it the
// duty to delete. Deleting an element releases its reference on the node; the node survives while
// other handles hold it.
void SymScalarList::DeleteAll() noexcept {
    while (SymScalar* element = HBList::PopFront()) delete element;
}

bool SymScalarList::ContainsNode(const SymScalar& x) const {
    Node* node = FirstNode();
    for (int32_t i = 0; i < Count(); ++i, node = node->next) {
        if (static_cast<const SymScalar*>(node->element)->SameNode(x)) return true;
    }
    return false;
}

bool SymScalarList::ContainsTypeTag(NodeTag tag) const {
    Node* node = FirstNode();
    for (int32_t i = 0; i < Count(); ++i, node = node->next) {
        if (static_cast<const SymScalar*>(node->element)->IsTag(tag)) return true;
    }
    return false;
}

// Finds equal expressions even in different nodes, unlike ContainsNode. The elements and x must
// all hold a node.
bool SymScalarList::Contains(const SymScalar& x) const {
    Node* node = FirstNode();
    for (int32_t i = 0; i < Count(); ++i, node = node->next) {
        if (AreCanonicallyEqual(*static_cast<const SymScalar*>(node->element), x)) return true;
    }
    return false;
}

void SymScalarList::CopyStructureAll() {
    Node* node = FirstNode();
    for (int32_t i = 0; i < Count(); ++i, node = node->next) {
        static_cast<SymScalar*>(node->element)->CopyStructure();
    }
}

void SymScalarList::DeepCopyAll() {
    Node* node = FirstNode();
    for (int32_t i = 0; i < Count(); ++i, node = node->next) {
        static_cast<SymScalar*>(node->element)->DeepCopy();
    }
}

void SymScalarList::Sort(const SymScalarComparison& comparison) {
    HBListCore::Sort(SymScalarAsEntityComparison(comparison));
}

bool SymScalarList::IsSorted(const SymScalarComparison& comparison) const {
    return HBListCore::IsSorted(SymScalarAsEntityComparison(comparison));
}

void SymScalarList::SortEntities(const SymScalarComparison& comparison) {
    const SymScalarAsEntityComparison entities(comparison);
    // A list already in order is left untouched, so only the check is paid for.
    if (!HBListCore::IsSorted(entities)) HBListCore::Sort(entities);
}

std::wstring SymScalarList::ToText(int32_t digits) const {
    std::wstring text;
    // The opening brace serves as the first separator, so elements a, b, c give "{a,b,c}" with no
    // special case inside the loop.
    const wchar_t* separator = L"{";
    Node* node = FirstNode();
    for (int32_t i = 0; i < Count(); ++i, node = node->next) {
        text += separator;
        text += static_cast<const SymScalar*>(node->element)->ToText(digits);
        separator = L",";
    }
    return IsEmpty() ? L"{}" : text + L"}";
}

// Appends to what the list already holds: one handle for a scalar, two for a geometry value whose
// coordinates the registered factory can supply. With no object, no factory or a refused
// conversion, nothing is appended.
void SymScalarList::FromExpression(const SymExpression& expression) {
    const SymExpressionObject* object = expression.Object();
    if (object != nullptr) {
        if (object->Kind() == kSymExpressionScalar) {
            Append(object->AsScalar());
        } else {
            const SymGeometryValueFactory* factory = RegisteredSymGeometryValueFactory();
            SymScalar x(nullptr);
            SymScalar y(nullptr);
            if (factory != nullptr && factory->coordinates != nullptr &&
                factory->coordinates(*object, x, y)) {
                Append(x);
                Append(y);
            }
        }
    }
    Reset();
}

SymExpression SymScalarList::ToExpression() const {
    if (IsEmpty()) return SymExpression();
    // A single element becomes a plain scalar expression and needs no factory; only the vector
    // made from the first two elements does.
    if (Count() == 1) return SymExpression(*First());
    const SymGeometryValueFactory* factory = RegisteredSymGeometryValueFactory();
    if (factory == nullptr || factory->make == nullptr) {
        throw NotImplementedError("SymScalarList::ToExpression: symbolic vectors");
    }
    return SymExpression(factory->make(kSymExpressionVector, *First(), *Second()));
}

void SymScalarList::CountOccurrence(const SymScalar& x) {
    RVScalarPlusCount::CountOccurrence(*this, x);
}

namespace {

// The element's operand and count when it is a scalar-plus-count node.
bool ReadScalarPlusCount(const SymScalar* element, SymScalar& scalar, int32_t& count) {
    // As gives null for an empty handle or another node kind; scalar and count are then left
    // unchanged.
    const RVScalarPlusCount* counted = element->As<RVScalarPlusCount>();
    if (counted == nullptr) return false;
    scalar = counted->Argument();
    count = counted->Count();
    return true;
}

}  // namespace

bool SymScalarList::FirstScalarPlusCount(SymScalar& scalar, int32_t& count) const {
    const SymScalar* first = First();
    return first != nullptr && ReadScalarPlusCount(first, scalar, count);
}

// False means either the end of the list or an element that is not a scalar-plus-count node, and
// the iterator has moved on in both cases.
bool SymScalarList::NextScalarPlusCount(HBListIterator<SymScalar>& iterator, SymScalar& scalar,
                                        int32_t& count) const {
    const SymScalar* next = iterator.Next();
    return next != nullptr && ReadScalarPlusCount(next, scalar, count);
}

// --- OrderedSymScalarList ---------------------------------------------------------------

OrderedSymScalarList::OrderedSymScalarList()
    : comparison_(std::make_unique<CanonicalComparison>()) {}

// The comparison is cloned, so the caller's object may go away before the list does.
OrderedSymScalarList::OrderedSymScalarList(const SymScalarComparison& comparison)
    : comparison_(comparison.Clone()) {}

OrderedSymScalarList::OrderedSymScalarList(const OrderedSymScalarList& other)
    : SymScalarList(other), comparison_(other.comparison_->Clone()) {}

OrderedSymScalarList& OrderedSymScalarList::operator=(const OrderedSymScalarList& other) {
    if (this == &other) return *this;
    SymScalarList::operator=(other);
    // The order travels with the elements: they were copied in the other list's order, which this
    // list's old comparison might not accept.
    comparison_ = other.comparison_->Clone();
    return *this;
}

OrderedSymScalarList::~OrderedSymScalarList() = default;

// Inserting b into {a, c}: b compares after a, so prev becomes a; b compares before c, so b is
// linked after a. An element that compares equal ends the walk with the list unchanged, which
// keeps it free of duplicates.
void OrderedSymScalarList::InsertOrdered(const SymScalar& x) {
    // prev trails the walk so that a copy can be linked in before the current node.
    Node* prev = Tail();
    for (int32_t i = 0; i < Count(); ++i) {
        Node* node = prev->next;
        const int32_t r =
            comparison_->Compare(x.Node(), static_cast<const SymScalar*>(node->element)->Node());
        if (r == kCompareEqual) return;
        if (r == kCompareBefore) {
            // At the first position prev is still the tail, so the new element has to go in
            // through Add at the front.
            if (i == 0) {
                Add(x);
            } else {
                SymScalarList::InsertAfter(prev, x);
            }
            return;
        }
        prev = node;
    }
    Append(x);
}

void OrderedSymScalarList::InsertAll(const SymScalarList& other) {
    Node* node = other.FirstNode();
    for (int32_t i = 0, n = other.Count(); i < n; ++i, node = node->next) {
        InsertOrdered(*static_cast<const SymScalar*>(node->element));
    }
}

// A merge walk that needs both lists in order under this list's comparison. With {a, c, d} and {b,
// c}: a is before b, so this side advances; c is after b, so the other side advances; c matches c
// and is inserted. Matches come from this list's handles, and out keeps what it already held.
void OrderedSymScalarList::Intersect(const OrderedSymScalarList& other,
                                     OrderedSymScalarList& out) const {
    SymScalarListIterator mine(*this);
    SymScalarListIterator theirs(other);
    const SymScalar* a = mine.Next();
    const SymScalar* b = theirs.Next();
    while (a != nullptr && b != nullptr) {
        const int32_t r = comparison_->Compare(a->Node(), b->Node());
        if (r == kCompareEqual) {
            out.InsertOrdered(*a);
            a = mine.Next();
            b = theirs.Next();
        } else if (r == kCompareAfter) {
            b = theirs.Next();
        } else {
            a = mine.Next();
        }
    }
}

// The same walk as Intersect, stopped at the first match, so the result is the earliest common
// element in this list's order.
SymScalar OrderedSymScalarList::FirstCommon(const OrderedSymScalarList& other) const {
    SymScalarListIterator mine(*this);
    SymScalarListIterator theirs(other);
    const SymScalar* a = mine.Next();
    const SymScalar* b = theirs.Next();
    while (a != nullptr && b != nullptr) {
        const int32_t r = comparison_->Compare(a->Node(), b->Node());
        if (r == kCompareEqual) return *a;
        if (r == kCompareAfter) {
            b = theirs.Next();
        } else {
            a = mine.Next();
        }
    }
    return NoneFoundNode();
}

// Picks the common polynomial atom with the smallest sum of degrees. If x has degrees 3 and 2 and
// y has 1 and 2, the sums are 5 and 3 and y wins.
SymScalar OrderedSymScalarList::MainCommonVariable(const SymScalar& a, const SymScalar& b) {
    OrderedSymScalarSet atomsA;
    OrderedSymScalarSet atomsB;
    a.PolyVarList(atomsA);
    b.PolyVarList(atomsB);
    OrderedSymScalarSet common;
    atomsA.Intersect(atomsB, common);
    if (common.IsEmpty()) return NoneFoundNode();

    const SymScalar* best = nullptr;
    int32_t bestDegree = 0;
    SymScalarListIterator it(common);
    for (const SymScalar* v = it.Next(); v != nullptr; v = it.Next()) {
        // The degrees are 16-bit; their sum is compared without wrapping.
        const int32_t degree = int32_t{a->PolynomialDegree(*v)} + b->PolynomialDegree(*v);
        // The strict comparison lets the earlier atom in canonical order win a tie.
        if (best == nullptr || degree < bestDegree) {
            best = v;
            bestDegree = degree;
        }
    }
    // best points into the local common list, so the handle is copied out before that list is
    // destroyed.
    return *best;
}

// --- Iterators and helpers --------------------------------------------------------------

SymScalar* IgnoreNumbersListIterator::Next() noexcept {
    SymScalar* x = SymScalarListIterator::Next();
    while (x != nullptr && (*x)->IsNumber()) x = SymScalarListIterator::Next();
    return x;
}

// Restarts the walk and skips leading numbers; a list holding only numbers gives null, as an empty
// one does.
SymScalar* IgnoreNumbersListIterator::First() noexcept {
    SymScalar* x = SymScalarListIterator::First();
    while (x != nullptr && (*x)->IsNumber()) x = SymScalarListIterator::Next();
    return x;
}

// Makes a new error node with code 0 on each call. The handle is not empty, so callers must
// recognise it by its node kind, not with IsEmpty.
SymScalar NoneFoundNode() { return SymScalar(new RVError(0)); }

}  // namespace qb
