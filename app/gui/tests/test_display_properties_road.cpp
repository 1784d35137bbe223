// Display properties as a user sets them in the started program: Edit > Properties on a
// selection opens the real "Display Properties" dialog, whose rows are changed through the
// grid's editors before OK is pressed; Edit > Settings opens the real Preferences. The
// items, the undo history and the configuration are checked afterwards, the latter also
// across a restart of the program. Pictures go to display-properties-road/ of the build
// folder.

#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/confbase.h>
#include <wx/choice.h>
#include <wx/listbook.h>

#include "app/gui/tests/event_pump.h"
#include "app/gui/tests/window_road.h"
#include "app/shell/app_globals.h"
#include "doc/items/angle_mode.h"
#include "doc/items/boxes/text.h"
#include "doc/items/circle.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/point.h"
#include "doc/items/symbolic_result.h"
#include "doc/model/doc.h"
#include "doc/model/item_set.h"
#include "doc/model/results/result_manager.h"
#include "doc/model/results/result_options.h"
#include "ui/dialogs/properties/display_properties_dialog.h"
#include "ui/dialogs/properties/gui/tests/grid_editing.h"
#include "ui/dialogs/properties/property_editors.h"
#include "ui/dialogs/properties/settings_dialog.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view.h"
#include "ui/modes/select_mode.h"

namespace qb {
namespace test_display_properties_road {

using gui_test::AllOf;
namespace editing = grid_editing;

// Dialog pictures and canvas pictures share this folder, so the tests give each picture a name of
// its own.
const char* const kFolder = "display-properties-road";

// A test builds its figure straight in the document, queues an answer for the coming dialog and
// then chooses the menu command. The answer has to be queued first: Choose() runs the modal dialog
// to its end, so the checks after it see the finished result.
class DisplayPropertiesRoadTest : public gui_test::WindowRoadFixture {
protected:
    void SetUp() override {
        WindowRoadFixture::SetUp();
        StartProgram();
    }
    // Kept apart from SetUp() because the restart test calls it a second time after Stop(). It
    // fetches `document` anew, since the pointer from the earlier run belongs to a view that is
    // gone.
    void StartProgram() {
        ASSERT_NE(Start(), nullptr);
        ASSERT_NE(CurrentView(), nullptr);
        document = CurrentView()->GetDoc();
        ASSERT_NE(document, nullptr);
    }

    ktItemWeakRef Point(double x, double y) { return document->AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); }
    // Makes the selection exactly `items`: whatever was selected before is dropped first, so an
    // empty list simply clears it. The menu command then finds the new selection when it asks
    // whether it applies.
    void Select(const ktItemWeakList& items) {
        document->DeselectAll();
        document->SelectItems(items, true, true);
        document->MarkSelectionOutOfDate();
        CurrentView()->RepaintNow();
    }
    // A circle's symbolic radius measure, selected alone, and its result options.
    ktItemWeakRef SelectedRadiusMeasure(ktResultOptions& options) {
        const ktItemWeakRef circle = document->AddCircle(Point(0, 0), Point(2, 0));
        const ktItemWeakRef radius =
            document->AddCircleRadiusMeasure(circle, ktItemSymbolicResult::kSymbolicMode, nullptr, nullptr, false);
        // GetOutputName() both tests that the item has output options and fills `options` with
        // them. On failure the returned reference is empty, so callers assert on lock() before
        // they use either.
        if (!radius.lock() || !radius.lock()->GetOutputName(options)) return {};
        Select({radius});
        return radius;
    }
    // Gives the item's own block and no copy, so a setter called on it changes the item at once,
    // without a dialog or a menu command. The item must still exist, as lock() is dereferenced
    // unchecked.
    static ktDisplayProperties& Block(const ktItemWeakRef& item) { return item.lock()->GetDisplayProperties(); }
    // Adding items may leave entries of its own, so tests compare this count with one taken just
    // before the command instead of with a fixed number.
    std::size_t Entries() { return document->GetCommandProcessor()->GetCount(); }

