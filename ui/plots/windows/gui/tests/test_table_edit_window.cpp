// The table edit window, opened by a double click on a table box: the radius "d" of a
// circle tabulated against its size k. Selected cells are copied as text and as HTML (read
// back from the clipboard and parsed), copying is offered only with a selection, the table
// previews its pages, and a widened column is kept after OK in one undo step. The grid's
// HTML escapes what its cells hold.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/html/htmlpars.h>
#include <wx/propgrid/propgrid.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include "ui/plots/grid_printout.h"
#include "ui/plots/table.h"
#include "ui/plots/windows/gui/tests/output_box_window_fixture.h"
#include "ui/plots/windows/table_edit_dialog.h"
#include "ui/plots/windows/table_properties_dialog.h"

namespace qb::plot_windows_test {

namespace {

// The rows of the tables of an HTML text, each a list of its header and data cells' texts,
// with the character references resolved (by the toolkit's parser) as a browser resolves them.
class HtmlTableReader : public wxHtmlParser {
public:
    HtmlTableReader() { AddTagHandler(new CellHandler(*this)); }
    std::vector<std::vector<wxString>> Read(const wxString& html) {
        rows_.clear();
        Parse(html);
        return rows_;
    }
    wxObject* GetProduct() override { return nullptr; }

protected:
    void AddText(const wxString& text) override { cell_ += text; }

private:
    class CellHandler : public wxHtmlTagHandler {
    public:
        explicit CellHandler(HtmlTableReader& reader) : reader_(reader) {}
        wxString GetSupportedTags() override { return wxS("TR,TH,TD"); }
        bool HandleTag(const wxHtmlTag& tag) override {
            if (tag.GetName() == wxS("TR")) {
                reader_.rows_.emplace_back();
                ParseInner(tag);
                return true;
            }
            reader_.cell_.clear();
            ParseInner(tag);
            if (!reader_.rows_.empty()) reader_.rows_.back().push_back(reader_.cell_.Trim(true).Trim(false));
            return true;
        }

    private:
        HtmlTableReader& reader_;
    };

