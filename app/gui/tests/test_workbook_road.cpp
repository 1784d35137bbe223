// Workbooks through the File menu in the started program: two figures saved as one
// workbook, closed, and opened again with their names and contents; Save Workbook follows
// the figures' changes; a damaged workbook is refused with a reason and closes nothing.

#include <gtest/gtest.h>

#include <fstream>

#include <wx/filename.h>

#include "app/gui/tests/shell_session.h"
#include "app/gui/tests/window_road.h"

namespace qb::gui_test {
namespace {

class WorkbookRoadTest : public WindowRoadFixture {
protected:
    void Answer(const wxString& path) {
        Manager().SetFileChooser([path](bool, const wxString&, const wxString&) { return path; });
    }
    std::vector<wxString> Titles() {
        std::vector<wxString> titles;
        for (const ktDoc* document : Manager().GetDocuments()) titles.push_back(document->GetTitle());
        return titles;
    }
};

TEST_F(WorkbookRoadTest, TwoFiguresAreSavedAsOneWorkbookAndComeBackFromIt) {
    ASSERT_NE(Start({SamplePath("circle-radius.qb"), SamplePath("constrained-triangle.qb")}), nullptr);
    ASSERT_EQ(Manager().GetDocumentCount(), 2u);
    std::vector<std::size_t> items;
    for (ktDoc* document : Manager().GetDocuments()) items.push_back(document->GetItemSet()->DrawOrder().Items().size());

    EXPECT_FALSE(Enabled("FILE_SAVE_WORKSPACE"));
    const wxString book = PathOf("book");
    Answer(book);
    Choose("FILE_SAVE_WORKSPACE_AS");
    ASSERT_TRUE(wxFileExists(book + wxS(".qbw")));
    EXPECT_EQ(Manager().GetWorkbookPath(), book + wxS(".qbw"));

    Choose("FILE_CLOSE_WORKSPACE");
    EXPECT_EQ(Manager().GetDocumentCount(), 0u);
    EXPECT_TRUE(runner->shown.empty()) << "nothing changed: no question";

    Answer(book + wxS(".qbw"));
    Choose("FILE_OPEN_WORKSPACE");
    ASSERT_EQ(Manager().GetDocumentCount(), 2u);
    EXPECT_EQ(Titles(), (std::vector<wxString>{wxS("circle-radius.qb"), wxS("constrained-triangle.qb")}));
    std::size_t i = 0;
    for (ktDoc* document : Manager().GetDocuments()) {
        EXPECT_EQ(document->GetItemSet()->DrawOrder().Items().size(), items[i++]);
        EXPECT_FALSE(document->IsModified());
        EXPECT_TRUE(document->GetFilename().empty()) << "Save asks where a figure from a workbook goes";
    }
    EXPECT_FALSE(Enabled("FILE_SAVE_WORKSPACE"));
    // A change makes the workbook one to save.
    Manager().GetDocuments().front()->Modify(true);
    EXPECT_TRUE(Enabled("FILE_SAVE_WORKSPACE"));
    Choose("FILE_SAVE_WORKSPACE");
    EXPECT_FALSE(Manager().IsWorkbookModified());
}

TEST_F(WorkbookRoadTest, ADamagedWorkbookIsRefusedWithAReasonAndTheFiguresStay) {
    ASSERT_NE(Start({SamplePath("circle-radius.qb")}), nullptr);
    const wxString damaged = PathOf("damaged.qbw");
    std::ofstream(std::string(damaged.utf8_str())) << "PK\x03\x04 not really";
    Answer(damaged);
    Choose("FILE_OPEN_WORKSPACE");
    ASSERT_EQ(runner->shown.size(), 1u);
    EXPECT_NE(runner->shown[0].message.Find(wxS("The workbook \"damaged.qbw\"")), wxNOT_FOUND) << runner->shown[0].message;
    EXPECT_EQ(Manager().GetDocumentCount(), 1u);
}

}  // namespace
}  // namespace qb::gui_test