    // The next properties dialog: `work` changes its rows while the modal loop runs, a
    // picture is kept, and OK is pressed.
    void AnswerPropertiesWith(const std::string& picture, std::function<void(ktDisplayPropertiesDialog&)> work) {
        // `picture` and `work` are captured by value because the action runs later, from Choose(),
        // when this function has long returned.
        runner->propertiesActions.push_back([picture, work](ktDisplayPropertiesDialog& dialog) {
            // Queued before ShowModal(), which blocks until the dialog ends: the modal loop itself
            // then runs the queued work. Posted after ShowModal(), it would come too late to
            // change a row or press OK. The reference to the dialog stays good because ShowModal()
            // has not returned yet.
            wxTheApp->CallAfter([&dialog, picture, work] {
                // A failed ASSERT inside `work` returns from `work` alone. The picture and OK
                // still follow, so the modal loop ends and the test goes on to report.
                work(dialog);
                editing::SaveWindowPicture(dialog, kFolder, picture);
                editing::PressOk(dialog);
            });
            return dialog.ShowModal();
        });
    }
    // The counterpart for Preferences, with the same order: queue the work, enter the modal loop,
    // change rows, take the picture while the dialog is still up, press OK.
    void AnswerSettingsWith(const std::string& picture, std::function<void(ktSettingsDialog&)> work) {
        runner->settingsActions.push_back([picture, work](ktSettingsDialog& dialog) {
            wxTheApp->CallAfter([&dialog, picture, work] {
                work(dialog);
                editing::SaveWindowPicture(dialog, kFolder, picture);
                editing::PressOk(dialog);
            });
            return dialog.ShowModal();
        });
    }
    // Rows are found by the name made of display kind and flag, not by their label. The result is
    // null when the grid has no such row, which is why several tests assert on it first.
    static wxPGProperty* Row(wxPropertyGrid& grid, int kind, int flag) {
        return grid.GetPropertyByName(MakePropertyRowName(kind, flag));
    }

