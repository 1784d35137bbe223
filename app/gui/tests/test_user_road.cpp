// The road a user takes, in one program run, every command chosen from the menu bar: start,
// draw a segment with the segment tool, select it, measure its length, convert the measure
// to its symbolic form, drag one end, undo and redo the drag, save, close, and open the
// file again; the segment and its measure come back with the same value. The second road
// constrains a triangle by typing values into the figure and ends with a formula.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

#include "app/gui/tests/display_support.h"
#include "app/gui/tests/event_pump.h"
#include "app/gui/tests/window_road.h"
#include "app/shell/app_globals.h"
#include "app/shell/app_shell.h"
#include "app/shell/doc_manager.h"
#include "app/shell/frame.h"
#include "app/shell/variables_panel.h"
#include "doc/items/values/angle_constraint.h"
#include "doc/items/angle_mode.h"
#include "doc/items/values/area_measure.h"
#include "doc/items/values/distance.h"
#include "doc/items/curves/locus.h"
#include "doc/items/line_cache_item.h"
#include "doc/items/polygon.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "doc/model/item_set.h"
#include "doc/model/results/result.h"
#include "doc/items/variables.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view.h"

namespace qb {
namespace test_user_road {

namespace fs = std::filesystem;

using gui_test::PumpFor;
using gui_test::PumpUntil;

using gui_test::AllOf;

class UserRoadTest : public gui_test::WindowRoadFixture {
protected:
    void SetUp() override {
        WindowRoadFixture::SetUp();
        ASSERT_NE(Start(), nullptr);
    }

    void Click(int x, int y) { WindowRoadFixture::Click(wxPoint(x, y)); }

    // The middle of a segment where it is drawn now (constraints move the figure).
    wxPoint MiddleOf(const ktLineSegment& segment) {
        s_point start;
        s_point end;
        EXPECT_TRUE(segment.GetStartPosition(start) && segment.GetEndPosition(end));
        return OnScreen(s_point((start.x + end.x) / 2, (start.y + end.y) / 2));
    }
    // A click on the item alone, or with Shift to add it to the selection.
    void ClickOn(const ktLineSegment& segment, bool add = false) {
        CurrentView()->RepaintNow();
        WindowRoadFixture::Click(MiddleOf(segment), add);
    }

    // The canvas as its paint handler draws it, kept as user-road/<test>-<step>.png in the
    // build folder for review.
    void Picture(const char* step) { SaveCanvasPicture("user-road", CurrentTestName() + "-" + step); }

    // Saved under the name the user gives in the Save dialog, closed and opened again; the
    // document opened, or null when a step failed.
    ktDoc* SaveCloseAndReopen(ktDoc* document, const char* name) {
        const wxString path((folder / name).wstring());
        Manager().SetFileChooser([&](bool save, const wxString&, const wxString&) { return save ? path : wxString(); });
        if (!Manager().SaveDocument(document, false) || !Manager().CloseDocument(document, false)) return nullptr;
        PumpFor(std::chrono::milliseconds(50));
        ktDoc* reopened = Manager().CreateDocument(path, wxDocManagerEx::kDocSilent);
        PumpFor(std::chrono::milliseconds(100));
        return reopened;
    }

