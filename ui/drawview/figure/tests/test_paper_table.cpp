// The document layer's copy of the toolkit's paper table against the toolkit's own
// database: same codes, same sizes, same order (a size two papers share names the
// first), so that a page setup read from a file takes the sizes the toolkit would.

#include <gtest/gtest.h>

#include <wx/cmndata.h>
#include <wx/paper.h>

#include "doc/model/page_setup.h"
#include "ui/drawview/figure/tests/figure_gui_environment.h"

namespace qb {
namespace test_paper_table {

TEST(PageSetupPaperTable, MatchesTheToolkitsPaperDatabase) {
    ASSERT_NE(wxThePrintPaperDatabase, nullptr);
    ASSERT_EQ(ktPaperTable::GetCount(), wxThePrintPaperDatabase->GetCount());
    for (std::size_t i = 0; i < ktPaperTable::GetCount(); ++i) {
        int id = 0;
        ktPageSize tenths;
        ASSERT_TRUE(ktPaperTable::GetEntry(i, id, tenths));
        const wxPrintPaperType* paper = wxThePrintPaperDatabase->Item(i);
        EXPECT_EQ(id, static_cast<int>(paper->GetId())) << i;
        EXPECT_EQ(tenths.width, paper->GetWidth()) << i;
        EXPECT_EQ(tenths.height, paper->GetHeight()) << i;
        EXPECT_EQ(ktPaperTable::FindId(tenths),
                  static_cast<int>(wxThePrintPaperDatabase->GetSize(wxSize(tenths.width, tenths.height))))
            << i;
    }
    // The toolkit's page setup derives the same code from a size in millimetres.
    wxPageSetupDialogData toolkit;
    toolkit.SetPaperSize(wxSize(148, 210));
    ktPageSetupData ours;
    ours.SetPaperSize({148, 210});
    EXPECT_EQ(ours.paperId, static_cast<int>(toolkit.GetPrintData().GetPaperId()));
}

}  // namespace test_paper_table
}  // namespace qb