    ktDoc* document = nullptr;
};

// Tells a changed row from a merely shown one: the colour is typed and must reach three points,
// the size is left alone and must reach none.
TEST_F(DisplayPropertiesRoadTest, SetPropertiesWritesTheChangedRowIntoEverySelectedPointAsOneStep) {
    const ktItemWeakRef a = Point(-2, 0);
    const ktItemWeakRef b = Point(0, 1);
    const ktItemWeakRef c = Point(2, 0);
    // The sizes are 2 for `a`, none of its own for `b` and 5 for `c`. If OK wrote the rows it
    // shows, `c` would drop from 5 to 2 and `b` would gain a size, and the checks below would
    // catch both.
    Block(a).SetPointSize(2);
    Block(c).SetPointSize(5);
    Select({a, b, c});
    const std::size_t before = Entries();
    AnswerPropertiesWith("set-properties-points", [](ktDisplayPropertiesDialog& dialog) {
        ktDisplayPropertiesGrid& grid = dialog.GetGrid();
        // The first selected point's values are shown.
        EXPECT_EQ(Row(grid, kPointDisplayKind, kPointSizeFlag)->GetValue().GetLong(), 2);
        EXPECT_TRUE(editing::TypeIntoRow(grid, Row(grid, kPointDisplayKind, kPointColorFlag), wxS("(255,0,0)")));
    });
    Choose("EDIT_PROPERTIES");
    EXPECT_EQ(runner->propertiesDialogs, 1);
    // One entry for three changed points, so that a single Undo takes the whole change back.
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(MenuLabel(wxID_UNDO), wxS("Undo Set Properties"));
    for (const ktItemWeakRef& point : {a, b, c})
        EXPECT_EQ(Block(point).GetPointColor(kPointDisplayKind), ktColour(255, 0, 0));
    // What the points did not share and the user did not touch stays each point's own.
    EXPECT_EQ(Block(a).GetPointSize(kPointDisplayKind), 2);
    EXPECT_EQ(Block(c).GetPointSize(kPointDisplayKind), 5);
    // The mask tells which properties an item holds itself. A clear bit means `b` still follows
    // the default size; comparing sizes alone could miss a default value written into the block.
    EXPECT_FALSE(Block(b).GetPropertyMask().Test(kPointSizeFlag));
    SaveCanvasPicture(kFolder, "points-after-set-properties");

    // One undo brings all three back.
    Choose("wxID_UNDO");
    // The points are looked up again because Undo reads the figure back, and the references taken
    // before it need not lead to the restored items.
    const auto points = AllOf<ktPoint>(*document);
    ASSERT_EQ(points.size(), 3u);
    for (const auto& point : points)
        EXPECT_FALSE(point->GetDisplayProperties().GetPropertyMask().Test(kPointColorFlag));
}

TEST_F(DisplayPropertiesRoadTest, CancelOrOkWithoutAChangeLeavesNoStep) {
    const ktItemWeakRef a = Point(0, 0);
    Select({a});
    const std::size_t before = Entries();
    Choose("EDIT_PROPERTIES");  // nothing scripted: the dialog ends with Cancel
    AnswerPropertiesWith("set-properties-untouched", [](ktDisplayPropertiesDialog&) {});
    Choose("EDIT_PROPERTIES");
    // Both dialogs really ran, so the unchanged entry count below is not just the sign of a
    // command that did nothing.
    EXPECT_EQ(runner->propertiesDialogs, 2);
    EXPECT_EQ(Entries(), before);
    // OK on untouched rows must not turn the shown defaults into values of the point's own, or the
    // point would stop following later changes of the defaults.
    EXPECT_TRUE(Block(a).GetPropertyMask().IsEmpty());
}

TEST_F(DisplayPropertiesRoadTest, PropertiesNeedItemsOfOneKind) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(1, 0);
    const ktItemWeakRef circle = document->AddCircle(a, b);
    // Three cases in turn: nothing selected, a point together with a circle, and a circle alone.
    // Just the last has one kind of item whose rows a dialog could show.
    Select({});
    EXPECT_FALSE(Enabled("EDIT_PROPERTIES"));
    Select({a, circle});
    EXPECT_FALSE(Enabled("EDIT_PROPERTIES"));
    // For the mixed selection the view must also be able to say why the command is off.
    EXPECT_FALSE(CurrentView()->GetDisabledReason(wxXmlResource::GetXRCID("EDIT_PROPERTIES")).empty());
    Select({circle});
    EXPECT_TRUE(Enabled("EDIT_PROPERTIES"));
}

TEST_F(DisplayPropertiesRoadTest, AMeasurementsShowNameIsSetInTheOutputCategory) {
    ktResultOptions before;
    const ktItemWeakRef radius = SelectedRadiusMeasure(before);
    ASSERT_TRUE(radius.lock());
    const std::size_t entries = Entries();
    // The present value is carried into the dialog so that the row is set to its opposite. The
    // test thus makes a real change whichever way the default stands.
    AnswerPropertiesWith("set-properties-measurement", [shown = before.ShowName](ktDisplayPropertiesDialog& dialog) {
        ktDisplayPropertiesGrid& grid = dialog.GetGrid();
        wxPGProperty* showName = grid.GetPropertyByName(ktDisplayPropertiesGrid::ShowNameRowName());
        ASSERT_NE(showName, nullptr);
        EXPECT_EQ(showName->GetLabel(), wxS("Show Name"));
        EXPECT_TRUE(editing::ChooseInRow(grid, showName, shown ? wxS("False") : wxS("True")));
    });
    Choose("EDIT_PROPERTIES");
    ktResultOptions after;
    ASSERT_TRUE(radius.lock()->GetOutputName(after));
    EXPECT_EQ(after.ShowName, !before.ShowName);
    EXPECT_EQ(after.ShowInDiagram, before.ShowInDiagram);
    EXPECT_EQ(Entries(), entries + 1);
    // Show Name is kept in the result options and not in the display block, so setting it must
    // leave the block's mask empty.
    EXPECT_TRUE(radius.lock()->GetDisplayProperties().GetPropertyMask().IsEmpty());
}