    // The whole screen as the X server shows it, beside the canvas pictures.
    void ScreenPicture(const char* step) {
        g_mainFrame->Raise();
        g_mainFrame->Refresh();
        g_mainFrame->Update();
        PumpFor(std::chrono::milliseconds(300));
        wxFileName::Mkdir("user-road", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        EXPECT_TRUE(gui_test::SaveScreenPicture("user-road/" + CurrentTestName() + "-" + step + "-screen.png"));
    }
};

TEST_F(UserRoadTest, DrawMeasureConvertDragUndoRedoSaveCloseAndReopen) {
    ASSERT_NE(g_mainFrame, nullptr);
    ASSERT_NE(CurrentView(), nullptr) << "the program starts with one empty document";
    ktDoc* document = CurrentView()->GetDoc();
    ASSERT_NE(document, nullptr);

    // The segment tool, two clicks.
    Choose("DRAW_LINE_SEGMENT_MODE");
    Click(100, 100);
    Click(250, 180);
    ASSERT_EQ(AllOf<ktLineSegment>(*document).size(), 1u);
    ASSERT_EQ(AllOf<ktPoint>(*document).size(), 2u);

    // Back to selecting; a click a third of the way along selects the segment.
    Choose("EDIT_SELECT_MODE");
    Click(150, 127);
    const ktItemWeakList selected = document->GetSelectedItems();
    ASSERT_EQ(selected.size(), 1u);
    ASSERT_TRUE(std::dynamic_pointer_cast<ktLineSegment>(selected.front().lock()));

    // Its length, in the figure's numbers.
    Choose("CALC_DISTANCE_REAL");
    const auto measures = AllOf<ktDistanceMeasure>(*document);
    ASSERT_EQ(measures.size(), 1u);
    const double length = measures.front()->GetNumericValue().GetValue();
    EXPECT_GT(length, 0.0);
    CurrentView()->RepaintNow();

    // A click on the measure's label selects it alone; Edit > Convert > To Symbolic turns
    // it into a formula in one step, and it still follows the figure.
    CurrentView()->RepaintNow();
    const wxPoint label = CurrentView()->GetTransform()->WorldToDevicePoint(measures.front()->GetAttachedPosition(true));
    Click(label.x, label.y);
    ASSERT_EQ(document->GetSingleSelectedItem().lock(), measures.front()) << "the click on the label selects it";
    Choose("EDIT_CONVERT_REAL_TO_SYMBOLIC");
    const auto symbolic = AllOf<ktDistanceMeasure>(*document);
    ASSERT_EQ(symbolic.size(), 1u);
    EXPECT_EQ(symbolic.front()->GetValueMode(), 0) << "the measure's value is now its formula";
    EXPECT_EQ(MenuLabel(wxID_UNDO), wxS("Undo Convert to Symbolic"));
    EXPECT_NEAR(symbolic.front()->GetNumericValue().GetValue(), length, 1e-9);

    // Drag the segment's first end: the measure follows the figure.
    Choose("EDIT_SELECT_MODE");
    Drag(wxPoint(100, 100), wxPoint(100, 40));
    // Undo and redo rebuild the items from the document's snapshots: the measure is looked
    // up afresh each time.
    const auto measured = [&] {
        const auto now = AllOf<ktDistanceMeasure>(*document);
        return now.size() == 1 ? now.front()->GetNumericValue().GetValue() : -1.0;
    };
    const double dragged = measured();
    EXPECT_GT(dragged, length + 0.1) << "the end moved away from the other one";
    EXPECT_EQ(MenuLabel(wxID_UNDO), wxS("Undo Drag"));

    // Undo and Redo from the Edit menu take the drag back and bring it again.
    Choose("wxID_UNDO");
    EXPECT_NEAR(measured(), length, 1e-9);
    EXPECT_EQ(MenuLabel(wxID_REDO), wxS("Redo Drag"));
    Choose("wxID_REDO");
    EXPECT_NEAR(measured(), dragged, 1e-9);
    const double saved = dragged;

    // Save under the name the user gives in the Save dialog, close, open again.
    ktDoc* reopened = SaveCloseAndReopen(document, "road.qb");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(AllOf<ktLineSegment>(*reopened).size(), 1u);
    EXPECT_EQ(AllOf<ktPoint>(*reopened).size(), 2u);
    const auto again = AllOf<ktDistanceMeasure>(*reopened);
    ASSERT_EQ(again.size(), 1u);
    // The file keeps coordinates to ten decimals, so the length agrees to about that.
    EXPECT_NEAR(again.front()->GetNumericValue().GetValue(), saved, 1e-9);
    ASSERT_NE(CurrentView(), nullptr);
    CurrentView()->RepaintNow();

    // File > Export > Image: the dialog's choice, then a region dragged over the canvas is
    // written at 150 dots per inch.
    const wxString picture = PathOf("road.png");
    runner->imageExportAnswers.push_back(ktImageExportChoice{picture, 3, 150});
    Choose("FILE_EXPORT_BITMAP");
    const wxSize client = CurrentView()->GetCanvasClientSize();
    Drag(wxPoint(10, 10), wxPoint(client.x - 10, client.y - 10));
    wxImage image;
    ASSERT_TRUE(image.LoadFile(picture, wxBITMAP_TYPE_PNG));
    const double zoom = CurrentView()->GetZoom();
    EXPECT_NEAR(image.GetWidth(), (client.x - 19) * 150.0 / 96.0 / zoom, 3);
    EXPECT_NEAR(image.GetHeight(), (client.y - 19) * 150.0 / 96.0 / zoom, 3);
}

// The road of constraining: draw a triangle, type a length of 5 for one side and the name
// a for another, 60 degrees for the angle between them; the third side measured and turned
// into its formula is the one the law of cosines gives in a, and it follows a new value of
// a; undo, redo, save and reopen keep all of it.
TEST_F(UserRoadTest, ConstrainATriangleByTypingValuesAndMeasureItsThirdSideAsAFormula) {
    ASSERT_NE(CurrentView(), nullptr);
    ktDoc* document = CurrentView()->GetDoc();
    ChooseAngleUnit(wxS("Degrees"));
    ASSERT_EQ(GetAngleMode(), kDegreesAngleMode);

    // Three sides with the segment tool, each from a corner to the next.
    DrawTriangleWithSegmentTool({{120, 360}, {360, 380}, {200, 150}});
    const auto sides = AllOf<ktLineSegment>(*document);
    ASSERT_EQ(sides.size(), 3u);
    ASSERT_EQ(AllOf<ktPoint>(*document).size(), 3u) << "the sides share their corners";
    // By their roles: one side gets the number, one the name, the third is measured.
    const ktLineSegment& ab = *sides[0];
    const ktLineSegment& ca = *sides[1];
    const ktLineSegment& bc = *sides[2];
    Choose("EDIT_SELECT_MODE");
    Picture("1-drawn");

    // AB: a distance constraint opens its value for typing; 5 and Return.
    ClickOn(ab);
    Choose("CONSTRAIN_DISTANCE");
    ASSERT_EQ(CurrentView()->GetModeId(), ktDrawView::kEditSymbolicModeId) << "the new value opens for typing";
    Type(L"5");
    Picture("2-typing-5");
    Key(WXK_RETURN);
    ASSERT_EQ(CurrentView()->GetModeId(), ktDrawView::kSelectModeId);
    auto distances = AllOf<ktDistanceConstraint>(*document);
    ASSERT_EQ(distances.size(), 1u);
    EXPECT_EQ(distances[0]->GetValueText(), L"5");
    EXPECT_EQ(MenuLabel(wxID_UNDO), wxS("Undo Add Distance Constraint"));
    const auto length = [](const ktLineSegment& segment) {
        s_point start;
        s_point end;
        segment.GetStartPosition(start);
        segment.GetEndPosition(end);
        return std::hypot((end.x - start.x).GetValue(), (end.y - start.y).GetValue());
    };
    EXPECT_NEAR(length(ab), 5.0, 1e-9) << "the figure obeys the typed length";

    // CA: its length is the name a.
    ClickOn(ca);
    Choose("CONSTRAIN_DISTANCE");
    Type(L"a");
    Key(WXK_RETURN);
    distances = AllOf<ktDistanceConstraint>(*document);
    ASSERT_EQ(distances.size(), 2u);
    EXPECT_EQ(distances[1]->GetValueText(), L"a");
    const double a = length(ca);
    EXPECT_GT(a, 0.0);

    // The angle between AB and CA: 60 degrees.
    ClickOn(ab);
    ClickOn(ca, true);
    ASSERT_EQ(document->GetSelectedItems().size(), 2u) << "Shift adds the second side";
    Choose("CONSTRAIN_ANGLE");
    ASSERT_EQ(CurrentView()->GetModeId(), ktDrawView::kEditSymbolicModeId);
    Type(L"60");
    Key(WXK_RETURN);
    const auto angles = AllOf<ktAngleConstraint>(*document);
    ASSERT_EQ(angles.size(), 1u);
    EXPECT_EQ(MenuLabel(wxID_UNDO), wxS("Undo Add Angle Constraint"));
    Picture("3-constrained");
    ScreenPicture("3-constrained");
    // The law of cosines with the numbers the figure now has.
    const auto thirdSide = [](double a) { return std::sqrt(a * a - 5.0 * a + 25.0); };
    EXPECT_NEAR(length(bc), thirdSide(length(ca)), 1e-6) << "the angle at A is 60 degrees";

    // BC measured, then turned into its formula.
    ClickOn(bc);
    Choose("CALC_DISTANCE_REAL");
    auto measures = AllOf<ktDistanceMeasure>(*document);
    ASSERT_EQ(measures.size(), 1u);
    CurrentView()->RepaintNow();
    const wxPoint label = OnScreen(measures[0]->GetAttachedPosition(true));
    Click(label.x, label.y);
    ASSERT_EQ(document->GetSingleSelectedItem().lock(), measures[0]) << "the click on the label selects it";
    Choose("EDIT_CONVERT_REAL_TO_SYMBOLIC");
    const auto formula = [&] {
        const auto now = AllOf<ktDistanceMeasure>(*document);
        ktResult result;
        if (now.size() != 1) return result;
        now[0]->GetCurrentResult(result);
        return result;
    };
    ASSERT_TRUE(PumpUntil([&] { return formula().state == ktResult::kStateComplete; }, std::chrono::seconds(20)))
        << "the formula is worked out";
    const std::wstring text = formula().value.GetExpression(ktValueObject::kRadianForm).ToText(15);
    // Typeset, this is the square root of 25 - 5a + a²: the law of cosines in a.
    EXPECT_EQ(text, L"((25+(a*(-5))+(a)^(2)))^(1/2)");
    CurrentView()->RepaintNow();
    Picture("4-formula");

    // Undo and redo the conversion from the Edit menu.
    const wxString undone = MenuLabel(wxID_UNDO);
    EXPECT_EQ(undone, wxS("Undo Convert to Symbolic"));
    Choose("wxID_UNDO");
    EXPECT_EQ(AllOf<ktDistanceMeasure>(*document).front()->GetValueMode(), 1) << "a number again";
    Choose("wxID_REDO");
    EXPECT_EQ(MenuLabel(wxID_UNDO), undone);
    EXPECT_EQ(AllOf<ktDistanceMeasure>(*document).front()->GetValueMode(), 0);

    // A new value of a, set as the variables panel sets it (one step of its own): the
    // figure and the formula's value follow.
    ktVariableContainer& variables = document->GetVariables();
    variables.Refresh();
    ASSERT_EQ(variables.FindVariable(L"a").GetName(), L"a");
    {
        ktDoc::CommandScope step(document, wxS("Set Variable Value"));
        variables.FindVariable(L"a").SetValue(SymScalar(HBReal(8.0)));
        ASSERT_TRUE(variables.ApplyVariable(L"a"));
        step.SetDiscard(false);
    }
    PumpFor(std::chrono::milliseconds(50));
    // The redo rebuilt the items from its snapshot: the sides are looked up afresh.
    const auto rebuilt = AllOf<ktLineSegment>(*document);
    ASSERT_EQ(rebuilt.size(), 3u);
    EXPECT_NEAR(length(*rebuilt[1]), 8.0, 1e-9);
    EXPECT_NEAR(length(*rebuilt[2]), thirdSide(8.0), 1e-6);
    measures = AllOf<ktDistanceMeasure>(*document);
    ASSERT_EQ(measures.size(), 1u);
    EXPECT_NEAR(measures[0]->GetNumericValue().GetValue(), thirdSide(8.0), 1e-6);
    CurrentView()->RepaintNow();
    Picture("5-a-is-8");

    // With AB and the angle at A fixed, B lies 5 sin 60° from the line CA whatever a is: a
    // distance of 3 between them is one constraint too many. The conflict dialog opens once
    // the program is idle; discarding leaves the figure and the undo list as they were,
    // annotating keeps the typed length as a mark.
    const std::size_t entries = document->GetCommandProcessor()->GetCount();
    const wxString lastStep = MenuLabel(wxID_UNDO);
    const double thirdBefore = length(*AllOf<ktLineSegment>(*document)[2]);
    const auto overConstrain = [&](ktScriptedDialogRunner::ConflictAnswer answer) {
        runner->conflictAnswers.push_back(answer);
        const auto now = AllOf<ktLineSegment>(*document);
        s_point b;
        now[0]->GetEndPosition(b);
        const wxPoint atB = OnScreen(b);
        Click(atB.x, atB.y);
        ClickOn(*now[1], true);
        ASSERT_EQ(document->GetSelectedItems().size(), 2u) << "B and CA";
        Choose("CONSTRAIN_DISTANCE");
        ASSERT_EQ(CurrentView()->GetModeId(), ktDrawView::kEditSymbolicModeId);
        Type(L"3");
        Key(WXK_RETURN);
        ASSERT_TRUE(PumpUntil([&] { return runner->conflictAnswers.empty(); }, std::chrono::seconds(5)))
            << "the conflict dialog opens";
        PumpFor(std::chrono::milliseconds(50));
    };
    overConstrain(ktScriptedDialogRunner::ConflictAnswer::kDiscard);
    ASSERT_EQ(runner->conflictsShown.size(), 1u);
    EXPECT_NE(runner->conflictsShown[0].discardLabel.Find(wxS("distance")), wxNOT_FOUND);
    EXPECT_TRUE(runner->conflictsShown[0].annotateOffered);
    EXPECT_EQ(AllOf<ktDistanceConstraint>(*document).size(), 2u) << "the fourth constraint is gone";
    EXPECT_EQ(document->GetCommandProcessor()->GetCount(), entries);
    EXPECT_EQ(MenuLabel(wxID_UNDO), lastStep);
    EXPECT_NEAR(length(*AllOf<ktLineSegment>(*document)[2]), thirdBefore, 1e-9);

    overConstrain(ktScriptedDialogRunner::ConflictAnswer::kAnnotate);
    ASSERT_EQ(runner->conflictsShown.size(), 2u);
    EXPECT_EQ(AllOf<ktDistanceConstraint>(*document).size(), 2u);
    EXPECT_EQ(AllOf<ktDistanceAnnotation>(*document).size(), 1u) << "the typed length stays as a mark";
    EXPECT_EQ(document->GetCommandProcessor()->GetCount(), entries + 1);
    EXPECT_NEAR(length(*AllOf<ktLineSegment>(*document)[2]), thirdBefore, 1e-9) << "a mark moves nothing";
    CurrentView()->RepaintNow();
    Picture("6-annotated");
    Choose("wxID_UNDO");
    EXPECT_TRUE(AllOf<ktDistanceAnnotation>(*document).empty());

    // Save and open again.
    const auto measured = [](ktDoc& doc) {
        const auto now = AllOf<ktDistanceMeasure>(doc);
        return now.size() == 1 ? now.front()->GetNumericValue().GetValue() : -1.0;
    };
    const double before = measured(*document);
    ktDoc* reopened = SaveCloseAndReopen(document, "triangle.qb");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(AllOf<ktDistanceConstraint>(*reopened).size(), 2u);
    EXPECT_EQ(AllOf<ktAngleConstraint>(*reopened).size(), 1u);
    EXPECT_NEAR(measured(*reopened), before, 1e-9);
    EXPECT_NEAR(before, thirdSide(8.0), 1e-6) << "a is still 8";
    const auto again = AllOf<ktDistanceMeasure>(*reopened);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]->GetValueMode(), 0) << "the measure is still its formula";
    CurrentView()->RepaintNow();
    Picture("7-reopened");
    ScreenPicture("7-reopened");
}

// The main job in one document, every step through the window as a new user takes it: a
// triangle drawn with the segment tool; AB = 3, BC = 4 and CA = a typed in place, with a in
// the Variables panel at once; BC's length taken off again and an angle of 60 degrees put
// between the arms at A that the user clicked; the area and BC measured and turned into
// their formulas in a; a changed in the panel and animated; the locus of a corner over a;
// every step undone and done again from the Edit menu; and the figure saved, closed and
// opened again at the scale and scroll it had, looking as it did.
class MainJobRoad : public UserRoadTest {
protected:
    // A corner by the name the figure gave it; null when there is none. Undo and redo
    // rebuild the items, so roles are found afresh by name each time.
    std::shared_ptr<ktPoint> Corner(const wchar_t* name) {
        for (const auto& point : AllOf<ktPoint>(*document))
            if (point->GetEngineObject() && point->GetEngineObject()->name_text() == name) return point;
        return nullptr;
    }
    s_point At(const wchar_t* name) {
        const auto corner = Corner(name);
        s_point position;
        EXPECT_TRUE(corner && corner->GetPosition(position)) << "no corner " << wxString(name);
        return position;
    }
    // The side between two corners, in either direction.
    std::shared_ptr<ktLineSegment> Side(const wchar_t* from, const wchar_t* to) {
        for (const auto& side : AllOf<ktLineSegment>(*document)) {
            const gobject* start = side->GetStartPointObject();
            const gobject* end = side->GetEndPointObject();
            if (start == nullptr || end == nullptr) continue;
            const std::wstring a = start->name_text();
            const std::wstring b = end->name_text();
            if ((a == from && b == to) || (a == to && b == from)) return side;
        }
        ADD_FAILURE() << "no side " << wxString(from) << wxString(to);
        return nullptr;
    }
    double Apart(const wchar_t* p, const wchar_t* q) {
        const s_point a = At(p);
        const s_point b = At(q);
        return std::hypot((a.x - b.x).GetValue(), (a.y - b.y).GetValue());
    }
    // The angle at A between its sides to B and to C, in degrees (0 to 180).
    double AngleAtA() {
        const s_point a = At(L"A");
        const s_point b = At(L"B");
        const s_point c = At(L"C");
        const double ux = (b.x - a.x).GetValue(), uy = (b.y - a.y).GetValue();
        const double vx = (c.x - a.x).GetValue(), vy = (c.y - a.y).GetValue();
        return std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy) * 180.0 / M_PI;
    }
    // A click a quarter of the way along a side from the corner `near`: on the arm of the
    // angle at that corner, inside the triangle's angle.
    void ClickNear(const wchar_t* from, const wchar_t* to, bool add) {
        const s_point a = At(from);
        const s_point b = At(to);
        CurrentView()->RepaintNow();
        WindowRoadFixture::Click(OnScreen(s_point(a.x + (b.x - a.x) * HBReal(0.25), a.y + (b.y - a.y) * HBReal(0.25))), add);
    }
    void ClickCorner(const wchar_t* name, bool add) {
        CurrentView()->RepaintNow();
        WindowRoadFixture::Click(OnScreen(At(name)), add);
    }
    // A click on an item's value label.
    void ClickLabel(const std::shared_ptr<ktAttachedItem>& item) {
        ASSERT_NE(item, nullptr);
        CurrentView()->RepaintNow();
        WindowRoadFixture::Click(OnScreen(item->GetAttachedPosition(true)));
        ASSERT_EQ(document->GetSingleSelectedItem().lock(), item) << "the click on the label selects it";
    }
    // The typed value of a new constraint, committed with Return.
    void TypeValue(const wchar_t* text) {
        ASSERT_EQ(CurrentView()->GetModeId(), ktDrawView::kEditSymbolicModeId) << "the new value opens for typing";
        Type(text);
        Key(WXK_RETURN);
        ASSERT_EQ(CurrentView()->GetModeId(), ktDrawView::kSelectModeId) << "the value is taken";
    }