    std::vector<std::vector<wxString>> rows_;
    wxString cell_;
};

wxString ClipboardText() {
    wxClipboardLocker locker;
    if (!locker) return wxS("<no clipboard>");
    wxTextDataObject text;
    return wxTheClipboard->GetData(text) ? text.GetText() : wxString();
}

bool CommandEnabled(wxWindow& window, int id) {
    wxUpdateUIEvent update(id);
    update.SetEventObject(&window);
    window.GetEventHandler()->ProcessEvent(update);
    return update.GetEnabled();
}

}  // namespace

using TableEditWindowTest = OutputBoxWindowTest;

TEST_F(TableEditWindowTest, SelectedCellsCopyAsTextAndHtmlAndAWidenedColumnIsKeptInOneStep) {
    ktTableBox* box = PlaceTable({L"d"});
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(UndoNames(), std::vector<wxString>{wxS("Add Table")});
    wxString html;
    wxString text;
    Answer<ktTableEditDialog>([&](ktTableEditDialog& window) {
        ktTable* table = window.GetTable();
        EXPECT_EQ(window.GetTitle(), wxS("Table of d vs k"));
        EXPECT_EQ(table->GetNumberRows(), 5);
        EXPECT_EQ(table->GetNumberCols(), 2);
        table->ClearSelection();
        EXPECT_FALSE(CommandEnabled(window, ToolXrc("TE_COPY"))) << "nothing selected, nothing to copy";
        EXPECT_FALSE(CommandEnabled(window, ToolXrc("TE_COPY_HTML")));
        table->SelectBlock(1, 0, 2, 1);
        EXPECT_TRUE(CommandEnabled(window, ToolXrc("TE_COPY")));
        SendCommand(window, ToolXrc("TE_COPY"));
        text = ClipboardText();
        SendCommand(window, ToolXrc("TE_COPY_HTML"));
        html = ClipboardText();
        table->SetColSize(1, 120);
        SaveGridPicture(*table, "table-edit");
        return static_cast<int>(wxID_OK);
    });
    DoubleClick(600, 215);
    EXPECT_EQ(hook.dialogs, 1);

    EXPECT_EQ(text, wxS("1.000000\t1.000000\n2.000000\t2.000000"));
    const std::vector<std::vector<wxString>> rows = HtmlTableReader().Read(html);
    const std::vector<std::vector<wxString>> expected = {
        {wxS("k"), wxS("d")}, {wxS("1.000000"), wxS("1.000000")}, {wxS("2.000000"), wxS("2.000000")}};
    EXPECT_EQ(rows, expected) << html;

    const ktTableDataPtr data = Boxes().tables.front()->GetTable();
    EXPECT_EQ(data->columnWidths, (std::map<int, int>{{1, 120}}));
    EXPECT_EQ(UndoNames(), (std::vector<wxString>{wxS("Add Table"), wxS("Edit Table")}));
    view->RepaintNow();
    Undo();
    EXPECT_TRUE(Boxes().tables.front()->GetTable()->columnWidths.empty());
}

// Cancel keeps no widths; the properties dialog refuses a row count out of range with its
// message, and its rows reach the window's grid at once.
TEST_F(TableEditWindowTest, CancelKeepsNothingAndPropertiesCheckTheRowCount) {
    ASSERT_NE(PlaceTable({L"d"}), nullptr);
    bool refused = false;
    int rowsShown = 0;
    Answer<ktTableEditDialog>([&](ktTableEditDialog& window) {
        window.GetTable()->SetColSize(0, 150);
        hook.answers.push_front([&](wxDialog& dialog) {
            auto& properties = dynamic_cast<ktTablePropertiesDialog&>(dialog);
            properties.GetGrid()->SetPropertyValue(wxS("rows"), wxS("5001"));
            refused = dialog_script_test::PressOk(dialog) == 0;
            properties.GetGrid()->SetPropertyValue(wxS("rows"), wxS("9"));
            properties.GetGrid()->SetPropertyValue(wxS("title"), wxS("Radii"));
            return dialog_script_test::PressOk(dialog);
        });
        SendCommand(window, window.GetPropertiesId());
        rowsShown = window.GetTable()->GetNumberRows();
        EXPECT_EQ(window.GetTitle(), wxS("Radii"));
        return static_cast<int>(wxID_CANCEL);
    });
    DoubleClick(600, 215);
    EXPECT_TRUE(refused);
    ASSERT_EQ(hook.messages.size(), 1u);
    EXPECT_EQ(hook.messages[0].message,
              wxS("The number of rows in a table must be an integer greater than zero and less than 5001."));
    EXPECT_EQ(hook.messages[0].caption, wxS("Validation Error"));
    EXPECT_EQ(rowsShown, 9);
    const ktTableDataPtr data = Boxes().tables.front()->GetTable();
    EXPECT_EQ(data->rows, 5) << "cancelled";
    EXPECT_TRUE(data->columnWidths.empty());
    EXPECT_EQ(UndoNames(), std::vector<wxString>{wxS("Add Table")});
}

// The preview shows the grid's pages (or, without a usable printer setup, says so); a page
// of the printout drawn on a bitmap is kept for review.
TEST_F(TableEditWindowTest, PreviewShowsThePagesOfTheTable) {
    ASSERT_NE(PlaceTable({L"d", L"f"}), nullptr);
    int pages = 0;
    Answer<ktTableEditDialog>([&](ktTableEditDialog& window) {
        const wxWindowList before = wxTopLevelWindows;
        SendCommand(window, ToolXrc("TE_PRINT_PREVIEW"));
        Settle();
        wxFrame* preview = nullptr;
        for (wxWindow* top : wxTopLevelWindows) {
            if (before.Find(top) == nullptr && dynamic_cast<wxPreviewFrame*>(top) != nullptr)
                preview = dynamic_cast<wxFrame*>(top);
        }
        if (preview != nullptr) {
            EXPECT_EQ(preview->GetTitle(), wxS("Table Print Preview"));
            // Closed as a user closes it, so the frame gives back the windows its
            // modality disabled (and frees what disabled them).
            preview->Close(true);
            Settle();
        } else {
            EXPECT_EQ(hook.messages.size(), 1u);
        }

        wxGridPrintout printout(window.GetTable(), wxGridPrintout::kAllLabels);
        printout.ComputeBreaks(600, 800);
        pages = printout.GetPageCount();
        wxBitmap page(700, 900, 24);
        {
            wxMemoryDC dc(page);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetDeviceOrigin(50, 50);
            EXPECT_TRUE(printout.DrawPage(dc, 1));
            EXPECT_FALSE(printout.DrawPage(dc, pages + 1));
        }
        SaveWindowsPicture(page, "table-printout-page");
        return static_cast<int>(wxID_CANCEL);
    });
    DoubleClick(600, 215);
    EXPECT_EQ(pages, 1) << "five rows of three columns fit one page";
}

// A grid whose labels and cells hold markup characters: the HTML shows them as text, every
// column label heads the table even when one cell is selected, and an empty cell is a
// non-breaking space.
TEST(GridHtml, CellsAndLabelsAreEscapedAndParseBackAsTheyRead) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("grid"));
    auto* grid = new wxGridEx(frame, wxID_ANY);
    grid->CreateGrid(2, 3);
    grid->SetColLabelValue(0, wxS("a<b"));
    grid->SetColLabelValue(1, wxS("x & y"));
    grid->SetColLabelValue(2, wxString());
    grid->SetCellValue(0, 0, wxS("<script>"));
    grid->SetCellValue(0, 2, wxS("1 > 0"));
    grid->SetCellValue(1, 1, wxS("&nbsp"));
    EXPECT_EQ(grid->GetAsHTML(), wxString()) << "no selection";
    grid->SelectBlock(0, 0, 1, 2);
    const wxString html = grid->GetAsHTML();
    EXPECT_EQ(html.Find(wxS("<script>")), wxNOT_FOUND) << html;
    EXPECT_NE(html.Find(wxS("<td align=\"left\" valign=\"center\">&nbsp;</td>")), wxNOT_FOUND);
    const std::vector<std::vector<wxString>> rows = HtmlTableReader().Read(html);
    ASSERT_EQ(rows.size(), 3u) << html;
    EXPECT_EQ(rows[0], (std::vector<wxString>{wxS("a<b"), wxS("x & y"), wxString(wxUniChar(0xA0))}))
        << "an empty label is a non-breaking space";
    EXPECT_EQ(rows[1][0], wxS("<script>"));
    EXPECT_EQ(rows[1][2], wxS("1 > 0"));
    EXPECT_EQ(rows[2][1], wxS("&nbsp"));
    grid->ClearSelection();
    grid->SelectBlock(0, 0, 0, 0);
    grid->SelectBlock(0, 2, 0, 2, true);
    grid->SelectBlock(1, 1, 1, 1, true);
    EXPECT_EQ(grid->GetAsText(false), wxS("<script>\t1 > 0\n&nbsp"));
    const std::vector<std::vector<wxString>> one = HtmlTableReader().Read(grid->GetAsHTML());
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(one[0].size(), 3u) << "every column label heads the table";
    frame->Destroy();
}

}  // namespace qb::plot_windows_test