TEST_F(DisplayPropertiesRoadTest, PreferencesSetTheDefaultsNewItemsTakeAndARestartKeeps) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(1, 0);
    const ktItemWeakRef own = document->AddCircle(a, b);
    // A colour of its own, given before the default changes: the later check needs one circle that
    // must ignore the new default beside one that must take it.
    Block(own).SetLineColor(ktColour(0, 0, 255));
    const bool showName = ktResultOptions::GetDefaults().ShowName;
    AnswerSettingsWith("preferences", [showName](ktSettingsDialog& dialog) {
        // Brings the geometry page to the front, so the picture taken after this work shows the
        // changed circle colour. The math page's grid is edited below without being turned to.
        dialog.GetBook().SetSelection(ktSettingsDialog::kGeometryPage);
        ktDisplayPropertiesGrid& geometry = dialog.GetGrid(ktSettingsDialog::kGeometryPage);
        EXPECT_TRUE(editing::TypeIntoRow(geometry, Row(geometry, kCircleDisplayKind, kLineColorFlag), wxS("(0,128,0)")));
        ktDisplayPropertiesGrid& math = dialog.GetGrid(ktSettingsDialog::kMathPage);
        EXPECT_TRUE(editing::ChooseInRow(math, math.GetPropertyByName(ktDisplayPropertiesGrid::ShowNameRowName()),
                                         showName ? wxS("False") : wxS("True")));
    });
    Choose("EDIT_SETTINGS");
    EXPECT_EQ(runner->settingsDialogs, 1);
    const ktColour green(0, 128, 0);
    // The circle with a colour of its own keeps it; a new circle takes the new default.
    EXPECT_EQ(Block(own).GetLineColor(kCircleDisplayKind), ktColour(0, 0, 255));
    // Made after OK and given no colour, so the colour read from it can come from nothing but the
    // new circle default.
    const ktItemWeakRef made = document->AddCircle(b, a);
    EXPECT_EQ(Block(made).GetLineColor(kCircleDisplayKind), green);
    EXPECT_EQ(ktResultOptions::GetDefaults().ShowName, !showName);
    SaveCanvasPicture(kFolder, "circles-after-preferences");

    // The choices survive a restart: the program saves the defaults at exit and reads
    // them back from its configuration file at start.
    Stop();
    // The result defaults are read once per run; the new run reads them again.
    ktResultOptions::ResetDefaultsForTesting();
    // Replaces `document`. References to items of the first run are of no use from here on, so the
    // checks below read defaults alone.
    StartProgram();
    // A freshly constructed block has nothing set, so its getter answers with the default for the
    // kind asked about.
    EXPECT_EQ(ktDisplayProperties().GetLineColor(kCircleDisplayKind), green);
    EXPECT_EQ(ktResultOptions::GetDefaults().ShowName, !showName);
    // Defaults are held per display kind: the green chosen for circles must not have spread to
    // polygons.
    EXPECT_NE(ktDisplayProperties().GetLineColor(kPolygonDisplayKind), green);
}

