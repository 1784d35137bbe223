// Sizes of typeset output names: kept per name and font, always what a fresh measuring of
// the name's layout gives (the toolkit is started by the program's environment).

#include <gtest/gtest.h>

#include <vector>

#include <wx/font.h>

#include "engine/expr/hb_name.h"
#include "ui/notation/expression_bitmaps.h"

namespace qb {
namespace test_name_sizes {

TEST(TypesetNameSizes, EveryNameAndFontKeepsItsOwnMeasuredSize) {
    // Names that differ only in kind, subscript or font must never share an answer.
    const std::vector<HBName> names = {HBName(L"m"), HBName(L"m1"), HBName(L"m", L"1"),
                                       HBName(L"m", L"12"), HBName(L"W", L"1"), HBName(L"")};
    const wxFont small(wxFontInfo(9));
    const wxFont large(wxFontInfo(20));
    const wxFont bold(wxFontInfo(9).Bold());
    const std::vector<const wxFont*> fonts = {nullptr, &small, &large, &bold};
    for (int round = 0; round < 2; ++round) {
        for (const HBName& name : names) {
            for (const wxFont* font : fonts) {
                EXPECT_EQ(MeasureTypesetName(name, font), MeasureTypesetLayout(name.BuildLayout(), font))
                    << "round " << round << ", " << name.GetText() << ", "
                    << (font ? font->GetPointSize() : 0) << (font && font->GetWeight() > wxFONTWEIGHT_NORMAL ? " bold" : "");
            }
        }
    }
    EXPECT_LT(MeasureTypesetName(HBName(L"m", L"1"), &small).x,
              MeasureTypesetName(HBName(L"m", L"1"), &large).x);
}

}  // namespace test_name_sizes
}  // namespace qb
