// The display-properties grid, the "Display Properties" dialog and the Preferences dialog on
// the screen: rows are changed through their editors as a user changes them, and what the
// dialogs hand back (or store as defaults) is checked. Pictures are kept as
// property-dialogs/<name>.png in the working folder.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/bookctrl.h>
#include <wx/dcmemory.h>
#include <wx/sstream.h>

#include "doc/items/display/display_properties.h"
#include "doc/model/results/result_options.h"
#include "ui/dialogs/properties/display_properties_dialog.h"
#include "ui/dialogs/properties/gui/tests/grid_editing.h"
#include "ui/dialogs/properties/property_editors.h"
#include "ui/dialogs/properties/settings_dialog.h"
#include "ui/widgets/resource_archive.h"

namespace qb {
namespace test_property_dialogs {

using namespace grid_editing;

// A relative path, so pictures land under whatever folder the tests are run from.
// SaveWindowPicture creates it when missing; the tests that save an image themselves create it
// first.
const char* const kFolder = "property-dialogs";

// The dialogs read and store program-wide defaults, so each test starts from an empty
// configuration and factory values and takes them down afterwards. Without that, a default stored
// by one test would change what the next one finds.
class PropertyDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        wxStringInputStream empty(wxS(""));
        // Set hands back the configuration that was current, and the caller then owns it, hence
        // the delete; deleting null does nothing. A wxFileConfig built from a stream has no file
        // behind it, so what a test stores stays in memory. It is replaced before the two resets
        // below, so that they already run against the empty one.
        delete wxConfigBase::Set(new wxFileConfig(empty));
        ktResultOptions::ResetDefaultsForTesting();
        ktDisplayProperties::InitFactoryDefaults();
    }
    void TearDown() override {
        DestroyDefaultDisplayProperties();
        ktResultOptions::ResetDefaultsForTesting();
        // Last, so that the clean-up above still has a configuration to work with. Set(nullptr)
        // returns the one made in SetUp, which is freed here.
        delete wxConfigBase::Set(nullptr);
    }

    // The name joins kind and flag because one grid can hold the same flag under several kinds, as
    // the geometry page of the Preferences does. The result is null when the grid has no such row:
    // TypeIntoRow and ChooseInRow report that as a failure, but a test that uses the row directly
    // has to be sure of it.
    static wxPGProperty* Row(wxPropertyGrid& grid, int kind, int flag) {
        return grid.GetPropertyByName(MakePropertyRowName(kind, flag));
    }

    // Shows the dialog modelessly, so the test keeps control and can work its rows. A test that
    // needs particular result options sets `options` before calling this, since they are handed
    // over in the constructor. The returned pointer owns the dialog and destroys it at the end of
    // the test body, before TearDown removes the defaults.
    std::unique_ptr<ktDisplayPropertiesDialog> Open(const ktDisplayProperties& block, int kind, int outputFlags = 0) {
        auto dialog = std::make_unique<ktDisplayPropertiesDialog>(nullptr, block, kind, GetDisplayPropertyMask(kind),
                                                                  options, outputFlags, false);
        dialog->Show();
        dialog->FitLabelColumn();
        // Lets the pending show, size and paint events run, so that the grid is laid out before an
        // editor is opened in it.
        PumpFor(std::chrono::milliseconds(100));
        return dialog;
    }

    // A text's dialog over a 14-point font in `colour`.
    std::unique_ptr<ktDisplayPropertiesDialog> OpenText(const ktColour& colour) {
        ktDisplayProperties block;
        block.SetTextFont(ktFontDescription::Swiss(14));
        block.SetTextColor(colour);
        return Open(block, kTextDisplayKind);
    }

    // New for each test, because Google Test builds a fresh fixture object every time. Tests also
    // compare against it afterwards, to see what the dialog left alone.
    ktResultOptions options;
};

