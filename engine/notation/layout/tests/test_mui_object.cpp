/*
 * Checks the basics of layout objects: what a new handle or object holds, how children are shared
 * through reference counts, and what a null child turns into. No display or measuring is involved.
 * Reference counts are compared exactly, so an extra handle kept in a test would change the
 * expected numbers.
 */
#include <gtest/gtest.h>

#include "engine/notation/layout/mui_binary_object.h"
#include "engine/notation/layout/mui_string.h"

namespace qb {
namespace test_mui_object {

// A default handle is not null but owns an empty string, so it can be used at once. The count of 1
// shows that no other handle shares that string.
TEST(MUIObject, DefaultHandleHoldsAnEmptyString) {
    MUIRef layout;
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->Kind(), kMUIKindString);
    EXPECT_TRUE(layout->IsEmpty());
    EXPECT_EQ(layout->Length(), 0);
    EXPECT_EQ(layout->RefCount(), 1);
    EXPECT_EQ(layout->ToLinearText(), L"");
}

TEST(MUIObject, StringLayoutKeepsItsText) {
    MUIRef layout = MakeStringLayout(L"x+\u03B1");
    ASSERT_EQ(layout->Kind(), kMUIKindString);
    EXPECT_EQ(static_cast<const MUIString&>(*layout).Text(), L"x+\u03B1");
    // For a string, Length is the number of characters, without the extra end position that a row
    // counts.
    EXPECT_EQ(layout->Length(), 3);
    EXPECT_FALSE(layout->IsEmpty());
    EXPECT_EQ(layout->ToLinearText(), L"x+\u03B1");
    EXPECT_EQ(layout->RefCount(), 1);
}

TEST(MUIObject, NewObjectHasZeroGeometry) {
    MUIString s(L"a");
    EXPECT_EQ(s.Level(), 0);
    EXPECT_EQ(s.Box().width, 0);
    EXPECT_EQ(s.Box().axis, 0);
    // Box returns a reference into the object, so writing through it changes the stored geometry.
    s.Box().width = 12;
    s.SetLevel(2);
    EXPECT_EQ(s.Box().width, 12);
    EXPECT_EQ(s.Level(), 2);
}

TEST(MUIObject, ScriptsShareTheirChildren) {
    MUIRef base = MakeStringLayout(L"x");
    MUIRef index = MakeStringLayout(L"1");
    {
        // The inner block ends the life of both handles to the subscript, so that the counts after
        // it show whether the children were released.
        CountedRef<MUISubscript> sub(new MUISubscript(base, index));
        EXPECT_EQ(base->RefCount(), 2);
        EXPECT_EQ(sub->Kind(), kMUIKindSubscript);
        EXPECT_EQ(sub->Base().get(), base.get());
        EXPECT_EQ(sub->Index().get(), index.get());
        EXPECT_EQ(sub->Length(), 1);
        EXPECT_FALSE(sub->IsEmpty());
        EXPECT_EQ(sub->ToLinearText(), L"x[1]");

        MUIRef asLayout = sub;  // a subscript is a layout object
        EXPECT_EQ(asLayout->Kind(), kMUIKindSubscript);
    }
    EXPECT_EQ(base->RefCount(), 1);  // releasing the subscript released its children
    EXPECT_EQ(index->RefCount(), 1);

    MUISuperscript power(base, MakeStringLayout(L"2"));
    EXPECT_EQ(power.Kind(), kMUIKindSuperscript);
    EXPECT_EQ(power.ToLinearText(), L"x^(2)");
}

// The constructor replaces a null child with an empty string, so code that walks the children can
// use them without a null test.
TEST(MUIObject, NullChildBecomesAnEmptyString) {
    MUISubscript sub(MakeStringLayout(L"x"), MUIRef(nullptr));
    ASSERT_TRUE(sub.Index());
    EXPECT_TRUE(sub.Index()->IsEmpty());
    EXPECT_EQ(sub.ToLinearText(), L"x[]");
}

}  // namespace test_mui_object
}  // namespace qb