namespace qb::plot_windows_test {

// Edit → Details and Edit → Properties reach the same windows for a lone box selected
// with a click; each change is one step.
TEST_F(TableEditWindowTest, TheEditMenuOpensTheWindowsOfALoneBox) {
    ASSERT_NE(PlaceTable({L"d"}), nullptr);
    view->RepaintNow();
    for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent event = MouseAt(type, 600, 215, type == wxEVT_LEFT_DOWN);
        Send(event);
    }
    ASSERT_EQ(Document().GetSelectionCount(), 1);
    for (const char* command : {"EDIT_PROPERTIES", "EDIT_DETAILS"})
        EXPECT_EQ(view->GetDisabledReason(CommandId(command)), wxString()) << command;

    hook.answers.push_back([](wxDialog& dialog) {
        auto* properties = dynamic_cast<ktTablePropertiesDialog*>(&dialog);
        EXPECT_NE(properties, nullptr);
        if (properties == nullptr) return static_cast<int>(wxID_CANCEL);
        EXPECT_EQ(dialog.GetTitle(), wxS("Properties of Table of d vs k"));
        properties->GetGrid()->SetPropertyValue(wxS("rows"), wxS("7"));
        return dialog_script_test::PressOk(dialog);
    });
    Choose("EDIT_PROPERTIES");
    EXPECT_EQ(Boxes().tables.front()->GetTable()->rows, 7);

    Answer<ktTableEditDialog>([](ktTableEditDialog& window) {
        EXPECT_EQ(window.GetTable()->GetNumberRows(), 7);
        return static_cast<int>(wxID_CANCEL);
    });
    Choose("EDIT_DETAILS");
    EXPECT_EQ(hook.dialogs, 2);
    EXPECT_EQ(UndoNames(), (std::vector<wxString>{wxS("Add Table"), wxS("Set Properties")}));
}

}  // namespace qb::plot_windows_test
