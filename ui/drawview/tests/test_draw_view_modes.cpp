/*
 * Exercises the view's mode stack, closing, drawing and titles without a real window. LoggingMode
 * writes its calls into a log shared by the modes of a test, and RecordingFrame, once installed as
 * the main frame, collects what the view sends to the panels and the status bar, so the tests can
 * compare whole sequences of calls. Tests that install a frame declare it before the view, so the
 * view is destroyed first. Logs and notices are cleared after the set-up, which leaves only the
 * effect of the step under test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "doc/items/display/display_properties.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/recording_dc.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_mode.h"
#include "ui/drawview/item_shape_cache.h"
#include "ui/drawview/view_frame.h"

namespace qb {
namespace test_draw_view_modes {

using Log = std::vector<std::string>;

// A mode that writes its activations, deactivations and resets into a shared log.
class LoggingMode : public ktDrawView::Mode {
public:
    LoggingMode(std::string name, int id, Log* log) : name_(std::move(name)), id_(id), log_(log) {}
    int GetModeId() override { return id_; }
    wxString GetStatusText() override { return wxString::FromUTF8(name_ + " status"); }
    void OnActivate() override { log_->push_back(name_ + ".activate"); }
    void OnDeactivate() override { log_->push_back(name_ + ".deactivate"); }
    void Reset() override { log_->push_back(name_ + ".reset"); }

private:
    std::string name_;
    int id_;
    // Not owned: the fixture's log has to outlive the mode, which holds because the views that
    // keep the modes are locals of the test body.
    Log* log_;
};

// A main frame without windows: it records what the view tells the panels and the
// status bar.
class RecordingFrame : public ktViewFrame {
public:
    struct Notice {
        wxString pane;
        int code;
        int value;
    };
    wxWindow* GetNotebookWindow() override { return nullptr; }
    wxSize GetNotebookClientSize() const override { return {0, 0}; }
    bool AddPage(wxWindow*, const wxString&, bool, int) override { return false; }
    bool RemovePage(wxWindow*) override { return false; }
    bool SelectPage(wxWindow*) override { return false; }
    bool SetPageTitle(wxWindow*, const wxString&) override { return false; }
    int NotifyToolPanel(const wxString& pane, const ktToolPanelNotice& notice) override {
        notices.push_back({pane, notice.code, notice.value});
        return 0;
    }
    bool HasStatusBar() const override { return true; }
    // Field 0 carries the mode's status text and field 2 the pointer position; text for other
    // fields is dropped.
    void SetStatusText(const wxString& text, int field) override {
        if (field == 0) status = text;
        if (field == 2) position = text;
    }
    void UpdateZoomDisplay() override {}
    bool HasMouseCapture() const override { return false; }
    void SetAcceleratorMode(int mode) override { acceleratorMode = mode; }
    int acceleratorMode = 0;

    std::vector<Notice> notices;
    wxString status;
    wxString position;
};

// A document whose save-changes prompt answers as told.
class PromptServices : public ktDocFrameServices {
public:
    explicit PromptServices(bool answer) : answer_(answer) {}
    bool SaveModifiedPrompt(ktDoc&) override {
        ++prompts;
        // Answering true saves nothing here and leaves the document's modified mark as it is.
        return answer_;
    }
    int prompts = 0;

private:
    bool answer_;
};

class DrawViewModeTest : public ::testing::Test {
protected:
    DrawViewModeTest() { ktViewFrame::SetMainFrame(nullptr); }
    // Runs before the members are destroyed, so the environment still exists while the display
    // defaults are torn down. Clearing the main frame keeps the next test from seeing a pointer to
    // a dead frame.
    ~DrawViewModeTest() override {
        ktViewFrame::SetMainFrame(nullptr);
        DestroyDefaultDisplayProperties();
    }

    std::shared_ptr<LoggingMode> MakeMode(const std::string& name, int id) {
        return std::make_shared<LoggingMode>(name, id, &log);
    }

    results_test_support::ResultsEnvironment environment;
    Log log;
};

// --- A new view ------------------------------------------------------------------------------

TEST_F(DrawViewModeTest, NewViewSelectsAndHasNoWindows) {
    ktDrawView view;
    // The select mode is on the stack from the start, so a count of 1 is the resting state, not 0.
    EXPECT_EQ(view.GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_EQ(view.GetModeCount(), 1u);
    EXPECT_TRUE(view.IsGridDirty());
    // No canvas yet and the own transform not chosen: no transform at all.
    EXPECT_EQ(view.GetTransform(), nullptr);
    // The own transform exists even while GetTransform gives null, so code that can run before
    // there is a canvas has to test the latter.
    ASSERT_NE(view.GetOwnTransform(), nullptr);
    EXPECT_EQ(view.GetOwnTransform()->GetOwner(), nullptr);
    EXPECT_DOUBLE_EQ(view.GetZoom(), 1.0);
    EXPECT_EQ(view.GetCanvasClientSize(), wxSize(0, 0));
    EXPECT_EQ(view.GetDoc(), nullptr);
    EXPECT_FALSE(view.CaptureMouse(true));
    EXPECT_FALSE(view.CreateClientDC(true, true));
    EXPECT_EQ(view.GetDocumentTitle(), wxString());
    // Without a main frame no page can be made.
    ktDoc document;
    // The fixture removed the main frame, so OnCreate reports failure and leaves no half-made
    // canvas behind.
    EXPECT_FALSE(view.OnCreate(&document, 0));
    EXPECT_EQ(view.GetCanvas(), nullptr);
}

// --- The stack -------------------------------------------------------------------------------

TEST_F(DrawViewModeTest, PushAndPopSuspendAndResumeTheModeBelow) {
    ktDrawView view;
    // SetMode replaces the select mode, while PushMode puts a mode on top: the stack goes from [5]
    // to [5, 30] and back to [5]. The select mode writes no log entries.
    view.SetMode(MakeMode("tool", 5));
    view.PushMode(MakeMode("drag", 30));
    EXPECT_EQ(view.GetModeId(), 30);
    EXPECT_EQ(view.GetModeCount(), 2u);
    view.PopMode();
    EXPECT_EQ(view.GetModeId(), 5);
    // On a push the lower mode is deactivated before the new one starts, so the two are never
    // active together; the pop mirrors this.
    EXPECT_EQ(log, (Log{"tool.activate", "tool.deactivate", "drag.activate", "drag.deactivate", "tool.activate"}));
}

TEST_F(DrawViewModeTest, ChoosingTheCurrentToolAgainSelects) {
    ktDrawView view;
    view.SetMode(MakeMode("tool", 5));
    log.clear();
    // The comparison is by mode id: this is another object, but its id 5 equals the current one,
    // so the call works as a toggle.
    view.SetMode(MakeMode("again", 5));
    EXPECT_EQ(view.GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_EQ(view.GetModeCount(), 1u);
    EXPECT_EQ(log, Log{"tool.deactivate"});  // the second tool mode never starts
}

TEST_F(DrawViewModeTest, ChoosingAnotherToolSwapsExactlyOnce) {
    ktDrawView view;
    view.SetMode(MakeMode("line", 6));
    log.clear();
    view.SetMode(MakeMode("circle", 7));
    EXPECT_EQ(view.GetModeId(), 7);
    EXPECT_EQ(view.GetModeCount(), 1u);
    EXPECT_EQ(log, (Log{"line.deactivate", "circle.activate"}));
    // The select mode's command gives a fresh select mode over any tool.
    view.SetSelectMode();
    EXPECT_EQ(view.GetModeId(), ktDrawView::kSelectModeId);
}

TEST_F(DrawViewModeTest, ClearingEmptiesTheStackAndReleasesTheTools) {
    RecordingFrame frame;
    ktViewFrame::SetMainFrame(&frame);
    ktDrawView view;
    view.SetMode(MakeMode("tool", 9));
    view.PushMode(MakeMode("edit", 16));
    frame.notices.clear();
    log.clear();
    view.ClearModes();
    EXPECT_EQ(view.GetModeCount(), 0u);
    EXPECT_EQ(view.GetMode(), nullptr);
    // A mode must therefore cope with an OnActivate that is followed directly by OnDeactivate.
    EXPECT_EQ(view.GetModeId(), -1);
    // Each pop runs the change steps: the tool below is resumed on the way down.
    EXPECT_EQ(log, (Log{"edit.deactivate", "tool.activate", "tool.deactivate"}));
    // Guards the two reads from the end of the list. Earlier notices are not checked, since the
    // modes resumed in between may send their own; code 0 is the final release of the tools.
    ASSERT_GE(frame.notices.size(), 2u);
    const auto& drawing = frame.notices[frame.notices.size() - 2];
    const auto& annotation = frame.notices.back();
    EXPECT_EQ(drawing.pane, kDrawingToolPanelName);
    EXPECT_EQ(drawing.code, 0);
    EXPECT_EQ(annotation.pane, kAnnotationToolPanelName);
    EXPECT_EQ(annotation.code, 0);
    // An empty stack is not popped.
    frame.notices.clear();
    view.PopMode();
    EXPECT_TRUE(frame.notices.empty());
    EXPECT_EQ(view.GetModeCount(), 0u);
}

TEST_F(DrawViewModeTest, AModeChangePressesTheToolAndShowsTheStatus) {
    RecordingFrame frame;
    ktViewFrame::SetMainFrame(&frame);
    ktDrawView view;
    frame.notices.clear();
    view.PushMode(MakeMode("zoom", 20));
    EXPECT_EQ(frame.status, wxS("zoom status"));
    // One change sends one notice to each tool panel, the drawing panel first, with code 1 and the
    // mode id as value.
    ASSERT_EQ(frame.notices.size(), 2u);
    for (const auto& notice : frame.notices) {
        EXPECT_EQ(notice.code, 1);
        EXPECT_EQ(notice.value, 20);
    }
    EXPECT_EQ(frame.notices[0].pane, kDrawingToolPanelName);
    EXPECT_EQ(frame.notices[1].pane, kAnnotationToolPanelName);
    // Back to the select mode below.
    view.PopMode();
    EXPECT_EQ(frame.notices.back().value, ktDrawView::kSelectModeId);
    EXPECT_EQ(frame.status, wxS("Selecting"));
}

TEST_F(DrawViewModeTest, ResettingDeselectsTheFigureAndResetsTheMode) {
    ktDoc document;
    ktDrawView view;
    view.SetDocument(&document);
    const ktItemWeakRef point = document.AddPoint(s_point(HBReal(1.0), HBReal(2.0)), HBReal(0.0));
    ASSERT_FALSE(point.expired());
    document.SelectItems(ktItemWeakList{point}, true, false);
    document.MarkSelectionOutOfDate();
    ASSERT_EQ(document.GetSelectionCount(), 1);
    view.SetMode(MakeMode("tool", 4));
    log.clear();
    view.ResetMode();
    EXPECT_EQ(document.GetSelectionCount(), 0);
    // Reset alone is logged: the mode stays active and is not stopped and started again.
    EXPECT_EQ(log, Log{"tool.reset"});
}

// --- Closing -----------------------------------------------------------------------------

TEST_F(DrawViewModeTest, ClosingDoesNotLeaveTheDocumentModifiedByTheModes) {
    RecordingFrame frame;
    ktViewFrame::SetMainFrame(&frame);
    ktDoc document;
    ktDrawView view;
    view.SetDocument(&document);
    // A mode that marks the document while it is cleared away.
    class MarkingMode : public ktDrawView::Mode {
    public:
        explicit MarkingMode(ktDoc* doc) : doc_(doc) {}
        int GetModeId() override { return 16; }
        // Runs while OnClose clears the stack, the moment at which a late change could leave the
        // document modified.
        void OnDeactivate() override { doc_->Modify(true); }

    private:
        ktDoc* doc_;
    };
    view.PushMode(std::make_shared<MarkingMode>(&document));
    ASSERT_FALSE(document.IsModified());
    frame.notices.clear();
    EXPECT_TRUE(view.OnClose(true));
    // The document was unmodified before closing, so the mark set during clearing must be gone
    // again.
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(view.GetModeCount(), 0u);
    // The variables and annotation panels hear that the document closed.
    int closedNotices = 0;
    for (const auto& notice : frame.notices)
        if (notice.code == 3) {
            ++closedNotices;
            EXPECT_TRUE(notice.pane == kVariablesToolPanelName || notice.pane == kAnnotationToolPanelName);
        }
    EXPECT_EQ(closedNotices, 2);
}

TEST_F(DrawViewModeTest, ClosingStopsWhenTheDocumentRefuses) {
    for (const bool answer : {false, true}) {
        ktDoc document;
        const auto services = std::make_shared<PromptServices>(answer);
        document.SetFrameServices(services);
        document.Modify(true);
        ktDrawView view;
        view.SetDocument(&document);
        // The prompt's answer becomes the result of OnClose, so a caller must stop closing when it
        // is false.
        EXPECT_EQ(view.OnClose(true), answer);
        EXPECT_EQ(services->prompts, 1);
        // Holds in both rounds: the prompt used here saves nothing, and closing takes back a mark
        // made by the modes but not one that was set before.
        EXPECT_TRUE(document.IsModified());
    }
}

// --- Drawing without a window -----------------------------------------------------------

TEST_F(DrawViewModeTest, WithoutACanvasOnlyTheModeFeedbackIsDrawn) {
    ktDoc document;
    ktDrawView view;
    view.SetDocument(&document);
    RecordingDC target;
    // An empty figure: nothing to draw, the mode's feedback only.
    EXPECT_NO_THROW(view.OnDraw(&target));
    ASSERT_FALSE(document.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0)).expired());
    // The items are drawn on the canvas only: nothing reaches the device, nothing is
    // recorded for picking.
    target.ClearLog();
    EXPECT_NO_THROW(view.OnDraw(&target));
    // The document does hold a point now, so an empty log means that it was skipped for lack of a
    // canvas.
    EXPECT_TRUE(target.GetLog().empty());
    EXPECT_EQ(view.GetShapeCache().Size(), 0u);
}

// --- Small services ----------------------------------------------------------------------

TEST_F(DrawViewModeTest, PointerPositionText) {
    struct Case {
        double x;
        double y;
        const char* text;
    };
    // Six significant digits with trailing zeros dropped: 0.1234567 rounds to 0.123457, and 1e7
    // has too many digits and switches to exponent form.
    const Case cases[] = {{3, 2, "(3,2)"}, {0.1234567, -2.5, "(0.123457,-2.5)"}, {1e7, 0, "(1e+07,0)"}};
    for (const Case& c : cases)
        EXPECT_EQ(ktDrawView::FormatPointerPosition(s_point(HBReal(c.x), HBReal(c.y))), wxString(c.text));
    RecordingFrame frame;
    ktViewFrame::SetMainFrame(&frame);
    ktDrawView view;
    view.ShowPointerPosition(s_point(HBReal(3.0), HBReal(2.0)));
    EXPECT_EQ(frame.position, wxS("(3,2)"));
}

TEST_F(DrawViewModeTest, TitlesComeFromTheFileName) {
    struct Case {
        const char* fileName;
        const char* title;
        const char* fileNameTitle;
    };
    // Only the last ending is cut: drawing.old.dat becomes drawing.old, and a name without a dot
    // stays whole. Neither title keeps the folder.
    const Case cases[] = {
        {"/tmp/figures/drawing.old.dat", "drawing.old.dat", "drawing.old"},
        {"/tmp/figures/plain", "plain", "plain"},
        {"triangle.qb", "triangle.qb", "triangle"},
    };
    for (const Case& c : cases) {
        ktDoc document;
        document.SetFilename(wxString::FromUTF8(c.fileName), false);
        ktDrawView view;
        view.SetDocument(&document);
        EXPECT_EQ(view.GetDocumentTitle(), wxString::FromUTF8(c.title));
        EXPECT_EQ(view.GetFileNameTitle(), wxString::FromUTF8(c.fileNameTitle));
    }
}

TEST_F(DrawViewModeTest, DecimalDigits) {
    // The sign is not counted, so -123 has 3 digits, and 0 has 1. INT_MIN has no positive int
    // counterpart, so the count cannot start by negating the number as an int.
    const std::pair<int, int> cases[] = {{0, 1}, {9, 1}, {10, 2}, {-123, 3}, {99999, 5}, {INT_MIN, 10}, {INT_MAX, 10}};
    for (const auto& [n, digits] : cases) EXPECT_EQ(ktDrawView::CountDecimalDigits(n), digits) << n;
}

}  // namespace test_draw_view_modes
}  // namespace qb