    // What a step changes, as a user would see it: the items by kind, where the corners
    // are, and the variables the document lists.
    struct State {
        std::size_t items = 0;
        std::vector<double> corners;
        std::vector<std::wstring> variables;
        bool operator==(const State&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const State& state) {
            out << state.items << " items; corners";
            for (const double c : state.corners) out << ' ' << c;
            out << "; variables";
            for (const std::wstring& name : state.variables) out << ' ' << wxString(name);
            return out;
        }
    };
    State Now() {
        State state;
        state.items = document->GetItemSet()->DrawOrder().Items().size();
        for (const wchar_t* name : {L"A", L"B", L"C"}) {
            const s_point at = At(name);
            state.corners.push_back(std::round(at.x.GetValue() * 1e6) / 1e6);
            state.corners.push_back(std::round(at.y.GetValue() * 1e6) / 1e6);
        }
        for (const auto& [name, variable] : document->GetVariables().GetVariables()) state.variables.push_back(name);
        return state;
    }
    // Edit > Undo takes the last step back to `before`, Edit > Redo brings it again.
    void UndoAndRedo(const State& before, const wxString& step) {
        SCOPED_TRACE(step.ToStdString());
        const State after = Now();
        EXPECT_EQ(MenuLabel(wxID_UNDO), wxS("Undo ") + step);
        Choose("wxID_UNDO");
        EXPECT_EQ(Now(), before) << "undone";
        EXPECT_EQ(MenuLabel(wxID_REDO), wxS("Redo ") + step);
        Choose("wxID_REDO");
        EXPECT_EQ(Now(), after) << "done again";
    }

