// The Variables panel in the started program, shown from the View menu: it lists the
// figure's variable, and typing a value, sliding the slider, locking and animating move the
// figure's engine objects and its measures with the variable.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include "app/gui/tests/shell_session.h"
#include "app/gui/tests/window_road.h"
#include "app/shell/variables_panel.h"
#include "ui/widgets/bitmap_button_ex.h"
#include "doc/items/curves/cartesian_function.h"
#include "doc/items/curves/locus.h"
#include "doc/items/line_cache_item.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/items/values/distance.h"
#include "doc/model/doc_xml_command_processor.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/algebra/numeric/graph.h"
#include "engine/expr/sym_expression.h"
#include "ui/dialogs/curves/curve_dialogs.h"
#include "ui/drawview/dialog_runner.h"

namespace qb::gui_test {
namespace {

// The started program with its document, and the Variables panel shown from the View menu.
class VariablesPanelFixture : public WindowRoadFixture {
protected:
    void StartProgram() {
        ASSERT_NE(Start(), nullptr);
        ASSERT_NE(CurrentView(), nullptr);
        document = CurrentView()->GetDoc();
    }
    void ShowPanel() {
        Choose("VIEW_TOOL_PANEL_VARIABLES");
        panel = dynamic_cast<ktToolPanelVariables*>(g_mainFrame->GetToolPanel(wxS("Variables")));
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(g_mainFrame->GetDockingManager().GetPane(wxS("Variables")).IsShown());
    }

    ktDoc* document = nullptr;
    ktToolPanelVariables* panel = nullptr;
};

class VariablesPanelTest : public VariablesPanelFixture {
protected:
    void SetUp() override {
        WindowRoadFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        // Two points held apart by the variable k, with the distance measured.
        {
            ktDoc::CommandScope step(document, wxS("Build"));
            const ktItemWeakRef a = document->AddPoint(s_point(HBReal(-2.0), HBReal(0.0)), HBReal(0.0));
            const ktItemWeakRef b = document->AddPoint(s_point(HBReal(1.0), HBReal(0.0)), HBReal(0.0));
            SymScalar k;
            ASSERT_TRUE(ktDoc::ParseVariableName(wxS("k"), k));
            ASSERT_FALSE(document->AddDistanceConstraint(a, b, ktValuePtr(SymExpression(k))).expired());
            document->AddLineSegment(a, b);
            document->Recompute(false);
            document->GetVariables().Refresh();
            step.SetDiscard(false);
        }
        document->UpdateAllViews();
        ASSERT_NO_FATAL_FAILURE(ShowPanel());
        PumpFor(std::chrono::milliseconds(50));
    }

