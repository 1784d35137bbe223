#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/notation/layout/tests/layout_builders.h"

namespace qb {
namespace test_mui_edit {

using namespace layout_test;

TEST(MUIJoin, JoiningRules) {
    // An empty string vanishes; strings merge; anything else makes a row.
    const MUIRef frac = Frac(S(L"x"), S(L"y"));
    EXPECT_EQ(S(L"")->Concatenate(frac).get(), frac.get());
    EXPECT_EQ(frac->Concatenate(S(L"")).get(), frac.get());
    const MUIRef abcd = S(L"ab")->Concatenate(S(L"cd"));
    EXPECT_EQ(abcd->Kind(), kMUIKindString);
    EXPECT_EQ(abcd->ToLinearText(), L"abcd");
    const MUIRef mixed = S(L"a")->Concatenate(frac);
    ASSERT_EQ(mixed->Kind(), kMUIKindLinear);
    EXPECT_EQ(mixed->ChildCount(), 2);
    // Two rows join into one row with all the items, not a nested row.
    const MUIRef joined = mixed->Concatenate(Row({frac, S(L"b")}));
    ASSERT_EQ(joined->Kind(), kMUIKindLinear);
    EXPECT_EQ(joined->ChildCount(), 4);
    // A string after a row merges into its last string item.
    const MUIRef merged = Row({frac, S(L"b")})->Concatenate(S(L"c"));
    EXPECT_EQ(merged->ChildCount(), 2);
    EXPECT_EQ(merged->ChildAt(1)->ToLinearText(), L"bc");
    // Append keeps a row as one item and does not merge strings.
    const MUIRef appended = Row({S(L"a")})->Append(Row({S(L"b")}));
    EXPECT_EQ(appended->ChildCount(), 2);
    EXPECT_EQ(appended->ChildAt(1)->Kind(), kMUIKindLinear);
    // Prepending to a row puts the object in front.
    EXPECT_EQ(frac->Append(Row({S(L"z")}))->ToLinearText(), L"(x)/(y)z");
    EXPECT_EQ(Row({S(L"z")})->PrependText(S(L"w"))->ChildAt(0)->ToLinearText(), L"wz");
    // The receiver never changes.
    EXPECT_EQ(mixed->ChildCount(), 2);
}

TEST(MUIJoin, Parenthesize) {
    const MUIRef s = S(L"x+1")->Parenthesize();
    EXPECT_EQ(s->Kind(), kMUIKindString);
    EXPECT_EQ(s->ToLinearText(), L"(x+1)");
    const MUIRef p = Frac(S(L"x"), S(L"y"))->Parenthesize();
    EXPECT_EQ(p->Kind(), kMUIKindParentheses);
}

TEST(MUISplit, HeadAndTail) {
    const MUIRef frac = Frac(S(L"x"), S(L"y"));
    const MUIRef row = Row({S(L"ab"), frac, S(L"cd")});
    EXPECT_EQ(row->Length(), 6);
    EXPECT_EQ(row->Head(1)->ToLinearText(), L"a");
    EXPECT_EQ(row->Head(1)->Kind(), kMUIKindString);
    EXPECT_EQ(row->Tail(3)->ToLinearText(), L"cd");
    EXPECT_EQ(row->Tail(3)->Kind(), kMUIKindString);
    EXPECT_EQ(row->Head(3)->ToLinearText(), L"ab(x)/(y)");
    EXPECT_EQ(row->Tail(0).get(), row.get());
    EXPECT_EQ(row->Head(6).get(), row.get());
    EXPECT_TRUE(row->Head(0)->IsEmpty());
    // A fraction split at 1: the fraction and an empty string.
    EXPECT_EQ(frac->Head(1).get(), frac.get());
    EXPECT_TRUE(frac->Tail(1)->IsEmpty());
    EXPECT_TRUE(frac->Head(0)->IsEmpty());
    EXPECT_EQ(S(L"abc")->Head(2)->ToLinearText(), L"ab");
    EXPECT_EQ(S(L"abc")->Tail(2)->ToLinearText(), L"c");
    EXPECT_TRUE(S(L"abc")->Tail(5)->IsEmpty());
    // An empty row has length 1 and is not empty.
    EXPECT_EQ(Row({})->Length(), 1);
    EXPECT_FALSE(Row({})->IsEmpty());
}

struct InsertCase {
    const char* what;
    MUIRef root;
    int32_t position;  // on the root object
    MUIRef object;
    std::wstring text;
    int32_t kind;
    int32_t cursor;
};

TEST(MUIEdit, InsertAtTheCursor) {
    const MUIRef frac = Frac(S(L"x"), S(L"y"));
    const std::vector<InsertCase> cases = {
        {"a string into a string", S(L"ab"), 1, S(L"z"), L"azb", kMUIKindString, 2},
        {"a fraction at a string's end", S(L"ab"), 2, frac, L"ab(x)/(y)", kMUIKindLinear, 3},
        {"in front of a fraction", frac, 0, S(L"q"), L"q(x)/(y)", kMUIKindLinear, 1},
        {"after a fraction", frac, 1, S(L"q"), L"(x)/(y)q", kMUIKindLinear, 2},
        {"into a row between items", Row({S(L"ab"), frac}), 2, S(L"+"), L"ab+(x)/(y)",
         kMUIKindLinear, 3},
    };
    for (const InsertCase& c : cases) {
        MUIRef root = c.root;
        MUICursor cursor(root, c.position);
        InsertObject(root, c.object, cursor);
        EXPECT_EQ(root->ToLinearText(), c.text) << c.what;
        EXPECT_EQ(root->Kind(), c.kind) << c.what;
        EXPECT_EQ(cursor.object.get(), root.get()) << c.what;
        EXPECT_EQ(cursor.position, c.cursor) << c.what;
    }
}

TEST(MUIEdit, InsertDeepInsideReplacesOneChild) {
    const MUIRef numerator = S(L"x+1");
    const MUIRef frac = Frac(numerator, S(L"2"));
    MUIRef root = Row({S(L"ab"), frac, S(L"cd")});
    const MUIObject* rootBefore = root.get();
    MUICursor cursor(numerator, 1);
    InsertObject(root, S(L"y"), cursor);
    EXPECT_EQ(root.get(), rootBefore);  // the row stays, its fraction's child changed
    EXPECT_EQ(root->ToLinearText(), L"ab(xy+1)/(2)cd");
    EXPECT_EQ(cursor.object->ToLinearText(), L"xy+1");
    EXPECT_EQ(cursor.position, 2);
    EXPECT_EQ(numerator->ToLinearText(), L"x+1");  // the old object is untouched
}

struct DeleteCase {
    const char* what;
    MUIRef root;
    int32_t start;
    int32_t end;
    std::wstring text;
    int32_t cursor;
};

TEST(MUIEdit, DeleteASelection) {
    const MUIRef frac = Frac(S(L"x"), S(L"y"));
    const std::vector<DeleteCase> cases = {
        {"a whole string leaves the placeholder", S(L"ab"), 0, 2, L"", 0},
        {"the start of a string", S(L"abc"), 0, 1, L"bc", 0},
        {"inside a string", S(L"abcd"), 1, 3, L"ad", 1},
        {"one character of a row's first string", Row({S(L"ab"), frac, S(L"cd")}), 1, 2,
         L"a(x)/(y)cd", 1},
        {"the fraction of a row", Row({S(L"ab"), frac, S(L"cd")}), 2, 3, L"abcd", 2},
        {"a fraction itself", frac, 0, 1, L"", 0},
    };
    for (const DeleteCase& c : cases) {
        MUIRef root = c.root;
        MUICursor cursor;
        DeleteSelection(root, MUISelection(root, c.start, c.end), cursor);
        EXPECT_EQ(root->ToLinearText(), c.text) << c.what;
        EXPECT_EQ(cursor.object.get(), root.get()) << c.what;
        EXPECT_EQ(cursor.position, c.cursor) << c.what;
    }
    // Deleting 1 to 2 of the row keeps three items: a, the fraction, cd.
    MUIRef root = Row({S(L"ab"), frac, S(L"cd")});
    MUICursor cursor;
    DeleteSelection(root, MUISelection(root, 1, 2), cursor);
    ASSERT_EQ(root->ChildCount(), 3);
    EXPECT_EQ(root->ChildAt(0)->ToLinearText(), L"a");
    EXPECT_EQ(root->ChildAt(1).get(), frac.get());
}

TEST(MUIEdit, DeleteInsideANumerator) {
    const MUIRef numerator = S(L"x+1");
    MUIRef root = Row({S(L"a"), Frac(numerator, S(L"2"))});
    MUICursor cursor;
    DeleteSelection(root, MUISelection(numerator, 1, 3), cursor);
    EXPECT_EQ(root->ToLinearText(), L"a(x)/(2)");
    EXPECT_EQ(cursor.object->ToLinearText(), L"x");
    EXPECT_EQ(cursor.position, 1);
}

TEST(MUIEdit, ASharedObjectIsCutOnce) {
    // The same string at two places of one tree, selected: only the first place the
    // walk meets is cut (cutting both would delete text the user did not select).
    const MUIRef shared = S(L"ab");
    MUIRef root = Row({shared, S(L"+"), shared});
    MUICursor cursor;
    DeleteSelection(root, MUISelection(shared, 0, 1), cursor);
    EXPECT_EQ(root->ToLinearText(), L"b+ab");
}

TEST(MUIEdit, RowLengthFollowsAReplacedItem) {
    const MUIRef item = S(L"ab");
    MUIRef root = Row({item, S(L"c")});
    EXPECT_EQ(root->Length(), 4);
    MUICursor cursor(item, 2);
    InsertObject(root, S(L"xyz"), cursor);
    EXPECT_EQ(root->Length(), 7);
}

}  // namespace test_mui_edit
}  // namespace qb
