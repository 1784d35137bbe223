/*
 * Checks the lists of scalars, whose elements are handles that share nodes with the caller, and
 * the ordered lists that keep their elements sorted and free of duplicates. The tests fill a list
 * and compare the texts of its elements in order, which shows both content and position. Two
 * notions of sameness run through them: identity of the node, used when appending new nodes and
 * counting occurrences, and equality, used by the ordered lists. The live node count is taken
 * before and after where ownership matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/sym_expression.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/expr/tests/canonical_test_support.h"

namespace qb {
namespace test_sym_scalar_list {

using namespace canonical_test;

// Next returns null at the end of the list, which ends the loop. An empty list gives an empty
// vector.
std::vector<std::wstring> Texts(const SymScalarList& list) {
    std::vector<std::wstring> texts;
    SymScalarListIterator it(list);
    for (const SymScalar* x = it.Next(); x != nullptr; x = it.Next()) texts.push_back(Show(*x));
    return texts;
}

using Texts_ = std::vector<std::wstring>;

TEST(SymScalarList, StoresCopiesThatShareTheNodes) {
    // Taken outside the inner block, so that the lists and scalars in it are destroyed before the
    // count is compared.
    const int64_t before = RValue::LiveNodeCount();
    {
        const SymScalar x = Sym(L"x");
        SymScalarList list;
        list.Append(x);
        // Add puts its element in front while Append puts it at the end, hence the order w, x, 2.
        list.Add(Sym(L"w"));
        list.AppendCopy(Int(2));
        EXPECT_EQ(Texts(list), (Texts_{L"w", L"x", L"2"}));
        EXPECT_TRUE(list.ContainsNode(x));
        // Sym makes a new node on each call. ContainsNode looks for the node itself and finds
        // none, while Contains in the next line accepts an equal one.
        EXPECT_FALSE(list.ContainsNode(Sym(L"x")));
        EXPECT_TRUE(list.Contains(Sym(L"x")));
        EXPECT_TRUE(list.ContainsTypeTag(NodeTag::Integer));
        EXPECT_FALSE(list.ContainsTypeTag(NodeTag::Sum));
        EXPECT_EQ(Show(*list.Second()), L"x");
        EXPECT_EQ(Show(*list.Third()), L"2");
        EXPECT_EQ(list.Fourth(), nullptr);

        SymScalarList copy = list;
        // The null pointer makes an empty handle; a default one would already be the number 0.
        SymScalar popped(nullptr);
        EXPECT_TRUE(copy.PopFrontInto(popped));
        EXPECT_EQ(Show(popped), L"w");
        EXPECT_TRUE(copy.PopBackInto(popped));
        EXPECT_EQ(Show(popped), L"2");
        EXPECT_EQ(Texts(copy), (Texts_{L"x"}));
        EXPECT_EQ(list.Count(), 3);  // the copy is independent
        // Copying the list copied the handles and not the nodes, so the element of the copy still
        // refers to x.
        EXPECT_TRUE(copy.First()->SameNode(x));

        copy = list;
        // Positions count from 0: w, x, 2 loses x. Position 5 is past the end and gives an empty
        // handle without changing the list, and removing the first element then leaves only 2.
        EXPECT_EQ(Show(copy.RemoveAt(1)), L"x");
        EXPECT_TRUE(copy.RemoveAt(5).IsEmpty());
        EXPECT_TRUE(copy.Remove(copy.First()));
        EXPECT_EQ(Texts(copy), (Texts_{L"2"}));

        // The list gives up its last element to the caller, so list is w, x from here on.
        std::unique_ptr<SymScalar> owned = list.PopBack();
        EXPECT_EQ(Show(*owned), L"2");
        copy = list;
        copy.Clear();  // deletes the elements as well
        EXPECT_TRUE(copy.IsEmpty());

        SymScalarList empty;
        // An empty list is not an error for the pop methods: this one returns null, and those with
        // an output argument return false.
        EXPECT_EQ(empty.PopFront(), nullptr);
        EXPECT_FALSE(empty.PopFrontInto(popped));
        EXPECT_FALSE(empty.PopBackInto(popped));
    }
    // Every element the lists held was released with them.
    EXPECT_EQ(RValue::LiveNodeCount(), before);
}

TEST(SymScalarList, AppendNewNodesTestsIdentityNotEquality) {
    const SymScalar x = Sym(L"x");
    SymScalarList list;
    list.Append(x);
    SymScalarList other;
    other.Append(x);
    other.Append(Sym(L"x"));  // equal, another node
    other.Append(Sym(L"y"));
    // The first x is already in the list as that very node and is skipped. The second has an equal
    // text but its own node, so it is appended, and the list ends up with two x.
    list.AppendNewNodes(other);
    EXPECT_EQ(Texts(list), (Texts_{L"x", L"x", L"y"}));
}

TEST(SymScalarList, ToTextBracesTheElements) {
    SymScalarList list;
    EXPECT_EQ(list.ToText(15), L"{}");
    list.Append(Sym(L"x"));
    EXPECT_EQ(list.ToText(15), L"{x}");
    list.Append(Sym(L"y"));
    EXPECT_EQ(list.ToText(15), L"{x,y}");
}

TEST(SymScalarList, SortEntitiesSortsOnlyWhenOutOfOrder) {
    SymScalarList list;
    for (const wchar_t* name : {L"c", L"a", L"b"}) list.Append(Sym(name));
    list.Append(Int(7));
    // The canonical order puts the number before the names, so 7 moves from the last place to the
    // first.
    list.SortEntities(TheCanonicalComparison());
    EXPECT_EQ(Texts(list), (Texts_{L"7", L"a", L"b", L"c"}));
    EXPECT_TRUE(list.IsSorted(TheCanonicalComparison()));
    // Already in order: the nodes keep their places (elements are not moved).
    const SymScalar* first = list.First();
    list.SortEntities(TheCanonicalComparison());
    // The address of the element is compared and not its value, so this holds only if the second
    // call left the elements where they were.
    EXPECT_EQ(list.First(), first);
    list.Sort(TheReverseCanonicalComparison());
    EXPECT_EQ(Texts(list), (Texts_{L"c", L"b", L"a", L"7"}));
}

TEST(SymScalarList, IgnoreNumbersIteratorSkipsNumbers) {
    SymScalarList list;
    list.Append(Int(2));
    list.Append(Sym(L"x"));
    list.Append(Rational(1, 2));
    list.Append(Pi());  // pi is no number node
    list.Append(Int(3));
    IgnoreNumbersListIterator it(list);
    std::vector<std::wstring> seen;
    for (const SymScalar* x = it.Next(); x != nullptr; x = it.Next()) seen.push_back(Show(*x));
    EXPECT_EQ(seen, (Texts_{L"x", L"pi"}));
    // First still finds x after the iteration has run to the end, so it does not depend on the
    // current position.
    EXPECT_EQ(Show(*it.First()), L"x");
    SymScalarList numbers;
    numbers.Append(Int(1));
    IgnoreNumbersListIterator none(numbers);
    EXPECT_EQ(none.Next(), nullptr);
    EXPECT_EQ(none.First(), nullptr);
}

TEST(SymScalarList, HoldsTheValuesOfAnExpression) {
    SymScalarList list;
    // An empty expression leaves the list empty, and an empty list gives an empty expression back.
    // An expression that holds one scalar becomes a list of one element.
    list.FromExpression(SymExpression());
    EXPECT_TRUE(list.IsEmpty());
    list.FromExpression(SymExpression(Sym(L"x")));
    EXPECT_EQ(Texts(list), (Texts_{L"x"}));
    EXPECT_EQ(Show(list.ToExpression().AsScalar()), L"x");
    EXPECT_TRUE(SymScalarList().ToExpression().IsEmpty());
}

TEST(OrderedSymScalarList, InsertOrderedKeepsTheOrderAndNoDuplicates) {
    OrderedSymScalarSet set;
    set.InsertOrdered(Sym(L"x"));
    set.InsertOrdered(Sym(L"y"));
    // The second x has its own node but equals the first, and an ordered list goes by equality, so
    // it is dropped.
    set.InsertOrdered(Sym(L"x"));
    EXPECT_EQ(Texts(set), (Texts_{L"x", L"y"}));
    set.InsertOrdered(Sym(L"a"));   // before the first
    set.InsertOrdered(Sym(L"xa"));  // between
    set.InsertOrdered(Int(4));      // numbers first
    set.InsertOrdered(Sym(L"z"));   // at the end
    EXPECT_EQ(Texts(set), (Texts_{L"4", L"a", L"x", L"xa", L"y", L"z"}));
    EXPECT_TRUE(set.Contains(Sym(L"xa")));
    EXPECT_FALSE(set.Contains(Sym(L"b")));

    // Under another order.
    OrderedSymScalarList reversed(TheReverseCanonicalComparison());
    // The second c is recognised as a duplicate under the reversed order too.
    for (const wchar_t* name : {L"b", L"c", L"a", L"c"}) reversed.InsertOrdered(Sym(name));
    EXPECT_EQ(Texts(reversed), (Texts_{L"c", L"b", L"a"}));
    const OrderedSymScalarList copy = reversed;
    OrderedSymScalarList other;
    other = copy;
    // The assignment took over the comparison along with the elements. Under the default order of
    // other, d would have gone to the end.
    other.InsertOrdered(Sym(L"d"));
    EXPECT_EQ(Texts(other), (Texts_{L"d", L"c", L"b", L"a"}));
}

// Each call makes new nodes, so two sets built here share none, and what they have in common can
// be found only by equality.
OrderedSymScalarSet SetOf(std::initializer_list<const wchar_t*> names) {
    OrderedSymScalarSet set;
    for (const wchar_t* name : names) set.InsertOrdered(Sym(name));
    return set;
}

TEST(OrderedSymScalarList, IntersectAndFirstCommon) {
    const OrderedSymScalarSet abc = SetOf({L"a", L"b", L"c"});
    const OrderedSymScalarSet bcd = SetOf({L"b", L"c", L"d"});
    const OrderedSymScalarSet xy = SetOf({L"x", L"y"});
    OrderedSymScalarSet common;
    abc.Intersect(bcd, common);
    EXPECT_EQ(Texts(common), (Texts_{L"b", L"c"}));
    OrderedSymScalarSet none;
    abc.Intersect(xy, none);
    EXPECT_TRUE(none.IsEmpty());

    // Both b and c are common; the first in order is returned.
    EXPECT_EQ(Show(abc.FirstCommon(bcd)), L"b");
    const SymScalar missing = abc.FirstCommon(xy);
    // No common element is reported as an error scalar with code 0, not as an empty handle, so
    // callers have to test the tag.
    ASSERT_TRUE(missing.IsTag(NodeTag::Error));
    EXPECT_EQ(missing.As<RVError>()->Code(), 0);
    EXPECT_TRUE(OrderedSymScalarSet().FirstCommon(abc).IsTag(NodeTag::Error));
}

TEST(OrderedSymScalarList, MainCommonVariableHasTheLeastDegreeSum) {
    FactoryKinds kinds;
    const SymScalar x = Sym(L"x");
    const SymScalar y = Sym(L"y");
    const SymScalar z = Sym(L"z");
    // a = x^3 y + y, b = x + y^2: degrees x 3 + 1, y 1 + 2.
    const SymScalar a = SumOf({ProductOf({PowerNode(x, Int(3)), y}), y});
    const SymScalar b = SumOf({x, PowerNode(y, Int(2))});
    // The degree sums are 3 + 1 = 4 for x and 1 + 2 = 3 for y, so y wins although x comes first in
    // canonical order.
    EXPECT_EQ(Show(OrderedSymScalarList::MainCommonVariable(a, b)), L"y");
    // A tie goes to the first in canonical order.
    EXPECT_EQ(Show(OrderedSymScalarList::MainCommonVariable(SumOf({x, y}), SumOf({y, x}))), L"x");
    // Atoms inside non-polynomial nodes are not looked into; pi is an atom.
    EXPECT_EQ(
        Show(OrderedSymScalarList::MainCommonVariable(ProductOf({Pi(), z}), SumOf({Pi(), x}))),
        L"pi");
    // The variables x and y do not match and the number 2 is no candidate, so nothing is common
    // and the result is an error scalar.
    EXPECT_TRUE(
        OrderedSymScalarList::MainCommonVariable(x, SumOf({y, Int(2)})).IsTag(NodeTag::Error));

    OrderedSymScalarSet atoms;
    SumOf({ProductOf({y, PowerNode(x, Int(2))}), Int(5), PowerNode(z, Rational(1, 2))})
        .PolyVarList(atoms);
    // An integer power contributes its base, so x^2 gives x. The power 1/2 is not polynomial, so
    // z^1/2 is listed whole, and the number 5 is left out.
    EXPECT_EQ(Texts(atoms), (Texts_{L"x", L"y", L"z^1/2"}));
}

TEST(SymScalarList, CountsOccurrencesOfTheVeryNode) {
    const int64_t before = RValue::LiveNodeCount();
    {
        const SymScalar x = Sym(L"x");
        const SymScalar y = Sym(L"y");
        SymScalarList counts;
        SymScalar scalar(nullptr);
        int32_t count = -1;
        // With nothing in the list the call returns false and leaves the scalar empty.
        EXPECT_FALSE(counts.FirstScalarPlusCount(scalar, count));
        EXPECT_TRUE(scalar.IsEmpty());

        counts.CountOccurrence(x);
        counts.CountOccurrence(y);
        counts.CountOccurrence(x);
        // Counting goes by node, so this x gets an entry of its own. That makes three entries: x
        // with 2, y with 1 and the other x with 1.
        counts.CountOccurrence(Sym(L"x"));  // equal to x, but another node
        ASSERT_EQ(counts.Count(), 3);

        ASSERT_TRUE(counts.FirstScalarPlusCount(scalar, count));
        EXPECT_TRUE(scalar.SameNode(x));
        EXPECT_EQ(count, 2);
        SymScalarListIterator it(counts);
        std::vector<int32_t> seen;
        while (counts.NextScalarPlusCount(it, scalar, count)) seen.push_back(count);
        // Entries stay in the order of first occurrence; a repeated node raises its count in
        // place.
        EXPECT_EQ(seen, (std::vector<int32_t>{2, 1, 1}));
        EXPECT_TRUE(scalar.IsTag(NodeTag::Variable));  // the last element's operand

        // An element of another kind is not a count.
        SymScalarList plain;
        plain.Append(x);
        count = -1;
        // The first element is a plain variable, so the call fails and count keeps the -1 set
        // before it.
        EXPECT_FALSE(plain.FirstScalarPlusCount(scalar, count));
        EXPECT_EQ(count, -1);
    }
    EXPECT_EQ(RValue::LiveNodeCount(), before);
}

}  // namespace test_sym_scalar_list
}  // namespace qb