    // The measure's formula, once worked out, with a at the value.
    template <class Measure>
    double FormulaAt(const std::shared_ptr<Measure>& measure, double a) {
        ktResult result;
        measure->GetCurrentResult(result);
        EXPECT_EQ(result.state, ktResult::kStateComplete);
        const SymScalar formula = result.value.GetExpression(ktValueObject::kRadianForm).AsScalar();
        return WithVariableValue(formula, SymScalar(std::wstring(L"a"), HBReal(0.0)), HBReal(a))->NumericValue().GetValue();
    }
    // A measure of the kind, once its symbolic result is complete; null otherwise.
    template <class Measure>
    std::shared_ptr<Measure> Worked() {
        std::shared_ptr<Measure> found;
        const bool done = PumpUntil(
            [&] {
                const auto all = AllOf<Measure>(*document);
                if (all.size() != 1) return false;
                ktResult result;
                all[0]->GetCurrentResult(result);
                if (result.state != ktResult::kStateComplete) return false;
                found = all[0];
                return true;
            },
            std::chrono::seconds(20));
        EXPECT_TRUE(done) << "the formula is worked out";
        return found;
    }
    void SetUp() override {
        UserRoadTest::SetUp();
        ASSERT_NE(CurrentView(), nullptr);
        document = CurrentView()->GetDoc();
    }

