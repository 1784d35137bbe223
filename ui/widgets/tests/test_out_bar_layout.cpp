// Where the page selector's item puts its label under its 48-pixel picture: centred in a
// 104-pixel column and a 20-pixel row below the picture, never before their start.

#include <gtest/gtest.h>

#include "ui/widgets/out_bar.h"

namespace qb {
namespace test_out_bar_layout {

TEST(OutBarItemLayout, TheLabelIsCentredUnderThePictureAndNeverStartsBeforeItsColumnOrRow) {
    struct Case {
        const char* what;
        wxSize label;
        wxPoint at;
    };
    const Case cases[] = {
        {"a short label", {40, 14}, {32, 53}},
        {"an odd room rounds down", {41, 15}, {31, 52}},
        {"as wide as the column", {104, 20}, {0, 50}},
        {"wider than the column", {130, 14}, {0, 53}},
        {"taller than the row", {40, 26}, {32, 50}},
    };
    for (const Case& c : cases) EXPECT_EQ(wxOutBarItemEx::LabelPosition(c.label), c.at) << c.what;
}

}  // namespace test_out_bar_layout
}  // namespace qb
