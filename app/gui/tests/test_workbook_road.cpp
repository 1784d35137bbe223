// Workbooks through the File menu in the started program: two figures saved as one
// workbook, closed, and opened again with their names and contents; Save Workbook follows
// the figures' changes; a damaged workbook is refused with a reason and closes nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <vector>

#include <wx/aui/auibar.h>
#include <wx/filename.h>
#include <wx/uiaction.h>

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

// A figure of a workbook changed and saved is no longer modified, yet the workbook still
// holds its old version: Close Workbook asks, and the answer Yes writes the change into
// the workbook. Saved with Ctrl+S (which brings the File menu up to date on this toolkit)
// and with the tool bar's Save button (which brings no menu up to date).
TEST_F(WorkbookRoadTest, AFigureSavedWithCtrlSOrTheSaveButtonIsAskedForAndKeptWhenTheWorkbookCloses) {
    ASSERT_NE(Start({SamplePath("circle-radius.qb"), SamplePath("constrained-triangle.qb")}), nullptr);
    const wxString book = PathOf("book.qbw");
    Answer(book);
    Choose("FILE_SAVE_WORKSPACE_AS");
    Choose("FILE_CLOSE_WORKSPACE");

    const auto pressCtrlS = [this] {
        ktCanvas* canvas = CurrentView()->GetCanvas();
        g_mainFrame->Raise();
        canvas->SetFocus();
        wxUIActionSimulator keyboard;
        const wxPoint over = canvas->ClientToScreen(wxPoint(300, 250));
        keyboard.MouseMove(over);
        PumpUntil([&over] { return wxGetMousePosition() == over; }, std::chrono::seconds(5));
        keyboard.Char('S', wxMOD_CONTROL);
    };
    const auto clickSaveTool = [] {
        auto* toolBar =
            dynamic_cast<wxAuiToolBar*>(g_mainFrame->GetDockingManager().GetPane(ktFrame::kMainToolbarPane).window);
        ASSERT_NE(toolBar, nullptr);
        ASSERT_NE(toolBar->FindTool(wxID_SAVE), nullptr) << "the tool bar has Save";
        wxCommandEvent click(wxEVT_TOOL, wxID_SAVE);
        click.SetEventObject(toolBar);
        toolBar->GetEventHandler()->ProcessEvent(click);
    };
    const struct {
        const char* way;
        std::function<void()> save;
        const char* file;  // where the figure is saved: it came from the workbook and has none
    } ways[] = {{"Ctrl+S", pressCtrlS, "key.qb"}, {"the Save button", clickSaveTool, "button.qb"}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        Answer(book);
        Choose("FILE_OPEN_WORKSPACE");
        ASSERT_EQ(Manager().GetDocumentCount(), 2u);
        ktDoc* member = CurrentView()->GetDoc();
        ASSERT_GT(member->GetItemSet()->DrawOrder().Items().size(), 0u);

        Choose("EDIT_SELECT_ALL");
        Choose("EDIT_DELETE");
        ASSERT_EQ(member->GetItemSet()->DrawOrder().Items().size(), 0u);
        Answer(PathOf(way.file));
        way.save();
        ASSERT_TRUE(PumpUntil([&] { return !member->IsModified(); })) << "the figure is saved";
        ASSERT_TRUE(wxFileExists(PathOf(way.file)));

        runner->shown.clear();
        runner->answers = {wxYES};
        Choose("FILE_CLOSE_WORKSPACE");
        ASSERT_EQ(runner->shown.size(), 1u) << "the workbook holds the old figure: Close asks";
        EXPECT_EQ(runner->shown[0].message, wxS("Do you want to save changes to workbook book.qbw?"));
        EXPECT_EQ(Manager().GetDocumentCount(), 0u);

        // Opened again, the workbook holds the figure as saved, under the name of its file;
        // the other figure is as it was.
        Answer(book);
        Choose("FILE_OPEN_WORKSPACE");
        ASSERT_EQ(Manager().GetDocumentCount(), 2u);
        const std::vector<wxString> titles = Titles();
        EXPECT_NE(std::find(titles.begin(), titles.end(), wxString(way.file)), titles.end());
        for (ktDoc* document : Manager().GetDocuments()) {
            const bool saved = document->GetTitle() == way.file;
            EXPECT_EQ(document->GetItemSet()->DrawOrder().Items().empty(), saved) << document->GetTitle();
        }
        // The next way starts from a workbook whose figures all have items.
        Answer(book);
        Choose("FILE_CLOSE_WORKSPACE");
        ASSERT_TRUE(Manager().CreateDocument(SamplePath("circle-radius.qb"), wxDocManagerEx::kDocSilent));
        ASSERT_TRUE(Manager().CreateDocument(SamplePath("constrained-triangle.qb"), wxDocManagerEx::kDocSilent));
        Choose("FILE_SAVE_WORKSPACE_AS");
        Choose("FILE_CLOSE_WORKSPACE");
    }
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
