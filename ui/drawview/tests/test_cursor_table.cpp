/*
 * Checks the cursor hot spot rule and the list of cursors. The hot spot is first brought into the
 * image, each axis on its own; PrepareCursorImage then stores it as options on the image it
 * returns. The specs supply the image name and the hot spot of each cursor.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <wx/image.h>
#include <wx/init.h>

#include "ui/drawview/cursor_table.h"

namespace qb {
namespace test_cursor_table {

TEST(CursorTableHotSpot, ClampedIntoTheImage) {
    struct Case {
        wxSize size;
        int x;
        int y;
        wxPoint expected;
    };
    // For size 16 by 32 and 40, -5, x is cut to 15 and the negative y becomes 32 / 2 = 16; an odd
    // size rounds down, 15 / 2 = 7.
    const Case cases[] = {
        {{16, 16}, 16, 16, {15, 15}},  // at the edge: the last pixel
        {{32, 32}, -1, -1, {16, 16}},  // negative: the middle
        {{32, 32}, 9, 9, {9, 9}},
        {{16, 32}, 40, -5, {15, 16}},
        {{15, 15}, -1, 14, {7, 14}},
        {{32, 32}, 0, 31, {0, 31}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ktCursorTable::ClampHotSpot(c.size, c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST(CursorTableHotSpot, TheCursorImageCarriesTheClampedHotSpot) {
    wxInitializer toolkit;
    const wxImage image(16, 16);
    // x 16 lies one past the edge and becomes 15; y -1 becomes 16 / 2 = 8.
    const wxImage prepared = ktCursorTable::PrepareCursorImage(image, 16, -1);
    EXPECT_EQ(prepared.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_X), 15);
    EXPECT_EQ(prepared.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_Y), 8);
    // The caller's image is left as it was.
    EXPECT_FALSE(image.HasOption(wxIMAGE_OPTION_CUR_HOTSPOT_X));
}

TEST(CursorTableSpecs, ThirteenCursorsInLoadingOrder) {
    int count = 0;
    const ktCursorSpec* specs = ktCursorTable::GetCursorSpecs(count);
    ASSERT_EQ(count, 13);
    // The index is not the id: index 0 holds id 11 and index 3 holds id 2.
    const int order[] = {11, 0, 1, 2, 3, 4, 12, 5, 6, 7, 8, 9, 10};
    std::set<std::string> images;
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(specs[i].id, order[i]) << i;
        images.insert(specs[i].image);
    }
    EXPECT_EQ(images.size(), 13u);
    EXPECT_STREQ(specs[3].image, "CUR_edit.png");
    EXPECT_EQ(specs[3].hotX, 4);
    EXPECT_EQ(specs[3].hotY, 13);
    EXPECT_STREQ(specs[2].image, "CUR_drag_grid.png");
    EXPECT_EQ(specs[2].hotX, 16);
    EXPECT_STREQ(specs[6].image, "CUR_hide_show.png");
    EXPECT_EQ(specs[6].hotY, 7);
}

}  // namespace test_cursor_table
}  // namespace qb