    template <class Control>
    Control* Control_(const char* name) {
        auto* control = dynamic_cast<Control*>(wxWindow::FindWindowById(wxXmlResource::GetXRCID(name), panel));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // How far apart the figure's two points are in the engine.
    double Apart() {
        const auto points = AllOf<ktPoint>(*document);
        EXPECT_EQ(points.size(), 2u);
        if (points.size() != 2) return -1;
        const s_point p = points[0]->GetEngineObject()->as_point();
        const s_point q = points[1]->GetEngineObject()->as_point();
        return std::hypot((p.x - q.x).GetValue(), (p.y - q.y).GetValue());
    }
    double Value() {
        ktVariable k;
        EXPECT_TRUE(document->GetVariables().GetVariable(L"k", k));
        return k.GetValue().Value().GetValue();
    }
    std::size_t Steps() { return document->GetCommandProcessor()->GetCount(); }
    void Slide(wxEventType type, int position) {
        auto* slider = Control_<wxSlider>("wxID_PVD_SLIDER");
        slider->SetValue(position);
        wxScrollEvent event(type, slider->GetId(), position, wxHORIZONTAL);
        event.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(event);
        PumpFor(std::chrono::milliseconds(10));
    }
    void Enter(const char* field, const wxString& text) {
        auto* control = Control_<wxTextCtrl>(field);
        control->ChangeValue(text);
        wxCommandEvent event(wxEVT_TEXT_ENTER, control->GetId());
        event.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(event);
        PumpFor(std::chrono::milliseconds(10));
    }
    // The control set to the position, with the spin event the user's click gives.
    template <class Control>
    void Spin(const char* name, wxEventType type, int position) {
        auto* control = Control_<Control>(name);
        control->SetValue(position);
        wxSpinEvent event(type, control->GetId());
        event.SetEventObject(control);
        event.SetPosition(position);
        control->GetEventHandler()->ProcessEvent(event);
        PumpFor(std::chrono::milliseconds(10));
    }
    // The animation shows paused, and the value stays while the window runs a moment.
    void ExpectPausedAndStill() {
        EXPECT_EQ(panel->GetAnimation().GetState(), ktVariableAnimation::kPaused);
        EXPECT_TRUE(IsOn("wxID_PVD_PAUSE"));
        EXPECT_FALSE(IsOn("wxID_PVD_PLAY"));
        const double paused = Value();
        PumpFor(std::chrono::milliseconds(250));
        EXPECT_EQ(Value(), paused);
    }
    // Whether a two-state picture button shows its pressed state.
    bool IsOn(const char* name) {
        auto* button = Control_<wxBitmapButtonEx>(name);
        return button != nullptr && button->IsOn();
    }
    // A click on the button; `pump` lets the window run a moment afterwards (not while
    // the animation's timer would move what the caller checks next).
    void Press(const char* name, bool pump = true) {
        auto* button = Control_<wxButton>(name);
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
        if (pump) PumpFor(std::chrono::milliseconds(10));
    }
    void ScreenPicture(const std::string& name) {
        g_mainFrame->Raise();
        g_mainFrame->Refresh();
        g_mainFrame->Update();
        PumpFor(std::chrono::milliseconds(300));
        wxFileName::Mkdir(wxS("app-gui"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        EXPECT_TRUE(SaveScreenPicture("app-gui/variables-" + name + ".png"));
    }
};

TEST_F(VariablesPanelTest, ListsTheVariableAndSlidingMovesTheFigureInOneStep) {
    auto* list = Control_<wxListCtrl>("wxID_PV_LIST");
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetItemText(0, 0), wxS("k"));
    EXPECT_EQ(list->GetItemText(0, 2), wxS("-"));
    EXPECT_FALSE(Control_<wxSlider>("wxID_PVD_SLIDER")->IsEnabled()) << "nothing chosen yet";
    EXPECT_TRUE(document->GetSelectedVariableName().empty());
    ASSERT_TRUE(panel->SelectVariable(L"k"));
    EXPECT_TRUE(Control_<wxSlider>("wxID_PVD_SLIDER")->IsEnabled());
    EXPECT_EQ(document->GetSelectedVariableName(), wxS("k")) << "the document knows the chosen variable";
    EXPECT_NEAR(std::stod(Control_<wxTextCtrl>("wxID_PVD_VALUE")->GetValue().ToStdString()), 3.0, 1e-6);

    Enter("wxID_PVD_VALUE_MAX", wxS("6"));
    Enter("wxID_PVD_VALUE_MIN", wxS("2"));
    const std::size_t steps = Steps();
    // The thumb dragged: the figure follows every move; letting go records one step.
    for (const int position : {0, 250, 500, 1000, 750}) {
        Slide(wxEVT_SCROLL_THUMBTRACK, position);
        const double expected = 2.0 + 4.0 * position / 1000;
        EXPECT_NEAR(Value(), expected, 1e-9) << position;
        EXPECT_NEAR(Apart(), expected, 1e-9) << position;
        double listed = 0.0;
        EXPECT_TRUE(list->GetItemText(0, 1).ToCDouble(&listed)) << list->GetItemText(0, 1);
        EXPECT_NEAR(listed, expected, 0.01) << "the list shows the value";
        if (position == 500) ScreenPicture("sliding");
    }
    EXPECT_EQ(Steps(), steps);
    Slide(wxEVT_SCROLL_THUMBRELEASE, 750);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(MenuLabel(wxID_UNDO), wxS("Undo Set Variable Value"));
    Choose("wxID_UNDO");
    EXPECT_NEAR(Apart(), 3.0, 1e-9);
    EXPECT_EQ(Control_<wxSlider>("wxID_PVD_SLIDER")->GetValue(), 250) << "the panel shows the value undone";
    // A key press on the slider is a step of its own.
    Slide(wxEVT_SCROLL_LINEDOWN, 260);
    EXPECT_NEAR(Apart(), 3.04, 1e-9);
    EXPECT_EQ(MenuLabel(wxID_UNDO), wxS("Undo Set Variable Value"));
}

TEST_F(VariablesPanelTest, TypedValuesLockAndBadTextAsAUserGivesThem) {
    ASSERT_TRUE(panel->SelectVariable(L"k"));
    const struct {
        const char* typed;
        double value;  // the variable afterwards
        const char* shown;
    } cases[] = {
        {"4.5", 4.5, nullptr}, {" 2.25 ", 2.25, nullptr}, {"abc", 2.25, "2.25"}, {"", 2.25, "2.25"}, {"1e999", 2.25, "2.25"},
    };
    for (const auto& c : cases) {
        Enter("wxID_PVD_VALUE", wxString::FromUTF8(c.typed));
        EXPECT_NEAR(Value(), c.value, 1e-9) << c.typed;
        EXPECT_NEAR(Apart(), c.value, 1e-9) << c.typed;
        if (c.shown) {
            EXPECT_EQ(Control_<wxTextCtrl>("wxID_PVD_VALUE")->GetValue().Left(4), wxString(c.shown)) << c.typed;
        }
    }
    // Typed beyond the slider's end: the range grows to hold it.
    Enter("wxID_PVD_VALUE", wxS("40"));
    EXPECT_NEAR(Apart(), 40.0, 1e-9);
    EXPECT_EQ(Control_<wxSlider>("wxID_PVD_SLIDER")->GetValue(), 1000);

    Press("wxID_PVD_LOCKED");
    EXPECT_EQ(MenuLabel(wxID_UNDO), wxS("Undo Lock Variable"));
    EXPECT_TRUE(IsOn("wxID_PVD_LOCKED")) << "the lock shows pressed while locked";
    EXPECT_EQ(Control_<wxListCtrl>("wxID_PV_LIST")->GetItemText(0, 2), wxS("+"));
    document->Recompute(false);
    EXPECT_NEAR(Apart(), 40.0, 1e-9);
    Press("wxID_PVD_LOCKED");
    EXPECT_EQ(MenuLabel(wxID_UNDO), wxS("Undo Unlock Variable"));
    EXPECT_FALSE(IsOn("wxID_PVD_LOCKED"));
}

TEST_F(VariablesPanelTest, PlayAnimatesTheFigureAndStopReturnsToTheStartValue) {
    ASSERT_TRUE(panel->SelectVariable(L"k"));
    Enter("wxID_PVD_VALUE_MAX", wxS("5"));
    Enter("wxID_PVD_VALUE_MIN", wxS("1"));
    Spin<wxSpinCtrl>("wxID_PVD_DURATION", wxEVT_SPINCTRL, 1);
    EXPECT_EQ(MenuLabel(wxID_UNDO), wxS("Undo Set Animation Duration"));
    // Back and forth without end.
    Spin<wxSpinButton>("wxID_PVD_MODE_SPINNER", wxEVT_SPIN, ktVariable::kContinuousPingPong);
    EXPECT_EQ(MenuLabel(wxID_UNDO), wxS("Undo Set Animation Mode"));
    const std::size_t steps = Steps();

    Press("wxID_PVD_PLAY", false);
    EXPECT_EQ(panel->GetAnimation().GetState(), ktVariableAnimation::kPlaying);
    EXPECT_TRUE(IsOn("wxID_PVD_PLAY"));
    EXPECT_NEAR(Value(), 1.0, 1e-9) << "playing starts at the minimum";
    // Frames come from the timer: the value moves, and the figure with it. A loaded machine
    // delivers fewer frames a second, so the frames are awaited rather than a fixed time.
    std::set<long> seen;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (seen.size() < 5 && std::chrono::steady_clock::now() < until) {
        PumpFor(std::chrono::milliseconds(40));
        EXPECT_NEAR(Apart(), Value(), 1e-9);
        EXPECT_GE(Value(), 1.0 - 1e-9);
        EXPECT_LE(Value(), 5.0 + 1e-9);
        seen.insert(std::lround(Value() * 2));
    }
    EXPECT_GE(seen.size(), 5u) << "the animation went through the range";
    ScreenPicture("playing");
    Press("wxID_PVD_PAUSE");
    ExpectPausedAndStill();
    Press("wxID_PVD_STOP");
    EXPECT_EQ(panel->GetAnimation().GetState(), ktVariableAnimation::kStopped);
    EXPECT_NEAR(Value(), 3.0, 1e-9) << "back where playing started";
    EXPECT_NEAR(Apart(), 3.0, 1e-9);
    EXPECT_EQ(Steps(), steps) << "animation frames are no steps";
    EXPECT_FALSE(IsOn("wxID_PVD_PLAY"));
}

// A frame of the animation that fails ends neither the program nor anything but the
// animation: the failure is told once, the animation stands paused where it failed, its
// timer no longer runs, and Stop still returns to the start value.
TEST_F(VariablesPanelTest, AFailingAnimationFrameIsToldOnceAndPausesTheAnimation) {
    ASSERT_TRUE(panel->SelectVariable(L"k"));
    Enter("wxID_PVD_VALUE_MAX", wxS("5"));
    Enter("wxID_PVD_VALUE_MIN", wxS("1"));
    Spin<wxSpinButton>("wxID_PVD_MODE_SPINNER", wxEVT_SPIN, ktVariable::kContinuousPingPong);
    const double before = Value();
    Press("wxID_PVD_PLAY", false);
    ASSERT_EQ(panel->GetAnimation().GetState(), ktVariableAnimation::kPlaying);
    // The panel reaches the figure through its document source: once the first frame has
    // moved the value, the next look at the document throws, inside that frame.
    const double start = Value();
    // Shared with the source, which the panel keeps beyond this test's body (and asks, as
    // the frame's own source does, for the current document until the program ends).
    const auto failures = std::make_shared<int>(0);
    panel->SetDocumentSource([manager = &Manager(), start, failures]() -> ktDoc* {
        ktDoc* document = manager->GetCurrentDocument();
        ktVariable k;
        if (*failures == 0 && document && document->GetVariables().GetVariable(L"k", k) &&
            k.GetValue().Value().GetValue() != start) {
            ++*failures;
            throw std::runtime_error("basic_string::_M_create");
        }
        return document;
    });
    PumpUntil([&] { return *failures > 0 && runner->shown.size() == 1; }, std::chrono::milliseconds(3000));
    ASSERT_EQ(*failures, 1);
    ASSERT_EQ(runner->shown.size(), 1u);
    EXPECT_TRUE(runner->shown[0].message.StartsWith(
        wxS("The last action could not be completed because of an unexpected error.")))
        << runner->shown[0].message;
    EXPECT_TRUE(runner->shown[0].style & wxICON_ERROR);
    // The timer stopped: the value stays where the failed frame left it.
    ExpectPausedAndStill();
    EXPECT_EQ(runner->shown.size(), 1u);

    // The program goes on: Stop returns to where playing started.
    Press("wxID_PVD_STOP");
    EXPECT_EQ(panel->GetAnimation().GetState(), ktVariableAnimation::kStopped);
    EXPECT_NEAR(Value(), before, 1e-9);
    EXPECT_NEAR(Apart(), before, 1e-9);
}

// The Functions page: f(x) = x^2 + 1 drawn as y = f(t); typing a new body for f moves the
// graph as one step, and a body the panel cannot take says why and changes nothing.
TEST_F(VariablesPanelTest, AFunctionsNewBodyMovesItsGraphInOneStep) {
    {
        ktDoc::CommandScope step(document, wxS("Build"));
        const auto parsed = [](const wchar_t* text) {
            SymScalar value;
            EXPECT_TRUE(ktDoc::ParseExpression(wxString(text), value, 1)) << wxString(text);
            return value;
        };
        ktFunctionVariable& f = document->GetFunctions().GetOrAdd(L"f");
        f.SetName(HBName(L"f"));
        f.SetDefinition(parsed(L"x^2+1"), document);
        ASSERT_TRUE(document->GetFunctions().ApplyVariable(L"f"));
        ktDoc::FunctionDefinition graph;
        graph.kind = ktDoc::FunctionDefinition::kGraph;
        graph.variable = parsed(L"t");
        graph.first = parsed(L"f(t)");
        ASSERT_FALSE(document->AddFunction(graph).expired());
        step.SetDiscard(false);
    }
    document->UpdateAllViews();
    const auto graphAt = [this](double x) {
        document->Recompute(false);
        const auto graphs = AllOf<ktCartesianFunction>(*document);
        EXPECT_EQ(graphs.size(), 1u);
        if (graphs.empty()) return -999.0;
        const std::unique_ptr<Graph> curve = graphs[0]->CreateGraph();
        return curve ? curve->Y(HBReal(x)).GetValue() : -999.0;
    };
    auto* notebook = Control_<wxNotebook>("wxID_VARIABLE_NOTEBOOK");
    ASSERT_EQ(notebook->GetPageCount(), 2u);
    notebook->SetSelection(1);
    PumpFor(std::chrono::milliseconds(50));

    auto* list = Control_<wxListCtrl>("wxID_FUNCTION_LIST");
    auto* body = Control_<wxTextCtrl>("wxID_FUNCTION_VALUE");
    auto* message = Control_<wxStaticText>("wxID_FUNCTION_MESSAGE");
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetItemText(0, 0), wxS("f"));
    EXPECT_TRUE(list->GetItemText(0, 1).Contains(wxS("X"))) << list->GetItemText(0, 1);
    EXPECT_FALSE(body->IsEnabled()) << "no function chosen yet";
    ASSERT_TRUE(panel->SelectFunction(L"f"));
    EXPECT_TRUE(body->IsEnabled());
    EXPECT_EQ(document->GetSelectedFunctionName(), wxS("f")) << "the document knows the chosen function";
    EXPECT_EQ(body->GetValue(), list->GetItemText(0, 1));
    ASSERT_NEAR(graphAt(2.0), 5.0, 1e-9);

    const std::size_t steps = Steps();
    Enter("wxID_FUNCTION_VALUE", wxS("x^2+3"));
    EXPECT_NEAR(graphAt(2.0), 7.0, 1e-9) << "the graph follows the new body";
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(MenuLabel(wxID_UNDO), wxS("Undo Set Function Value"));
    EXPECT_TRUE(message->GetLabel().empty());
    EXPECT_TRUE(list->GetItemText(0, 1).Contains(wxS("3"))) << list->GetItemText(0, 1);
    ScreenPicture("function");

    // Texts the panel cannot take: the field keeps them and the message says why.
    for (const char* typed : {"x+*", "f(x)+1"}) {
        Enter("wxID_FUNCTION_VALUE", wxString::FromUTF8(typed));
        EXPECT_EQ(body->GetValue(), wxString::FromUTF8(typed));
        EXPECT_FALSE(message->GetLabel().empty()) << typed;
        EXPECT_NEAR(graphAt(2.0), 7.0, 1e-9) << typed;
        EXPECT_EQ(Steps(), steps + 1) << typed;
    }
    EXPECT_TRUE(message->GetLabel().Contains(wxS("itself"))) << message->GetLabel();
    ScreenPicture("function-refused");

    // A body whose derivative is far too large: the engine refuses it at once and the
    // message gives the engine's reason, with nothing changed.
    std::string product = "(x+1)";
    for (int k = 2; k <= 62; ++k) product += "*(x+" + std::to_string(k) + ")";
    Enter("wxID_FUNCTION_VALUE", wxString::FromUTF8("diff(diff(diff(" + product + ",x),x),x)"));
    wxString shown = message->GetLabel();  // wrapped to the page's width
    shown.Replace(wxS("\n"), wxS(" "));
    EXPECT_EQ(shown, wxS("The function's new body was not taken: the derivative is too large to compute."));
    EXPECT_NEAR(graphAt(2.0), 7.0, 1e-9);
    EXPECT_EQ(Steps(), steps + 1);
    ScreenPicture("function-derivative-refused");

    Choose("wxID_UNDO");
    PumpFor(std::chrono::milliseconds(50));
    EXPECT_NEAR(graphAt(2.0), 5.0, 1e-9);
    EXPECT_FALSE(list->GetItemText(0, 1).Contains(wxS("3"))) << "the list shows the body undone";
}

// The duration's dial fills the duration's share of a minute from the top, clockwise; the
// mode's picture changes with the mode.
TEST_F(VariablesPanelTest, TheDurationDialAndTheModePictureFollowTheVariable) {
    const auto red = [](const wxBitmap& dial, int x, int y) {
        const wxImage image = dial.ConvertToImage();
        return image.GetRed(x, y) > 180 && image.GetGreen(x, y) < 80 && image.GetBlue(x, y) < 80;
    };
    const wxBitmap quarter = panel->GetDurationBitmap(15);
    ASSERT_TRUE(quarter.IsOk());
    EXPECT_TRUE(red(quarter, 14, 9)) << "upper right quarter filled";
    EXPECT_FALSE(red(quarter, 8, 9)) << "upper left quarter empty";
    EXPECT_FALSE(red(quarter, 14, 17)) << "lower right quarter empty";
    const wxBitmap half = panel->GetDurationBitmap(30);
    EXPECT_TRUE(red(half, 14, 17));
    EXPECT_FALSE(red(half, 8, 17));
    const wxBitmap none = panel->GetDurationBitmap(0);
    ASSERT_TRUE(none.IsOk());
    EXPECT_FALSE(red(none, 14, 9));
    EXPECT_FALSE(panel->GetDurationBitmap(61).IsOk()) << "beyond the control's range";
    EXPECT_FALSE(panel->GetDurationBitmap(-1).IsOk());

    ASSERT_TRUE(panel->SelectVariable(L"k"));
    Spin<wxSpinCtrl>("wxID_PVD_DURATION", wxEVT_SPINCTRL, 15);
    auto* dial = Control_<wxStaticBitmap>("wxID_PVD_DURATION_BM");
    EXPECT_TRUE(red(dial->GetBitmap(), 14, 9)) << "the panel shows the dial of 15 s";
    auto* mode = Control_<wxStaticBitmap>("wxID_PVD_MODE_BITMAP");
    const wxString before = mode->GetToolTipText();
    Spin<wxSpinButton>("wxID_PVD_MODE_SPINNER", wxEVT_SPIN, ktVariable::kContinuous);
    EXPECT_EQ(mode->GetToolTipText(), ktToolPanelVariables::ModeName(ktVariable::kContinuous));
    EXPECT_NE(mode->GetToolTipText(), before);
    ScreenPicture("dial");
}


// A name typed in place as a constraint's value is a variable of the figure at once: the
// Variables panel lists it and Construct > Locus offers it, with no save and reopen
// between. Before it, the locus dialog says why there is nothing to choose; undoing the
// constraint takes the variable away again and redoing brings it back.
class TypedVariableTest : public VariablesPanelFixture {
protected:
    void SetUp() override {
        WindowRoadFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        ASSERT_NO_FATAL_FAILURE(ShowPanel());
    }
    // The rows of the panel's list once it had an idle moment to follow the figure: each
    // row's name and value.
    std::vector<std::pair<wxString, wxString>> Listed() {
        PumpFor(std::chrono::milliseconds(50));
        std::vector<std::pair<wxString, wxString>> rows;
        auto* list = dynamic_cast<wxListCtrl*>(wxWindow::FindWindowById(wxXmlResource::GetXRCID("wxID_PV_LIST"), panel));
        EXPECT_NE(list, nullptr);
        if (list == nullptr) return rows;
        for (int row = 0; row < list->GetItemCount(); ++row)
            rows.emplace_back(list->GetItemText(row, 0), list->GetItemText(row, 1));
        return rows;
    }
    void ClickOnPoint(const ktPoint& point) {
        s_point at;
        ASSERT_TRUE(point.GetPosition(at));
        Click(OnScreen(at));
    }
    // Construct > Locus for the point, the dialog answered with the entry.
    void LocusOf(const ktPoint& point, const ktTraceEntry& entry) {
        Choose("EDIT_SELECT_MODE");
        ClickOnPoint(point);
        ASSERT_EQ(document->GetSingleSelectedItem().lock().get(), &point);
        runner->locusAnswers.push_back(entry);
        Choose("DRAW_LOCUS");
    }
};

TEST_F(TypedVariableTest, ANameTypedInPlaceIsListedAndOfferedAtOnceAndUndoTakesItAway) {
    Choose("DRAW_LINE_SEGMENT_MODE");
    Click(wxPoint(200, 300));
    Click(wxPoint(400, 300));
    Choose("EDIT_SELECT_MODE");
    const auto segments = AllOf<ktLineSegment>(*document);
    ASSERT_EQ(segments.size(), 1u);
    const auto points = AllOf<ktPoint>(*document);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_TRUE(Listed().empty());

    // No variable yet: the locus dialog has nothing to offer and says how one comes.
    LocusOf(*points[1], ktTraceEntry{wxS(""), wxS("1"), wxS("3"), wxS("")});
    ASSERT_EQ(runner->variablesOffered.size(), 1u);
    EXPECT_TRUE(runner->variablesOffered.back().empty());
    ASSERT_FALSE(runner->shown.empty());
    EXPECT_EQ(runner->shown.back().message, wxS("Please choose a parametric variable: the figure has no variable yet. "
                                                "Type a name as a constraint's value first."));
    EXPECT_EQ(runner->shown.back().message.Find(wxS('<')), wxNOT_FOUND) << "no placeholder reaches the user";
    EXPECT_EQ(runner->shown.back().caption.Find(wxS('<')), wxNOT_FOUND);
    EXPECT_TRUE(AllOf<ktLocus>(*document).empty());

    // The segment's length typed as the name a, in place.
    s_point start;
    s_point end;
    ASSERT_TRUE(segments[0]->GetStartPosition(start) && segments[0]->GetEndPosition(end));
    const double length = std::hypot((end.x - start.x).GetValue(), (end.y - start.y).GetValue());
    CurrentView()->RepaintNow();
    Click(OnScreen(s_point((start.x + end.x) / 2, (start.y + end.y) / 2)));
    ASSERT_EQ(document->GetSingleSelectedItem().lock(), segments[0]);
    Choose("CONSTRAIN_DISTANCE");
    ASSERT_EQ(CurrentView()->GetModeId(), ktDrawView::kEditSymbolicModeId) << "the new value opens for typing";
    Type(L"a");
    Key(WXK_RETURN);
    ASSERT_EQ(AllOf<ktDistanceConstraint>(*document).size(), 1u);
    EXPECT_EQ(MenuLabel(wxID_UNDO), wxS("Undo Add Distance Constraint"));
    auto rows = Listed();
    ASSERT_EQ(rows.size(), 1u) << "listed at once, not after a reopen";
    EXPECT_EQ(rows[0].first, wxS("a"));
    double listed = 0.0;
    EXPECT_TRUE(rows[0].second.ToCDouble(&listed)) << rows[0].second;
    EXPECT_NEAR(listed, length, 0.01) << "the length the figure shows";

    // Construct > Locus offers it, and the locus of B over a is drawn.
    LocusOf(*points[1], ktTraceEntry{wxS("a"), wxS("1"), wxS("8"), wxS("")});
    ASSERT_EQ(runner->variablesOffered.size(), 2u);
    EXPECT_EQ(runner->variablesOffered.back(), std::vector<wxString>{wxS("a")});
    ASSERT_EQ(AllOf<ktLocus>(*document).size(), 1u);
    EXPECT_EQ(MenuLabel(wxID_UNDO), wxS("Undo Add Locus"));
    CurrentView()->RepaintNow();
    SaveCanvasPicture("variables", "typed-name-locus");
    // B at distance a from A, on the segment's line: the locus's equations for a from 1
    // to 8, and what of it the canvas shows (the panel may leave the far end out of view).
    const std::shared_ptr<ktLocus> locus = AllOf<ktLocus>(*document).front();
    for (const double value : {1.0, 4.5, 8.0}) {
        const auto at = [value](const SymScalar& formula) {
            return WithVariableValue(formula, SymScalar(std::wstring(L"a"), HBReal(0.0)), HBReal(value))
                ->NumericValue()
                .GetValue();
        };
        EXPECT_NEAR(std::abs(at(locus->GetXParametric()) - start.x.GetValue()), value, 1e-6) << value;
        EXPECT_NEAR(at(locus->GetYParametric()), start.y.GetValue(), 1e-6) << value;
    }
    ktLineCacheList pieces;
    locus->GetCache(pieces);
    ASSERT_FALSE(pieces.empty()) << "the locus is drawn";
    double nearest = 1e9;
    for (const ktLineCacheSegment& piece : pieces)
        for (const s_point& at : {piece.start, piece.end}) {
            EXPECT_NEAR(at.y.GetValue(), start.y.GetValue(), 1e-6);
            nearest = std::min(nearest, std::abs((at.x - start.x).GetValue()));
        }
    EXPECT_NEAR(nearest, 1.0, 0.05);
    // Construct > Envelope offers it too (the dialog cancelled).
    CurrentView()->RepaintNow();
    Click(OnScreen(s_point((start.x + end.x) / 2, (start.y + end.y) / 2)));
    ASSERT_EQ(document->GetSingleSelectedItem().lock(), segments[0]);
    runner->envelopeAnswers.push_back(std::nullopt);
    Choose("DRAW_ENVELOPE");
    ASSERT_EQ(runner->variablesOffered.size(), 3u);
    EXPECT_EQ(runner->variablesOffered.back(), std::vector<wxString>{wxS("a")});

    // Undo the locus, then the constraint: the name goes with its last use.
    Choose("wxID_UNDO");
    EXPECT_TRUE(AllOf<ktLocus>(*document).empty());
    EXPECT_EQ(Listed().size(), 1u);
    Choose("wxID_UNDO");
    EXPECT_TRUE(AllOf<ktDistanceConstraint>(*document).empty());
    EXPECT_TRUE(Listed().empty());
    EXPECT_TRUE(ktDomainDialog::VariableNames(*document).empty());
    Choose("wxID_REDO");
    rows = Listed();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].first, wxS("a"));
}
}  // namespace
}  // namespace qb::gui_test