    ktDoc* document = nullptr;
};

TEST_F(MainJobRoad, FromATriangleToItsFormulasAndBackFromTheFile) {
    ChooseAngleUnit(wxS("Degrees"));

    // The triangle, side by side with the segment tool.
    DrawTriangleWithSegmentTool({{120, 360}, {360, 380}, {200, 150}});
    ASSERT_EQ(AllOf<ktLineSegment>(*document).size(), 3u);
    ASSERT_EQ(AllOf<ktPoint>(*document).size(), 3u) << "the sides share their corners";
    ASSERT_TRUE(Corner(L"A") && Corner(L"B") && Corner(L"C")) << "the corners are named A, B and C";
    Choose("EDIT_SELECT_MODE");

    // AB = 3, BC = 4 and CA = a, each typed into the new constraint's value.
    const struct {
        const wchar_t* from;
        const wchar_t* to;
        const wchar_t* typed;
    } lengths[] = {{L"A", L"B", L"3"}, {L"B", L"C", L"4"}, {L"C", L"A", L"a"}};
    for (const auto& length : lengths) {
        const State before = Now();
        ClickOn(*Side(length.from, length.to));
        Choose("CONSTRAIN_DISTANCE");
        TypeValue(length.typed);
        UndoAndRedo(before, wxS("Add Distance Constraint"));
    }
    EXPECT_NEAR(Apart(L"A", L"B"), 3.0, 1e-9);
    EXPECT_NEAR(Apart(L"B", L"C"), 4.0, 1e-9);
    const double a0 = Apart(L"C", L"A");
    Picture("1-sides");

    // a is a variable of the document at once: the Variables panel lists it.
    Choose("VIEW_TOOL_PANEL_VARIABLES");
    auto* panel = dynamic_cast<ktToolPanelVariables*>(g_mainFrame->GetToolPanel(wxS("Variables")));
    ASSERT_NE(panel, nullptr);
    PumpFor(std::chrono::milliseconds(50));
    auto* list = dynamic_cast<wxListCtrl*>(wxWindow::FindWindowById(wxXmlResource::GetXRCID("wxID_PV_LIST"), panel));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 1) << "a is listed without reopening the document";
    EXPECT_EQ(list->GetItemText(0, 0), wxS("a"));

    // BC's length off again: its value label clicked, Edit > Delete.
    {
        const State before = Now();
        std::shared_ptr<ktDistanceConstraint> bc;
        for (const auto& constraint : AllOf<ktDistanceConstraint>(*document))
            if (constraint->GetValueText() == L"4") bc = constraint;
        ClickLabel(bc);
        Choose("EDIT_DELETE");
        ASSERT_EQ(AllOf<ktDistanceConstraint>(*document).size(), 2u);
        const State after = Now();
        Choose("wxID_UNDO");
        EXPECT_EQ(AllOf<ktDistanceConstraint>(*document).size(), 3u);
        EXPECT_TRUE(Now() == before);
        Choose("wxID_REDO");
        EXPECT_EQ(AllOf<ktDistanceConstraint>(*document).size(), 2u);
        EXPECT_TRUE(Now() == after);
    }

    // The angle at A: AB and CA clicked near A on the triangle's side of A, Constrain >
    // Angle, 60. The figure's angle at A is then 60 degrees, not its supplement.
    {
        const State before = Now();
        ClickNear(L"A", L"B", false);
        ClickNear(L"A", L"C", true);
        ASSERT_EQ(document->GetSelectedItems().size(), 2u) << "Shift adds the second side";
        Choose("CONSTRAIN_ANGLE");
        TypeValue(L"60");
        ASSERT_EQ(AllOf<ktAngleConstraint>(*document).size(), 1u);
        EXPECT_NEAR(AngleAtA(), 60.0, 1e-6) << "the angle the user clicked, inside the triangle";
        UndoAndRedo(before, wxS("Add Angle Constraint"));
        EXPECT_NEAR(AngleAtA(), 60.0, 1e-6);
    }
    EXPECT_NEAR(Apart(L"C", L"A"), a0, 1e-9) << "a kept its value";
    Picture("2-angle");

    // The triangle as a polygon (Construct > Polygon on its corners), its area measured
    // and turned into its formula.
    {
        const State before = Now();
        ClickCorner(L"A", false);
        ClickCorner(L"B", true);
        ClickCorner(L"C", true);
        Choose("CONSTRUCT_POLYGON");
        ASSERT_EQ(AllOf<ktPolygon>(*document).size(), 1u);
        UndoAndRedo(before, wxS("Add Polygon"));
    }
    {
        const State before = Now();
        document->SelectItems({AllOf<ktPolygon>(*document).front()}, true, true);
        Choose("CALC_AREA_REAL");
        ASSERT_EQ(AllOf<ktAreaMeasure>(*document).size(), 1u);
        UndoAndRedo(before, wxS("Add Area Measure"));
        ClickLabel(AllOf<ktAreaMeasure>(*document).front());
        Choose("EDIT_CONVERT_REAL_TO_SYMBOLIC");
        EXPECT_EQ(AllOf<ktAreaMeasure>(*document).front()->GetValueMode(), 0);
        UndoAndRedo(Now(), wxS("Convert to Symbolic"));
    }
    // BC measured and turned into its formula.
    {
        const State before = Now();
        ClickOn(*Side(L"B", L"C"));
        Choose("CALC_DISTANCE_REAL");
        ASSERT_EQ(AllOf<ktDistanceMeasure>(*document).size(), 1u);
        UndoAndRedo(before, wxS("Add Distance Measure"));
        ClickLabel(AllOf<ktDistanceMeasure>(*document).front());
        Choose("EDIT_CONVERT_REAL_TO_SYMBOLIC");
        UndoAndRedo(Now(), wxS("Convert to Symbolic"));
    }
    const auto area = Worked<ktAreaMeasure>();
    const auto bc = Worked<ktDistanceMeasure>();
    ASSERT_TRUE(area && bc);
    // Heron's area and the law of cosines, in a.
    for (const double a : {2.0, 5.5}) {
        SCOPED_TRACE(a);
        EXPECT_NEAR(FormulaAt(area, a), 3.0 * std::sqrt(3.0) * a / 4.0, 1e-9);
        EXPECT_NEAR(FormulaAt(bc, a), std::sqrt(9.0 - 3.0 * a + a * a), 1e-9);
    }
    CurrentView()->RepaintNow();
    Picture("3-formulas");

    // a = 5, typed into the Variables panel: the figure and both values follow.
    ASSERT_TRUE(panel->SelectVariable(L"a"));
    const auto enter = [&](const char* field, const wxString& text) {
        auto* control = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(wxXmlResource::GetXRCID(field), panel));
        ASSERT_NE(control, nullptr) << field;
        control->ChangeValue(text);
        wxCommandEvent event(wxEVT_TEXT_ENTER, control->GetId());
        event.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(event);
        PumpFor(std::chrono::milliseconds(20));
    };
    {
        const State before = Now();
        enter("wxID_PVD_VALUE", wxS("5"));
        EXPECT_NEAR(Apart(L"C", L"A"), 5.0, 1e-9);
        UndoAndRedo(before, wxS("Set Variable Value"));
    }
    EXPECT_NEAR(AllOf<ktDistanceMeasure>(*document).front()->GetNumericValue().GetValue(), std::sqrt(19.0), 1e-6);
    EXPECT_NEAR(AllOf<ktAreaMeasure>(*document).front()->GetNumericValue().GetValue(), 15.0 * std::sqrt(3.0) / 4.0, 1e-6);
    EXPECT_NEAR(AngleAtA(), 60.0, 1e-6);

    // Animated from 2 to 6 and stopped: the figure follows every frame and comes back to 5.
    enter("wxID_PVD_VALUE_MAX", wxS("6"));
    enter("wxID_PVD_VALUE_MIN", wxS("2"));
    const auto press = [&](const char* name) {
        auto* button = dynamic_cast<wxButton*>(wxWindow::FindWindowById(wxXmlResource::GetXRCID(name), panel));
        ASSERT_NE(button, nullptr) << name;
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    };
    const std::size_t steps = document->GetCommandProcessor()->GetCount();
    press("wxID_PVD_PLAY");
    std::vector<double> seen;
    for (int frame = 0; frame < 20; ++frame) {
        PumpFor(std::chrono::milliseconds(40));
        seen.push_back(Apart(L"C", L"A"));
        EXPECT_NEAR(AngleAtA(), 60.0, 1e-6);
    }
    press("wxID_PVD_STOP");
    PumpFor(std::chrono::milliseconds(20));
    ASSERT_FALSE(seen.empty());
    EXPECT_GT(*std::max_element(seen.begin(), seen.end()) - *std::min_element(seen.begin(), seen.end()), 0.2)
        << "the animation moved a";
    EXPECT_NEAR(Apart(L"C", L"A"), 5.0, 1e-9) << "stopping goes back to the value before";
    EXPECT_EQ(document->GetCommandProcessor()->GetCount(), steps) << "frames are no steps";

    // The locus of the corner that a moves, over a from 1 to 8, from Construct > Locus.
    {
        const State before = Now();
        ClickCorner(L"C", false);
        runner->locusAnswers.push_back(ktTraceEntry{wxS("a"), wxS("1"), wxS("8"), wxS("")});
        Choose("DRAW_LOCUS");
        EXPECT_EQ(runner->locusDialogs, 1);
        ASSERT_EQ(AllOf<ktLocus>(*document).size(), 1u) << "the locus is drawn without reopening the document";
        const auto locus = AllOf<ktLocus>(*document).front();
        ASSERT_TRUE(locus->IsParametricValid());
        // C runs along the ray from A at 60 degrees to AB, a away from A.
        const s_point a = At(L"A");
        const auto valueAt = [](const SymScalar& formula, double value) {
            return WithVariableValue(formula, SymScalar(std::wstring(L"a"), HBReal(0.0)), HBReal(value))
                ->NumericValue()
                .GetValue();
        };
        for (const double value : {1.0, 8.0}) {
            const double x = valueAt(locus->GetXParametric(), value) - a.x.GetValue();
            const double y = valueAt(locus->GetYParametric(), value) - a.y.GetValue();
            EXPECT_NEAR(std::hypot(x, y), value, 1e-6) << "the locus at a = " << value;
        }
        UndoAndRedo(before, wxS("Add Locus"));
    }
    CurrentView()->RepaintNow();
    Picture("4-locus");

    // Scaled to fit, then saved, closed and opened again: the view comes back with the
    // scale and scroll the file holds, and the figure looks as it did.
    Choose("GEOMETRY_SCALE_FIT");
    document->DeselectAll();
    CurrentView()->RepaintNow();
    const ViewTransform& shown = *CurrentView()->GetTransform();
    const double scale = shown.GetUnitScale();
    const s_point origin = shown.GetWorldOriginOnPage();
    const s_vector pan = shown.GetPan();
    const double zoom = shown.GetZoom().GetValue();
    const wxImage before = CurrentView()->GetCanvas()->GetPaintBuffer().ConvertToImage();
    Picture("5-saved");
    ktDoc* reopened = SaveCloseAndReopen(document, "main-job.qb");
    ASSERT_NE(reopened, nullptr);
    document = reopened;
    ASSERT_NE(CurrentView(), nullptr);
    EXPECT_EQ(CurrentView()->GetDoc(), reopened);
    EXPECT_EQ(reopened->GetSelectionCount(), 0) << "nothing is selected in a figure just opened";
    CurrentView()->RepaintNow();
    const ViewTransform& again = *CurrentView()->GetTransform();
    EXPECT_NEAR(again.GetUnitScale(), scale, 1e-6) << "the saved scale";
    EXPECT_NEAR(again.GetWorldOriginOnPage().x.GetValue(), origin.x.GetValue(), 1e-6);
    EXPECT_NEAR(again.GetWorldOriginOnPage().y.GetValue(), origin.y.GetValue(), 1e-6);
    EXPECT_NEAR(again.GetPan().x.GetValue(), pan.x.GetValue(), 1e-6) << "the saved scroll";
    EXPECT_NEAR(again.GetPan().y.GetValue(), pan.y.GetValue(), 1e-6);
    EXPECT_NEAR(again.GetZoom().GetValue(), zoom, 1e-9);
    EXPECT_EQ(AllOf<ktLocus>(*document).size(), 1u);
    EXPECT_EQ(AllOf<ktAngleConstraint>(*document).size(), 1u);
    EXPECT_NEAR(Apart(L"C", L"A"), 5.0, 1e-9);
    Picture("6-reopened");
    const wxImage after = CurrentView()->GetCanvas()->GetPaintBuffer().ConvertToImage();
    // The canvas may gain or lose its scroll bars' room in the new window; the figure
    // stands at the same pixels from the top left either way, so the shared part is compared.
    EXPECT_NEAR(after.GetWidth(), before.GetWidth(), 16);
    EXPECT_NEAR(after.GetHeight(), before.GetHeight(), 16);
    std::size_t differ = 0;
    for (int y = 0; y < std::min(before.GetHeight(), after.GetHeight()); ++y)
        for (int x = 0; x < std::min(before.GetWidth(), after.GetWidth()); ++x)
            if (std::abs(before.GetRed(x, y) - after.GetRed(x, y)) > 8 ||
                std::abs(before.GetGreen(x, y) - after.GetGreen(x, y)) > 8 ||
                std::abs(before.GetBlue(x, y) - after.GetBlue(x, y)) > 8)
                ++differ;
    EXPECT_EQ(differ, 0u) << "the reopened figure looks as it was saved";
}

}  // namespace test_user_road
}  // namespace qb
