// In-place text editing over a canvas: the ends of an edit (Enter, Escape, focus loss)
// reach the callback exactly once, and the control grows with its text between its
// initial and its maximum width. Keys go to the control's own handler as the toolkit
// delivers them.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <wx/app.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/utils.h>

#include "ui/widgets/text_edit_in_place.h"

namespace qb {
namespace test_text_edit_in_place {

struct Ending {
    int keyCode;
    wxString text;
};

// Keeps every call with the text the editor held at that moment.
class RecordingCallback : public wxTextEditInPlace::Callback {
  public:
    void EditEnded(wxTextEditInPlace* editor, int keyCode) override {
        endings.push_back({keyCode, editor->GetText()});
    }
    std::vector<Ending> endings;
};

void PumpEvents() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
    while (std::chrono::steady_clock::now() < deadline) {
        wxYield();
        wxMilliSleep(5);
    }
}

// A shown frame whose panel plays the canvas.
class TextEditInPlaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        frame_ = new wxFrame(nullptr, wxID_ANY, wxS("canvas"), wxDefaultPosition, wxSize(600, 300));
        canvas_ = new wxPanel(frame_);
        frame_->Show();
        PumpEvents();
    }
    void TearDown() override {
        editor_.reset();
        frame_->Destroy();
        PumpEvents();
    }

    wxTextEditInPlace& Open(int width = 40, int maximumWidth = 200) {
        editor_ = std::make_unique<wxTextEditInPlace>(canvas_, wxPoint(50, 60), wxSize(width, 24),
                                                      maximumWidth, *wxNORMAL_FONT, callback_);
        return *editor_;
    }

    void Key(wxEventType type, int code) {
        wxKeyEvent event(type);
        event.m_keyCode = code;
        event.SetEventObject(editor_->GetControl());
        editor_->GetControl()->GetEventHandler()->ProcessEvent(event);
    }
    void LoseFocus() {
        wxFocusEvent event(wxEVT_KILL_FOCUS, editor_->GetControl()->GetId());
        event.SetEventObject(editor_->GetControl());
        editor_->GetControl()->GetEventHandler()->ProcessEvent(event);
    }
    int Width() const { return editor_->GetControl()->GetClientSize().x; }
    const std::vector<Ending>& Endings() const { return callback_->endings; }

    wxFrame* frame_ = nullptr;
    wxPanel* canvas_ = nullptr;
    std::shared_ptr<RecordingCallback> callback_ = std::make_shared<RecordingCallback>();
    std::unique_ptr<wxTextEditInPlace> editor_;
};

TEST_F(TextEditInPlaceTest, EachEndReachesTheCallbackOnceWithItsCode) {
    struct Case {
        const char* what;
        int expected;
        bool byFocus;
        int key;
    };
    const Case cases[] = {
        {"Enter", 13, false, WXK_RETURN},
        {"Enter of the number pad", 13, false, WXK_NUMPAD_ENTER},
        {"Escape", 27, false, WXK_ESCAPE},
        {"focus loss", 13, true, 0},
    };
    for (const Case& c : cases) {
        callback_->endings.clear();
        wxTextEditInPlace& editor = Open();
        editor.SetText(wxS("old"));
        // Typing replaces the selected text.
        editor.GetControl()->WriteText(wxS("new"));
        if (c.byFocus) LoseFocus();
        else Key(wxEVT_KEY_DOWN, c.key);
        // Hiding takes the focus away; that and any later end call nothing.
        LoseFocus();
        Key(wxEVT_KEY_DOWN, WXK_RETURN);
        PumpEvents();
        ASSERT_EQ(Endings().size(), 1u) << c.what;
        EXPECT_EQ(Endings()[0].keyCode, c.expected) << c.what;
        EXPECT_EQ(Endings()[0].text, wxS("new")) << c.what;
        EXPECT_FALSE(editor.IsPending()) << c.what;
        EXPECT_FALSE(editor.GetControl()->IsShown()) << c.what;
    }
}

TEST_F(TextEditInPlaceTest, TakingTheFocusWhileOpeningDoesNotEndTheEdit) {
    wxTextEditInPlace& editor = Open();
    editor.SetText(wxS("label"));
    PumpEvents();
    EXPECT_TRUE(Endings().empty());
    EXPECT_TRUE(editor.IsPending());
    // Other keys are left to the control's own editing.
    Key(wxEVT_KEY_DOWN, 'A');
    Key(wxEVT_KEY_DOWN, WXK_BACK);
    EXPECT_TRUE(Endings().empty());
    EXPECT_TRUE(editor.GetControl()->IsShown());
}

TEST_F(TextEditInPlaceTest, TheWidthFollowsTheTextBetweenItsBounds) {
    wxTextEditInPlace& editor = Open(40, 200);
    const int x = editor.GetControl()->GetTextExtent(wxS("X")).x;
    EXPECT_EQ(Width(), 40);
    editor.SetText(wxS("abcdefgh"));
    const int fitted = editor.GetControl()->GetTextExtent(wxS("abcdefgh")).x + x;
    EXPECT_EQ(Width(), std::clamp(fitted, 40, 200));
    // Typed text widens it through the control's own update.
    editor.GetControl()->AppendText(wxString(wxS('W'), 60));
    EXPECT_EQ(Width(), 200);
    editor.GetControl()->Clear();
    EXPECT_EQ(Width(), 40);
    EXPECT_TRUE(Endings().empty());
}

TEST_F(TextEditInPlaceTest, AMaximumBelowTheInitialWidthIsRaisedToIt) {
    wxTextEditInPlace& editor = Open(80, 30);
    EXPECT_EQ(editor.GetMaximumWidth(), 80);
    editor.SetText(wxString(wxS('W'), 40));
    EXPECT_EQ(Width(), 80);
}

TEST_F(TextEditInPlaceTest, TheTextIsSelectedSoTypingReplacesIt) {
    wxTextEditInPlace& editor = Open();
    editor.SetText(wxS("x+1"));
    long from = -1;
    long to = -1;
    editor.GetControl()->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 3);
}

TEST_F(TextEditInPlaceTest, DestroyingTheEditorNeverCallsTheCallback) {
    Open().SetText(wxS("pending"));
    editor_.reset();
    PumpEvents();
    EXPECT_TRUE(Endings().empty());
    // Nothing is left over the canvas.
    EXPECT_TRUE(canvas_->GetChildren().empty());
}

TEST_F(TextEditInPlaceTest, AnEditorOutlivingItsCanvasHasNoTextAndCallsNothing) {
    wxTextEditInPlace& editor = Open();
    editor.SetText(wxS("gone"));
    canvas_->Destroy();
    canvas_ = nullptr;
    EXPECT_EQ(editor.GetControl(), nullptr);
    EXPECT_EQ(editor.GetText(), wxString());
    editor.SetText(wxS("ignored"));
    editor.AdjustWidth();
    editor_.reset();
    EXPECT_TRUE(Endings().empty());
}

}  // namespace test_text_edit_in_place
}  // namespace qb