TEST_F(DisplayPropertiesRoadTest, SetPropertiesChangesAMeasurementsOutputRowsAndItsSizeLevel) {
    ktResultOptions before;
    const ktItemWeakRef radius = SelectedRadiusMeasure(before);
    ASSERT_TRUE(radius.lock());
    const std::size_t entries = Entries();
    const int level = document->GetResultSizeLevel();
    // Always differs from the present level: 6 becomes 5, and anything else becomes 6. The row's
    // choice is picked by its text, and level 6 is listed as "6 (Large)", hence the two spellings
    // below.
    const int newLevel = level == 6 ? 5 : 6;
    // Capturing by reference is fine here, because Choose() below runs the work to its end while
    // these locals are still alive.
    AnswerPropertiesWith("set-properties-output-rows", [&](ktDisplayPropertiesDialog& dialog) {
        ktDisplayPropertiesGrid& grid = dialog.GetGrid();
        const auto row = [&grid](int flag) { return Row(grid, kOutputRowsKind, flag); };
        ASSERT_NE(row(kMaximumSizeOnDiagramFlag), nullptr);
        // The size row opens on the figure's own level.
        EXPECT_EQ(row(kMaximumSizeOnDiagramFlag)->GetValue().GetLong(), level);
        EXPECT_TRUE(editing::ChooseInRow(grid, row(kShowInOutputWindowFlag), before.GetShowInOutput() ? wxS("False") : wxS("True")));
        EXPECT_TRUE(editing::ChooseInRow(grid, row(kUseAssumptionsFlag), before.UseAssumptions ? wxS("False") : wxS("True")));
        EXPECT_TRUE(editing::ChooseInRow(grid, row(kMaximumSizeOnDiagramFlag), newLevel == 6 ? wxS("6 (Large)") : wxS("5")));
    });
    Choose("EDIT_PROPERTIES");
    ktResultOptions after;
    ASSERT_TRUE(radius.lock()->GetOutputName(after));
    EXPECT_EQ(after.GetShowInOutput(), !before.GetShowInOutput());
    EXPECT_EQ(after.UseAssumptions, !before.UseAssumptions);
    EXPECT_EQ(after.ShowName, before.ShowName);
    EXPECT_EQ(Entries(), entries + 1);
    EXPECT_EQ(MenuLabel(wxID_UNDO), wxS("Undo Set Properties"));
    // The level is the program's, kept in its configuration, and no part of the step.
    EXPECT_EQ(document->GetResultSizeLevel(), newLevel);
    // Read() leaves the variable as it is when the key is missing, so -1 stays and the comparison
    // fails instead of passing by chance.
    long stored = -1;
    wxConfigBase::Get()->Read(wxS("/DocDefaults/MaxDiagramResultWeight"), &stored);
    EXPECT_EQ(stored, newLevel);
    SaveCanvasPicture(kFolder, "measurement-after-output-rows");
    // Undo reads the figure back: the measure is found again among its items.
    Choose("wxID_UNDO");
    ktItemPtr undone;
    // The loop keeps the last item that has a result; this figure has one measure, so that is the
    // one. It stays null if Undo lost it.
    for (const ktItemPtr& item : document->GetItemSet()->DrawOrder().Items())
        if (item->HasResult() == 1) undone = item;
    ASSERT_NE(undone, nullptr);
    ASSERT_TRUE(undone->GetOutputName(after));
    EXPECT_EQ(after.GetShowInOutput(), before.GetShowInOutput());
    EXPECT_EQ(after.UseAssumptions, before.UseAssumptions);
    // Undo restored the two options but not the level, since the level was no part of the step.
    EXPECT_EQ(document->GetResultSizeLevel(), newLevel);
}