// The line width is set in the block but not touched in the grid, so it shows the difference
// between a value that came in and a row that was edited.
TEST_F(PropertyDialogsTest, OnlyTheRowsChangedInTheirEditorsComeBack) {
    ktDisplayProperties block;
    block.SetLineWidth(3);
    const auto dialog = Open(block, kCircleDisplayKind);
    ktDisplayPropertiesGrid& grid = dialog->GetGrid();
    EXPECT_TRUE(TypeIntoRow(grid, Row(grid, kCircleDisplayKind, kLineColorFlag), wxS("(255,0,0)")));
    EXPECT_TRUE(ChooseInRow(grid, Row(grid, kCircleDisplayKind, kFillStyleFlag), wxS("Cross hatch")));
    // Registered just before the transparency entry, so an empty list later means that this entry
    // raised no message. It also keeps a message box from waiting for a user who is not there.
    MessageBoxRecorder boxes;
    EXPECT_TRUE(TypeIntoRow(grid, Row(grid, kCircleDisplayKind, kTransparencyFlag), wxS("12.9")));
    // A fraction is cut off, not rounded and not refused: 12.9 becomes 12, where rounding would
    // give 13.
    EXPECT_EQ(Row(grid, kCircleDisplayKind, kTransparencyFlag)->GetValue().GetLong(), 12);
    EXPECT_TRUE(boxes.shown.empty());
    SaveWindowPicture(*dialog, kFolder, "display-properties-circle");

    const ktPropertyChanges changes = dialog->GetChangedRows();
    // Three rows were edited: line colour, fill style and transparency. The width of 3 is not
    // counted.
    EXPECT_EQ(changes.size(), 3u);
    const ktDisplayProperties edited = dialog->GetDisplayProperties();
    // The properties set afterwards are those the block had plus the three edited ones; nothing is
    // dropped, and no untouched row becomes set merely because the grid displayed it.
    EXPECT_EQ(edited.GetPropertyMask(),
              block.GetPropertyMask() | ktPropertyMask::Of({kLineColorFlag, kFillStyleFlag, kTransparencyFlag}));
    EXPECT_EQ(edited.GetLineColor(kCircleDisplayKind), ktColour(255, 0, 0));
    // The row offers labels but the block keeps numbers: "Cross hatch" comes back as 114.
    EXPECT_EQ(edited.GetFillStyle(kCircleDisplayKind), 114);
    EXPECT_EQ(edited.GetTransparency(kCircleDisplayKind), 12);
    EXPECT_EQ(edited.GetLineWidth(kCircleDisplayKind), 3);
}

TEST_F(PropertyDialogsTest, IntegerRowsRefuseNumbersOutsideTheirRangeNamingIt) {
    struct Case {
        int flag;
        const char* typed;
        bool accepted;
        const char* range;  // what the refusal names
    };
    // Each range is tried at its ends and one step beyond: 359 and -359 are taken while 360 and
    // -360 are refused, and 100 is taken while 101 and -1 are refused.
    const Case cases[] = {
        {kAngleDegreesFlag, "360", false, "-359 to 359"}, {kAngleDegreesFlag, "-360", false, "-359 to 359"},
        {kAngleDegreesFlag, "359", true, ""},             {kAngleDegreesFlag, "-359", true, ""},
        {kTransparencyFlag, "101", false, "0 to 100"},    {kTransparencyFlag, "-1", false, "0 to 100"},
        {kTransparencyFlag, "250", false, "0 to 100"},    {kTransparencyFlag, "100", true, ""},
    };
    for (const Case& c : cases) {
        // A new dialog for each case, so that a refused entry or an editor left open cannot
        // influence the next one.
        const auto dialog = Open(ktDisplayProperties(), kPictureDisplayKind);
        ktDisplayPropertiesGrid& grid = dialog->GetGrid();
        wxPGProperty* row = Row(grid, kPictureDisplayKind, c.flag);
        const long before = row->GetValue().GetLong();
        // Needed for the refused cases, where committing the text opens a message box inside
        // TypeIntoRow; the hook answers it at once and keeps its text for the checks below.
        MessageBoxRecorder boxes;
        EXPECT_EQ(TypeIntoRow(grid, row, c.typed), c.accepted) << c.typed;
        if (c.accepted) {
            EXPECT_TRUE(boxes.shown.empty()) << c.typed;
            EXPECT_EQ(row->GetValue().GetLong(), std::stol(c.typed)) << c.typed;
            continue;
        }
        // An assertion and not an expectation, because the next lines read the first box. Exactly
        // one is wanted: a refusal must not be announced twice.
        ASSERT_EQ(boxes.shown.size(), 1u) << c.typed;
        EXPECT_NE(boxes.shown[0].message.find(wxString(c.range)), wxString::npos) << boxes.shown[0].message;
        EXPECT_EQ(boxes.shown[0].caption, wxS("Validation conflict"));
        // Refused: nothing is taken and the row does not count as changed.
        EXPECT_EQ(row->GetValue().GetLong(), before) << c.typed;
        EXPECT_FALSE(grid.IsPropertyModified(row)) << c.typed;
        EXPECT_TRUE(dialog->GetChangedRows().empty()) << c.typed;
    }
}