// "Too Big for Diagram" set for several selected results keeps every one of them off the
// figure: the program-wide level goes below the smallest; cleared, it lets the largest on.
TEST_F(DisplayPropertiesRoadTest, TooBigForDiagramSetForSeveralResultsMovesTheLevelPastEachOfThem) {
    const ktItemWeakRef small = document->AddCircleRadiusMeasure(document->AddCircle(Point(0, 0), Point(2, 0)),
                                                                 ktItemSymbolicResult::kSymbolicMode, nullptr, nullptr,
                                                                 false);
    // This circle's two points lie sqrt(1.5² + 1.25²) = sqrt(61)/4 apart, against a plain 2 for
    // the first circle. The checks below use the smaller and larger measured size, so they do not
    // depend on which result turns out longer.
    const ktItemWeakRef large = document->AddCircleRadiusMeasure(document->AddCircle(Point(3, 1), Point(4.5, 2.25)),
                                                                 ktItemSymbolicResult::kSymbolicMode, nullptr, nullptr,
                                                                 false);
    ASSERT_TRUE(small.lock() && large.lock());
    // Starts from a high level so that both results fit at first; the assertion before the first
    // dialog confirms it.
    document->SetResultSizeLevel(6);
    // Calculate > Go works the exact radii out (in the background).
    ASSERT_TRUE(Enabled("CALC_GO"));
    Choose("CALC_GO");
    Select({small, large});
    std::vector<int> sizes;
    // Waits for the background calculation, about five seconds at most (500 rounds of 10 ms).
    // Events are pumped meanwhile so that the results can arrive, and a size of 0 or less counts
    // as not worked out yet. On a timeout the two assertions after the loop fail.
    for (int wait = 0; wait < 500; ++wait) {
        sizes = document->GetSelectedResultSizes();
        if (sizes.size() == 2 && sizes[0] > 0 && sizes[1] > 0) break;
        gui_test::PumpFor(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(sizes.size(), 2u);
    ASSERT_GT(std::min(sizes[0], sizes[1]), 0);
    // Reads the options anew at each call, because TooBig changes with the level while the item
    // itself stays the same.
    const auto tooBig = [](const ktItemWeakRef& item) {
        ktResultOptions options;
        EXPECT_TRUE(item.lock()->GetOutputName(options));
        return options.TooBig;
    };
    ASSERT_FALSE(tooBig(small) || tooBig(large));
    // Sets the same row for both directions and runs the command at once. The scripted work copies
    // `on`, as it is called later from inside the dialog.
    const auto setRow = [&](bool on) {
        AnswerPropertiesWith(on ? "too-big-for-several" : "fits-for-several", [on](ktDisplayPropertiesDialog& dialog) {
            ktDisplayPropertiesGrid& grid = dialog.GetGrid();
            wxPGProperty* row = Row(grid, kOutputRowsKind, kTooBigForDiagramFlag);
            ASSERT_NE(row, nullptr);
            EXPECT_TRUE(editing::ChooseInRow(grid, row, on ? wxS("True") : wxS("False")));
        });
        Choose("EDIT_PROPERTIES");
    };
    setRow(true);
    const int smallest = std::min(sizes[0], sizes[1]);
    // With sizes of, say, 3 and 12, the limit must fall below 3 here: a limit of 5 would hide the
    // larger result and still let the smaller one on. After the row is cleared the limit must be
    // at least 12, or the larger one would stay off.
    EXPECT_LT(ktResultManager::MaxDiagramWeightForLevel(document->GetResultSizeLevel()), smallest);
    EXPECT_TRUE(tooBig(small));
    EXPECT_TRUE(tooBig(large));
    SaveCanvasPicture(kFolder, "several-results-too-big");
    // Selected afresh, so the second dialog works on the same two results whatever the first one
    // left selected.
    Select({small, large});
    setRow(false);
    EXPECT_GE(ktResultManager::MaxDiagramWeightForLevel(document->GetResultSizeLevel()), std::max(sizes[0], sizes[1]));
    EXPECT_FALSE(tooBig(small));
    EXPECT_FALSE(tooBig(large));
    // The level belongs to the program and not to this document, so it is reset here to keep it
    // from carrying over into a later test of the same process.
    ktDoc::ResetResultSizeLevelForTesting();
}

TEST_F(DisplayPropertiesRoadTest, PreferencesBringTheTextsTheStatusLineTheBoardModeAndTheSizeLevelUpToDate) {
    // Returns a locked pointer, so the test can go on asking the same text item after Preferences
    // closes. Texts at 60 and 80 with a height of 12 do not overlap in the picture.
    const auto addText = [this](const wxString& html, double y) {
        const ktItemWeakRef text = document->AddText(ktBoxRect{10.0, y, 60.0, 12.0});
        auto item = std::dynamic_pointer_cast<ktText>(text.lock());
        item->SetText(html);
        EXPECT_TRUE(item->IsRichText());
        return item;
    };
    const auto follower = addText(wxS("<html>Follows the default</html>"), 60.0);
    const auto own = addText(wxS("<html>Keeps its own colour</html>"), 80.0);
    // The block is copied, changed and handed back through SetDisplayProperties(), so that the
    // item itself learns of the new colour and can bring its rich text into line.
    ktDisplayProperties ownColour = own->GetDisplayProperties();
    ownColour.SetTextColor(ktColour(0, 128, 0));
    own->SetDisplayProperties(ownColour);
    // Taken after the colour was set, because rich text carries its colour in its HTML. Taken
    // earlier, it could differ for a reason that has nothing to do with Preferences.
    const wxString ownBefore = own->GetText();
    CurrentView()->SetSelectMode();
    // The mode object is fetched before the dialog and asked again after it, so the test covers
    // the mode already at work and not one created later.
    auto* select = dynamic_cast<ktDrawView::SelectMode*>(CurrentView()->GetMode().get());
    ASSERT_NE(select, nullptr);
    EXPECT_FALSE(select->IsSmartBoard());
    const int angleMode = GetAngleMode();
    const int level = document->GetResultSizeLevel();
    // 1 becomes 2 and anything else becomes 1, so the level does change and is never 3, which the
    // cancelled dialog at the end relies on.
    const int newLevel = level == 1 ? 2 : 1;

    AnswerSettingsWith("preferences-texts-angle-board-level", [&](ktSettingsDialog& dialog) {
        ktDisplayPropertiesGrid& texts = dialog.GetGrid(ktSettingsDialog::kTextPicturePage);
        wxPGProperty* font = Row(texts, kTextDisplayKind, kTextFontFlag);
        ASSERT_NE(font, nullptr);
        // The font row is a compound one whose colour is a child row, so the colour is typed into
        // the child. The blue (0,0,255) is what the text's HTML must later contain as 0000FF; the
        // check converts to upper case as the spelling may vary.
        EXPECT_TRUE(editing::TypeIntoRow(texts, font->Item(ktFontDataProperty::kColourChild), wxS("(0,0,255)")));
        ktDisplayPropertiesGrid& selection = dialog.GetGrid(ktSettingsDialog::kSelectionPage);
        EXPECT_TRUE(editing::ChooseInRow(selection, Row(selection, kSelectionDisplayKind, kSmartBoardModeFlag), wxS("True")));
        ktDisplayPropertiesGrid& math = dialog.GetGrid(ktSettingsDialog::kMathPage);
        EXPECT_TRUE(editing::ChooseInRow(math, Row(math, kMathDisplayKind, kAngleModeFlag),
                                         angleMode == kDegreesAngleMode ? wxS("Radians") : wxS("Degrees")));
        EXPECT_TRUE(editing::ChooseInRow(math, Row(math, kOutputRowsKind, kMaximumSizeOnDiagramFlag),
                                         wxString::Format(wxS("%d"), newLevel)));
        // Turns to the math page last, so that the picture shows the angle and size rows just
        // changed.
        dialog.GetBook().SetSelection(ktSettingsDialog::kMathPage);
    });
    Choose("EDIT_SETTINGS");
    ASSERT_EQ(runner->settingsDialogs, 1);

    // The text that follows the default takes the new colour; the other keeps its own.
    EXPECT_NE(follower->GetText().Upper().Find(wxS("0000FF")), wxNOT_FOUND) << follower->GetText();
    // The whole HTML is compared, so a change of font or other styling would be noticed as well as
    // one of colour.
    EXPECT_EQ(own->GetText(), ownBefore);
    // The status line shows the new angle unit.
    EXPECT_NE(GetAngleMode(), angleMode);
    auto* choice =
        dynamic_cast<wxChoice*>(wxWindow::FindWindowById(wxXmlResource::GetXRCID("ANGLE_MODE_CHANGE"), g_mainFrame));
    ASSERT_NE(choice, nullptr);
    // The list in the status line holds degrees at 0 and the other unit at 1. It must follow the
    // new mode without having been touched.
    EXPECT_EQ(choice->GetSelection(), GetAngleMode() == kDegreesAngleMode ? 0 : 1);
    // The select mode at work toggles with a plain click now.
    EXPECT_TRUE(select->IsSmartBoard());
    EXPECT_EQ(document->GetResultSizeLevel(), newLevel);
    SaveCanvasPicture(kFolder, "texts-after-preferences");

    // A level chosen and then cancelled does not reach the figure.
    runner->settingsActions.push_back([](ktSettingsDialog& dialog) {
        // Written out here because AnswerSettingsWith() ends with OK, while this dialog has to end
        // with Cancel after a row was changed.
        wxTheApp->CallAfter([&dialog] {
            ktDisplayPropertiesGrid& math = dialog.GetGrid(ktSettingsDialog::kMathPage);
            EXPECT_TRUE(editing::ChooseInRow(math, Row(math, kOutputRowsKind, kMaximumSizeOnDiagramFlag), wxS("3")));
            dialog.EndModal(wxID_CANCEL);
        });
        return dialog.ShowModal();
    });
    Choose("EDIT_SETTINGS");
    // The level is still the 1 or 2 set before; had the cancelled choice leaked through, it would
    // be 3.
    EXPECT_EQ(document->GetResultSizeLevel(), newLevel);
}

TEST_F(DisplayPropertiesRoadTest, SetPropertiesGivesATextTheFontAndColourChosenInTheFontDialog) {
    const ktItemWeakRef text = document->AddText(ktBoxRect{10.0, 60.0, 80.0, 14.0});
    auto item = std::dynamic_pointer_cast<ktText>(text.lock());
    ASSERT_NE(item, nullptr);
    item->SetText(wxS("<html>A text in the chosen font</html>"));
    Select({text});
    const wxFont chosen(wxFontInfo(20).Family(wxFONTFAMILY_SWISS).Bold());
    AnswerPropertiesWith("set-properties-text-font", [&chosen](ktDisplayPropertiesDialog& dialog) {
        ktDisplayPropertiesGrid& grid = dialog.GetGrid();
        // Must exist before the button is clicked: the click opens a modal font dialog, and this
        // object stands ready to answer it with the font, the colour and OK.
        editing::FontDialogAnswer answer(chosen, wxColour(200, 0, 0), wxID_OK);
        editing::ClickRowButton(grid, Row(grid, kTextDisplayKind, kTextFontFlag));
        // Exactly one font dialog came up, so the font checked below was chosen through it.
        EXPECT_EQ(answer.shown, 1);
    });
    Choose("EDIT_PROPERTIES");
    const ktDisplayProperties& block = item->GetDisplayProperties();
    EXPECT_EQ(block.GetTextFont(kTextDisplayKind).pointSize, 20);
    EXPECT_EQ(block.GetTextFont(kTextDisplayKind).weight, font_code::kWeightBold);
    // The font dialog gives font and colour together, so one row sets two properties of the block,
    // and the Undo below has to clear both flags.
    EXPECT_EQ(block.GetTextColor(kTextDisplayKind), ktColour(200, 0, 0));
    // The rich text takes the font and colour as its base style.
    EXPECT_NE(item->GetText().Upper().Find(wxS("C80000")), wxNOT_FOUND) << item->GetText();
    EXPECT_EQ(MenuLabel(wxID_UNDO), wxS("Undo Set Properties"));
    SaveCanvasPicture(kFolder, "text-after-font-dialog");

    // One undo gives the text back its default font and colour.
    Choose("wxID_UNDO");
    // Looked up in the document again, since `item` still holds the text from before Undo.
    const auto texts = AllOf<ktText>(*document);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_FALSE(texts[0]->GetDisplayProperties().GetPropertyMask().Test(kTextFontFlag));
    EXPECT_FALSE(texts[0]->GetDisplayProperties().GetPropertyMask().Test(kTextColorFlag));
    // The colour (200,0,0) is C80000 in hex. It must be gone from the HTML too, as a cleared flag
    // alone would not show that the text had lost its base style.
    EXPECT_EQ(texts[0]->GetText().Upper().Find(wxS("C80000")), wxNOT_FOUND);
}

}  // namespace test_display_properties_road
}  // namespace qb