TEST_F(PropertyDialogsTest, OkWithoutAChangeHandsBackWhatCameInThroughTheModalLoop) {
    ktDisplayProperties block;
    block.SetDecimalDigits(4);
    options.ShowName = true;
    // Built here and not through Open, because Open already shows the dialog, while here ShowModal
    // has to do the showing.
    ktDisplayPropertiesDialog dialog(nullptr, block, kMathDisplayKind, GetDisplayPropertyMask(kMathDisplayKind),
                                     options, ktDisplayPropertiesGrid::kShowNameOutputFlag, false);
    EXPECT_NE(dialog.GetGrid().GetPropertyByName(ktDisplayPropertiesGrid::ShowNameRowName()), nullptr);
    // Queued before ShowModal, which blocks until the dialog is closed; the modal loop then runs
    // it as a pending event. Capturing the dialog by reference holds because the dialog outlives
    // the loop that runs the call.
    wxTheApp->CallAfter([&dialog] {
        SaveWindowPicture(dialog, kFolder, "display-properties-math-with-output");
        PressOk(dialog);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    // FitLabelColumn is not called in this test, so the dialog has to reach the minimum column
    // width without help.
    EXPECT_GE(dialog.GetGrid().GetSplitterPosition(), ktDisplayPropertiesDialog::kMinimumLabelColumn);
    const ktDisplayProperties back = dialog.GetDisplayProperties();
    EXPECT_EQ(back.GetPropertyMask(), block.GetPropertyMask());
    EXPECT_EQ(back.GetDecimalDigits(kMathDisplayKind), 4);
    EXPECT_TRUE(dialog.GetResultOptions() == options);
    // The result is an optional, which tests true as soon as it holds a value, even false. This
    // therefore checks that no change was recorded, not that the name is hidden.
    EXPECT_FALSE(dialog.GetChangedShowName());
}

TEST_F(PropertyDialogsTest, ShowNameAndTheChoiceRowsChangeThroughTheirEditors) {
    // Starting from true makes the later choice of "False" a real change.
    options.ShowName = true;
    const auto dialog = Open(ktDisplayProperties(), kMathDisplayKind, ktDisplayPropertiesGrid::kShowNameOutputFlag);
    ktDisplayPropertiesGrid& grid = dialog->GetGrid();
    wxPGProperty* digits = Row(grid, kMathDisplayKind, kDecimalDigitsFlag);
    EXPECT_EQ(OfferedChoices(grid, digits).size(), 9u);
    EXPECT_TRUE(ChooseInRow(grid, digits, wxS("7 Digits")));
    EXPECT_TRUE(ChooseInRow(grid, grid.GetPropertyByName(ktDisplayPropertiesGrid::ShowNameRowName()), wxS("False")));
    // Compared with an optional holding false, which differs from the empty one that stands for an
    // unchanged row.
    EXPECT_EQ(dialog->GetChangedShowName(), std::optional<bool>(false));
    const ktResultOptions back = dialog->GetResultOptions();
    EXPECT_FALSE(back.ShowName);
    EXPECT_EQ(back.ShowInDiagram, options.ShowInDiagram);
    EXPECT_EQ(dialog->GetDisplayProperties().GetDecimalDigits(kMathDisplayKind), 7);
}

// The font row is a parent whose children edit parts of one value. Each edit must put its own part
// into that value and keep the others.
TEST_F(PropertyDialogsTest, TheFontRowsColourChildChangesOnlyTheColour) {
    const auto dialog = OpenText(ktColour(0, 0, 0));
    ktDisplayPropertiesGrid& grid = dialog->GetGrid();
    wxPGProperty* font = Row(grid, kTextDisplayKind, kTextFontFlag);
    ASSERT_NE(font, nullptr);
    // Checked before Item is called with this index, which must lie below the number of children.
    ASSERT_GT(font->GetChildCount(), ktFontDataProperty::kColourChild);
    // The child sits under a collapsible row that is neither the root nor a category, so
    // OpenEditor expands the font row before selecting it.
    EXPECT_TRUE(TypeIntoRow(grid, font->Item(ktFontDataProperty::kColourChild), wxS("(0,0,255)")));
    SaveWindowPicture(*dialog, kFolder, "display-properties-text-font");
    ktDisplayProperties back = dialog->GetDisplayProperties();
    EXPECT_EQ(back.GetTextColor(kTextDisplayKind), ktColour(0, 0, 255));
    EXPECT_EQ(back.GetTextFont(kTextDisplayKind).pointSize, 14);
    // The first child is the point size. After this edit the size goes from 14 to 20, and the blue
    // set before must still be there.
    EXPECT_TRUE(TypeIntoRow(grid, font->Item(0), wxS("20")));
    // Fetched again because `back` is a separate copy, which does not follow later edits in the
    // grid.
    back = dialog->GetDisplayProperties();
    EXPECT_EQ(back.GetTextFont(kTextDisplayKind).pointSize, 20);
    EXPECT_EQ(back.GetTextColor(kTextDisplayKind), ktColour(0, 0, 255));
}

TEST_F(PropertyDialogsTest, TheLineThicknessListDrawsItsSamples) {
    const auto dialog = Open(ktDisplayProperties(), kLineDisplayKind);
    ktDisplayPropertiesGrid& grid = dialog->GetGrid();
    auto* editor = dynamic_cast<wxOwnerDrawnComboBox*>(OpenEditor(grid, Row(grid, kLineDisplayKind, kLineWidthFlag)));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetCount(), 5u);
    // The closed cell shows the label alone; the list shows a sample beside each entry.
    wxPGProperty* row = Row(grid, kLineDisplayKind, kLineWidthFlag);
    // Index -1 asks for the closed cell and 0 upwards for the entries of the list. A width of 0
    // means that no room is kept for a picture.
    EXPECT_EQ(row->OnMeasureImage(-1).x, 0);
    EXPECT_EQ(row->OnMeasureImage(2), wxSize(48, 16));
    // One 48 by 16 strip for each of the five entries, stacked to a height of 80.
    wxBitmap bitmap(48, 16 * 5, 24);
    {
        // The inner scope ends the drawing context before the bitmap is converted below; a bitmap
        // should not be read while a context still has it selected.
        wxMemoryDC memory(bitmap);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        // Calls the row's own painting as the drop-down list would, without opening the list.
        // Entry 2, for example, is drawn into rows 32 to 47.
        for (int item = 0; item < 5; ++item) {
            wxPGPaintData paint;
            paint.m_parent = &grid;
            paint.m_choiceItem = item;
            paint.m_drawnWidth = 48;
            paint.m_drawnHeight = 16;
            row->OnCustomPaint(memory, wxRect(0, 16 * item, 48, 16), paint);
        }
    }
    const wxImage image = bitmap.ConvertToImage();
    // Each sample's line is one pixel thicker than the one above it.
    for (int item = 0; item < 5; ++item) {
        int dark = 0;
        // Goes down the middle column of the strip and counts dark pixels, which gives the
        // thickness of a horizontal line. For entry 2 the count over rows 32 to 47 must be 3; the
        // white ground has a red value of 255 and is not counted.
        for (int y = 16 * item; y < 16 * (item + 1); ++y) dark += image.GetRed(24, y) < 64 ? 1 : 0;
        EXPECT_EQ(dark, item + 1) << "thickness " << item + 1;
    }
    wxFileName::Mkdir(kFolder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    EXPECT_TRUE(image.Scale(96, 160).SaveFile(wxString(kFolder) + "/line-thickness-samples.png", wxBITMAP_TYPE_PNG));
}

TEST_F(PropertyDialogsTest, TheOutputRowsFollowEachOtherAndOnlyTheChangedOnesComeBack) {
    // The whole starting state is set before Open. SubIntermediate is the reverse of the row about
    // using intermediate variables: false here makes that row start as True.
    options.SymbolicMode = true;
    options.SubIntermediate = false;
    options.ShowIntermediate = true;
    options.ShowInDiagram = true;
    options.ShowInOutput = false;
    options.TooBig = false;
    // A static setting that belongs to the program and not to `options`, so it is set and read
    // separately.
    ktResultOptions::SetSizeLevel(2);
    const auto dialog = Open(ktDisplayProperties(), kCalculationDisplayKind, kAllOutputRows);
    ktDisplayPropertiesGrid& grid = dialog->GetGrid();
    // The output rows are named under a kind of their own, not under the calculation kind the
    // dialog is opened for.
    const auto row = [&grid](int flag) { return grid.GetPropertyByName(MakePropertyRowName(kOutputRowsKind, flag)); };
    for (const int flag : {kUseAssumptionsFlag, kUseIntermediateVariablesFlag, kShowIntermediateVariablesFlag,
                           kShowNameFlag, kShowOnDiagramFlag, kShowInOutputWindowFlag, kShowSystemVariablesFlag,
                           kTooBigForDiagramFlag, kMaximumSizeOnDiagramFlag})
        ASSERT_NE(row(flag), nullptr) << flag;
    EXPECT_EQ(row(kMaximumSizeOnDiagramFlag)->GetValue().GetLong(), 2);
    EXPECT_TRUE(row(kShowIntermediateVariablesFlag)->IsEnabled());

    // Unticking the use of intermediate variables leaves none to show.
    EXPECT_TRUE(ChooseInRow(grid, row(kUseIntermediateVariablesFlag), wxS("False")));
    EXPECT_FALSE(row(kShowIntermediateVariablesFlag)->IsEnabled());
    EXPECT_TRUE(ChooseInRow(grid, row(kUseIntermediateVariablesFlag), wxS("True")));
    EXPECT_TRUE(row(kShowIntermediateVariablesFlag)->IsEnabled());
    // Too big: off the diagram and fixed there; the name is then always shown.
    EXPECT_TRUE(ChooseInRow(grid, row(kTooBigForDiagramFlag), wxS("True")));
    // This row was not touched by the test; its value and its locked state follow from the choice
    // in the row above, as do those of the name row.
    EXPECT_FALSE(row(kShowOnDiagramFlag)->GetValue().GetBool());
    EXPECT_FALSE(row(kShowOnDiagramFlag)->IsEnabled());
    EXPECT_TRUE(row(kShowNameFlag)->GetValue().GetBool());
    EXPECT_FALSE(row(kShowNameFlag)->IsEnabled());
    // The size level is program-wide and changes as it is chosen.
    EXPECT_TRUE(ChooseInRow(grid, row(kMaximumSizeOnDiagramFlag), wxS("6 (Large)")));
    EXPECT_EQ(ktResultOptions::GetSizeLevel(), 6);
    SaveWindowPicture(*dialog, kFolder, "display-properties-output-rows");

    const std::map<int, bool> changed = grid.GetChangedOutputRows();
    // The row for intermediate variables went to False and back to True and is still listed, so an
    // edit counts even when it ends at the starting value. The diagram and name rows are absent,
    // because they were changed by another row and not in their own editors.
    EXPECT_EQ(changed, (std::map<int, bool>{{kUseIntermediateVariablesRow, true}, {kTooBigForDiagramRow, true}}));
    EXPECT_EQ(grid.GetChangedSizeLevel(), std::optional<int>(6));
    // What only shows another value after a change stays as it came in.
    const ktResultOptions back = dialog->GetResultOptions();
    // The diagram row now shows False, yet the option keeps the true it came in with: a value
    // forced by another row is display only and is not handed back.
    EXPECT_EQ(back.ShowInDiagram, options.ShowInDiagram);
    EXPECT_EQ(back.ShowName, options.ShowName);
    EXPECT_FALSE(back.SubIntermediate);
    EXPECT_TRUE(back.TooBig);
}

TEST_F(PropertyDialogsTest, TheFontButtonOpensTheFontDialogWhoseOkBecomesTheRowsValue) {
    const auto dialog = OpenText(ktColour(0, 128, 0));
    ktDisplayPropertiesGrid& grid = dialog->GetGrid();
    wxPGProperty* font = Row(grid, kTextDisplayKind, kTextFontFlag);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetValue().GetType(), wxS("wxFontData"));
    {
        // Cancel changes nothing.
        FontDialogAnswer answer(wxFont(), wxColour(), wxID_CANCEL);
        // The cancelling answer carries an empty font and colour, which the hook would copy into
        // the dialog only for OK. Its scope ends before the second hook is made, so just one of
        // them answers each dialog.
        ClickRowButton(grid, font);
        EXPECT_EQ(answer.shown, 1);
        // What the dialog was offered must be the row's present value: the 14-point font and the
        // green that OpenText put in.
        EXPECT_EQ(answer.offered.GetPointSize(), 14);
        EXPECT_EQ(answer.offeredColour, wxColour(0, 128, 0));
        EXPECT_FALSE(grid.IsPropertyModified(font));
    }
    const wxFont chosen(wxFontInfo(22).Family(wxFONTFAMILY_SWISS).Bold());
    FontDialogAnswer answer(chosen, wxColour(200, 0, 0), wxID_OK);
    // On OK the hook writes the chosen font and colour into the dialog's data, and the row has to
    // take both from there.
    ClickRowButton(grid, font);
    EXPECT_EQ(answer.shown, 1);
    EXPECT_TRUE(grid.IsPropertyModified(font));
    // The children show the new font and colour.
    EXPECT_EQ(font->Item(0)->GetValue().GetLong(), 22);
    wxColour shownColour;
    // This operator reads the colour out of the variant into the variable on its left.
    shownColour << font->Item(ktFontDataProperty::kColourChild)->GetValue();
    EXPECT_EQ(shownColour, wxColour(200, 0, 0));
    SaveWindowPicture(*dialog, kFolder, "display-properties-font-dialog-chosen");
    const ktDisplayProperties back = dialog->GetDisplayProperties();
    EXPECT_EQ(back.GetTextFont(kTextDisplayKind).pointSize, 22);
    EXPECT_EQ(back.GetTextFont(kTextDisplayKind).weight, font_code::kWeightBold);
    EXPECT_EQ(back.GetTextColor(kTextDisplayKind), ktColour(200, 0, 0));
}

TEST_F(PropertyDialogsTest, FontDataValuesNeverCompareEqualSoEveryAssignmentIsAChange) {
    wxFontData data;
    data.SetInitialFont(*wxNORMAL_FONT);
    data.SetColour(*wxBLUE);
    const wxVariant a = MakeFontDataVariant(data);
    const wxVariant b = MakeFontDataVariant(data);
    EXPECT_EQ(a.GetType(), wxS("wxFontData"));
    // Both variants are made from the same data and still differ. A grid that compares old and new
    // values would otherwise take a newly chosen font for no change.
    EXPECT_FALSE(a == b);
    wxFontData read;
    EXPECT_TRUE(FontDataFromVariant(a, read));
    EXPECT_EQ(read.GetColour(), *wxBLUE);
    // A variant holding a plain font is of another type and is refused, so the caller has to look
    // at the result before using `read`.
    EXPECT_FALSE(FontDataFromVariant(WXVARIANT(*wxNORMAL_FONT), read));
    // A colour that is not set shows black.
    wxFontData noColour;
    noColour.SetInitialFont(*wxNORMAL_FONT);
    noColour.SetColour(wxNullColour);
    ktFontDataProperty property(wxS("Font"), wxS("font"), noColour);
    EXPECT_EQ(property.GetColourValue(), *wxBLACK);
}

// --- Preferences ------------------------------------------------------------------------------

TEST_F(PropertyDialogsTest, PreferencesShowFivePagesWithTheirKindsInLabelOrder) {
    ktSettingsDialog dialog(nullptr);
    wxBookCtrlBase& book = dialog.GetBook();
    ASSERT_EQ(book.GetPageCount(), 5u);
    const std::vector<std::string> labels{"Selection", "Geometry", "Text & Pictures", "Math", "Grid, Axis, Page"};
    for (std::size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(book.GetPageText(i).ToStdString(), labels[i]);
    EXPECT_EQ(book.GetSelection(), 0);
    std::vector<std::string> categories;
    ktDisplayPropertiesGrid& geometry = dialog.GetGrid(ktSettingsDialog::kGeometryPage);
    // This iterator visits the category rows and skips the properties below them, which gives the
    // kinds in the order they are displayed.
    for (wxPropertyGridIterator it = geometry.GetIterator(wxPG_ITERATE_CATEGORIES); !it.AtEnd(); ++it)
        categories.push_back((*it)->GetLabel().ToStdString());
    EXPECT_EQ(categories, (std::vector<std::string>{"Circle", "Conic", "Curve", "Label", "Line", "Point", "Polygon",
                                                    "Trace", "Vector"}));
    EXPECT_NE(dialog.GetGrid(ktSettingsDialog::kMathPage).GetPropertyByName(ktDisplayPropertiesGrid::ShowNameRowName()),
              nullptr);
    dialog.Show();
    // The page is brought to the front before the picture is taken, since the screen shows just
    // the selected one.
    book.SetSelection(ktSettingsDialog::kGeometryPage);
    SaveWindowPicture(dialog, kFolder, "preferences-geometry");
}

// The selector's items as they draw themselves, one under the other, kept as
// property-dialogs/<name>.png (the screen is not read: a window of an earlier test can
// still cover the place).
void SaveSelectorPicture(wxOutBar& selector, const std::string& name) {
    wxBitmap column(wxOutBarItem::kWidth, wxOutBarItem::kHeight * selector.GetItemCount(), 24);
    {
        wxMemoryDC dc(column);
        for (int index = 0; index < selector.GetItemCount(); ++index) {
            wxOutBarItem* item = selector.GetItem(index);
            // Drawn afresh before the buffer is read, so that the picture shows the present choice
            // and not an earlier one.
            item->RenderBuffer();
            dc.DrawBitmap(item->GetBuffer(), 0, index * wxOutBarItem::kHeight, false);
        }
    }
    wxFileName::Mkdir(kFolder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    EXPECT_TRUE(column.ConvertToImage().SaveFile(wxString(kFolder) + "/" + name + ".png", wxBITMAP_TYPE_PNG));
}

// The pages are picked in a column of pictures with their labels: one item per page in the
// pages' order, the chosen one on light blue; a click on an item shows its page, and a
// page shown otherwise moves the choice with it.
TEST_F(PropertyDialogsTest, PreferencesPickTheirPagesInAColumnOfPicturesWithLabels) {
    // The archive is opened before the dialog is built and closed after the inner scope has
    // destroyed it, so it stays available for the dialog's whole life.
    ASSERT_TRUE(OpenResourceArchive(wxS(QB_TEST_RES_ZIP)).empty());
    {
        ktSettingsDialog dialog(nullptr);
        dialog.Show();
        PumpFor(std::chrono::milliseconds(100));
        wxOutBar& selector = dialog.GetPageSelector();
        wxBookCtrlBase& book = dialog.GetBook();
        ASSERT_EQ(selector.GetItemCount(), ktSettingsDialog::kPageCount);
        const wxColour chosen(169, 209, 255);
        // What an item's picture shows: its background beside the picture, and whether the
        // picture left any ink in its square.
        const auto look = [&selector](int index) {
            wxOutBarItem* item = selector.GetItem(index);
            item->RenderBuffer();
            const wxImage image = item->GetBuffer().ConvertToImage();
            int ink = 0;
            // Counts dark pixels in a 48 by 48 square, x from 28 to 75 and y from 2 to 49. Neither
            // background adds to the count: white has 255 in both channels, and the light blue has
            // red 169 and blue 255, all above the limit of 120.
            for (int y = 2; y < 50; ++y)
                for (int x = 28; x < 76; ++x) ink += image.GetRed(x, y) < 120 || image.GetBlue(x, y) < 120 ? 1 : 0;
            return std::make_pair(wxColour(image.GetRed(4, 4), image.GetGreen(4, 4), image.GetBlue(4, 4)), ink);
        };
        for (int page = 0; page < ktSettingsDialog::kPageCount; ++page) {
            SCOPED_TRACE(page);
            wxOutBarItem* item = selector.GetItem(page);
            EXPECT_EQ(item->GetLabelText(), ktSettingsDialog::PageLabel(static_cast<ktSettingsDialog::Page>(page)));
            EXPECT_EQ(item->GetSize(), wxSize(wxOutBarItem::kWidth, wxOutBarItem::kHeight));
            const auto [background, ink] = look(page);
            // A newly opened dialog starts on page 0, so that item alone is light blue.
            EXPECT_EQ(background, page == 0 ? chosen : *wxWHITE);
            EXPECT_GT(ink, 40);
        }
        EXPECT_EQ(book.GetSelection(), 0);
        SaveSelectorPicture(selector, "preferences-page-selector");

        // A click on the "Math" item shows its page.
        wxOutBarItem* math = selector.GetItem(ktSettingsDialog::kMathPage);
        // The event goes straight to the item's handler, so the test depends neither on the real
        // pointer nor on other windows covering the place.
        wxMouseEvent click(wxEVT_LEFT_DOWN);
        click.m_x = 50;
        click.m_y = 30;
        click.SetEventObject(math);
        math->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(book.GetSelection(), ktSettingsDialog::kMathPage);
        EXPECT_EQ(selector.GetSelection(), ktSettingsDialog::kMathPage);
        EXPECT_EQ(look(ktSettingsDialog::kMathPage).first, chosen);
        EXPECT_EQ(look(0).first, *wxWHITE);
        SaveSelectorPicture(selector, "preferences-page-selector-math");

        // The book shows another page: the choice follows.
        book.SetSelection(ktSettingsDialog::kGridAxisPage);
        EXPECT_EQ(selector.GetSelection(), ktSettingsDialog::kGridAxisPage);
    }
    CloseResourceArchive();
}

TEST_F(PropertyDialogsTest, PreferencesStoreOnlyTheChangedRowsAsTheirKindsDefaults) {
    // A block in which nothing is set answers with the default of the kind asked for, so these are
    // the defaults before the edits.
    const ktColour pointBefore = ktDisplayProperties().GetPointColor(kPointDisplayKind);
    const ktColour lineBefore = ktDisplayProperties().GetLineColor(kLineDisplayKind);
    const int circleWidthBefore = ktDisplayProperties().GetLineWidth(kCircleDisplayKind);
    ktSettingsDialog dialog(nullptr);
    dialog.Show();
    PumpFor(std::chrono::milliseconds(100));
    ktDisplayPropertiesGrid& geometry = dialog.GetGrid(ktSettingsDialog::kGeometryPage);
    EXPECT_TRUE(TypeIntoRow(geometry, Row(geometry, kCircleDisplayKind, kLineColorFlag), wxS("(0,128,0)")));
    // The single Conic row stands for several kinds: the width chosen here is checked below for
    // 26, 27 and 28.
    EXPECT_TRUE(ChooseInRow(geometry, Row(geometry, kConicDisplayKind, kLineWidthFlag), wxS("4")));
    ktDisplayPropertiesGrid& math = dialog.GetGrid(ktSettingsDialog::kMathPage);
    // The opposite of the present default is chosen, so the row really changes whichever way the
    // default stands.
    const bool showName = ktResultOptions::GetDefaults().ShowName;
    EXPECT_TRUE(ChooseInRow(math, math.GetPropertyByName(ktDisplayPropertiesGrid::ShowNameRowName()),
                            showName ? wxS("False") : wxS("True")));
    EXPECT_TRUE(ChooseInRow(math, Row(math, kCalculationDisplayKind, kLineEquationStyleFlag), wxS("y=mx+b")));
    // Applies the changes directly, without going through the OK button or closing the dialog.
    dialog.ApplySettings();

    const ktDisplayProperties empty;
    EXPECT_EQ(empty.GetLineColor(kCircleDisplayKind), ktColour(0, 128, 0));
    // The circle's colour was edited but its width was not, so the width must keep its old
    // default: storing goes by row, not by whole kind.
    EXPECT_EQ(empty.GetLineWidth(kCircleDisplayKind), circleWidthBefore);
    for (const int conic : {26, 27, 28}) EXPECT_EQ(empty.GetLineWidth(conic), 4) << conic;
    EXPECT_EQ(empty.GetPointColor(kPointDisplayKind), pointBefore);
    EXPECT_EQ(empty.GetLineColor(kLineDisplayKind), lineBefore);
    EXPECT_TRUE(dialog.IsLineEquationStyleChanged());
    EXPECT_EQ(empty.GetLineEquationStyle(kCalculationDisplayKind), 1);
    // The default Show Name reaches the configuration at once.
    EXPECT_EQ(ktResultOptions::GetDefaults().ShowName, !showName);
    // Starts with the old value, which Read leaves in place when the entry is missing; the check
    // below then fails instead of passing by chance.
    bool stored = showName;
    wxConfigBase::Get()->Read(wxS("/Settings/Result.ShowName"), &stored);
    EXPECT_EQ(stored, !showName);
}

}  // namespace test_property_dialogs
}  // namespace qb
