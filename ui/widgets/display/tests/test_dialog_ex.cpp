/*
 * Exercises wxDialogEx with real windows: loading layouts from the built archive, searching and
 * walking the sizer tree, storing positions, and answering Escape and Return. The fixture's tests
 * need the archive and a configuration in place first; their loaded dialogs collect in one list,
 * which the teardown empties of windows before it closes the archive. The plain tests at the end
 * do without the fixture, build what they need on the stack and call the position and key
 * functions directly instead of sending key events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/config.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include "ui/widgets/dialog_ex.h"
#include "ui/widgets/display/tests/display_test_support.h"
#include "ui/widgets/tests/widgets_config_fixture.h"
#include "ui/widgets/xrc_handlers.h"

namespace qb {
namespace test_dialog_ex {

// The built archive opened and a program configuration on a file of its own.
class DialogExTest : public widgets_test_support::InstalledConfigTest {
protected:
    // The base goes first, so its configuration exists before the archive is opened. An ASSERT
    // that fails here makes the test framework skip the test body, but TearDown still runs.
    void SetUp() override {
        InstalledConfigTest::SetUp();
        const wxString error = OpenResourceArchive(display_test_support::BuiltArchivePath());
        ASSERT_TRUE(error.empty()) << error;
    }
    void TearDown() override {
        for (wxDialog* dialog : dialogs_) dialog->Destroy();
        CloseResourceArchive();
    }

    // A dialog of the program's class filled from the layout, as the program
    // loads the dialogs without a class of their own.
    wxDialogEx* LoadInto(const wxChar* name) {
        // The dialog is made empty and LoadDialog fills this existing object, so its class is
        // decided here and no handler for it is needed. It joins the list before loading, so a
        // failed load is still cleaned up. EXPECT is used because ASSERT cannot stand in a
        // function that returns a value.
        auto* dialog = new wxDialogEx;
        dialogs_.push_back(dialog);
        EXPECT_TRUE(wxXmlResourceEx::Get()->LoadDialog(dialog, nullptr, name)) << name;
        return dialog;
    }

    // Only heap dialogs belong here, since TearDown calls Destroy on each; a dialog on the stack
    // must stay out.
    std::vector<wxDialog*> dialogs_;
};

// Records what a walk visits, as "operation:name" lines with their depth.
class RecordingVisitor : public wxDialogExVisitor {
public:
    void BeginWindow(wxWindow*) override { Note("begin", wxS("")); }
    void EndWindow(wxWindow*) override { Note("end", wxS("")); }
    void VisitBoxSizer(wxSizer*) override { Note("box", wxS("")); }
    // Overridden only so that a call would leave a trace: the walk of the about dialog expects
    // none.
    void VisitStaticBoxSizer(wxSizer*) override { Note("staticbox", wxS("")); }
    void VisitButton(wxControl* c) override { Note("button", c->GetName()); }
    void VisitStaticText(wxControl* c) override { Note("text", c->GetName()); }
    void VisitStaticBitmap(wxControl* c) override { Note("bitmap", c->GetName()); }
    void VisitRadioButton(wxControl* c) override { Note("radio", c->GetName()); }
    void VisitCheckBox(wxControl* c) override { Note("check", c->GetName()); }
    void VisitOtherControl(wxControl* c) override { Note("other", c->GetName()); }

    std::vector<std::string> seen;

private:
    // Takes the depth the walk has set at the moment of the call. Depth 1, "button" and the name
    // wxID_OK give "1 button:wxID_OK"; an empty name drops the colon, as in "0 box".
    void Note(const char* what, const wxString& name) {
        seen.push_back(std::to_string(depth) + " " + what + (name.empty() ? "" : ":") +
                       std::string(name.utf8_str()));
    }
};

TEST_F(DialogExTest, TheProgramsDialogsLoadFromTheArchive) {
    wxDialogEx* about = LoadInto(wxS("DIALOG_ABOUT_DRAW"));
    EXPECT_EQ(about->GetTitle(), wxS("About Quillaby"));
    auto* build = XRCCTRL(*about, "DA_BUILD", wxStaticText);
    ASSERT_NE(build, nullptr);
    // The placeholder is still in the label: loading copies the layout's text and fills nothing
    // in.
    EXPECT_EQ(build->GetLabel(), wxS("Version %s"));

    wxDialogEx* error = LoadInto(wxS("DIALOG_ERROR"));
    EXPECT_NE(XRCCTRL(*error, "ERROR_TEXT", wxStaticText), nullptr);
    EXPECT_NE(error->FindWindow(wxID_OK), nullptr);

    wxDialogEx* angles = LoadInto(wxS("FILE_ANGLE_MODE_DIFFERS_DLG"));
    EXPECT_NE(XRCCTRL(*angles, "CAM_STATIC", wxStaticText), nullptr);
    EXPECT_NE(XRCCTRL(*angles, "CAM_KEEP_RADIO", wxRadioButton), nullptr);
    EXPECT_NE(XRCCTRL(*angles, "CAM_CHANGE_TO_FILE_RADIO", wxRadioButton), nullptr);
    EXPECT_NE(XRCCTRL(*angles, "CAM_ALWAYS_DO_THIS", wxCheckBox), nullptr);
}

TEST_F(DialogExTest, TheDialogHandlerMakesTheProgramsDialogClass) {
    wxXmlResourceEx::Get()->AddNamedHandler(new wxDialogExXmlHandler, wxS("DIALOG_EX_HANDLER"));
    // This overload creates the dialog itself, so the registered handler picks the class, unlike
    // in LoadInto.
    wxDialog* dialog = wxXmlResourceEx::Get()->LoadDialog(nullptr, wxS("DIALOG_ERROR"));
    ASSERT_NE(dialog, nullptr);
    dialogs_.push_back(dialog);
    EXPECT_NE(dynamic_cast<wxDialogEx*>(dialog), nullptr);
    EXPECT_EQ(dialog->GetTitle(), wxS("Quillaby"));
    // The default style is several bits together; comparing the masked value with the whole
    // demands every one of them and allows extra ones.
    EXPECT_EQ(dialog->GetWindowStyleFlag() & wxDEFAULT_DIALOG_STYLE, wxDEFAULT_DIALOG_STYLE);
    EXPECT_NE(XRCCTRL(*dialog, "ERROR_TEXT", wxStaticText), nullptr);

    // Switched off, it leaves the dialog to the toolkit's own handler.
    wxXmlResourceEx::Get()->DisableNamedHandlers();
    wxDialog* plain = wxXmlResourceEx::Get()->LoadDialog(nullptr, wxS("DIALOG_ERROR"));
    ASSERT_NE(plain, nullptr);
    dialogs_.push_back(plain);
    EXPECT_EQ(dynamic_cast<wxDialogEx*>(plain), nullptr);
}

TEST_F(DialogExTest, FindSizerParentFindsTheSizerThatHoldsTheControl) {
    wxDialogEx* about = LoadInto(wxS("DIALOG_ABOUT_DRAW"));
    wxSizer* holder = about->FindSizerParent(XRCID("DA_BUILD"));
    ASSERT_NE(holder, nullptr);
    EXPECT_NE(dynamic_cast<wxStaticBoxSizer*>(holder), nullptr);
    // GetItem does not search nested sizers unless asked, so a hit proves that this sizer holds
    // the control directly.
    EXPECT_NE(holder->GetItem(about->FindWindow(XRCID("DA_BUILD"))), nullptr);
    // The OK button sits in the dialog's top sizer.
    EXPECT_EQ(about->FindSizerParent(wxID_OK), about->GetSizer());
    // XRCID hands out an id even for an unknown name, so the search runs with a valid id that no
    // control carries.
    EXPECT_EQ(about->FindSizerParent(XRCID("NO_SUCH_CONTROL")), nullptr);

    // Code places a control of its own beside one of the layout.
    auto* link = new wxStaticText(about, wxID_ANY, wxS("www.example.org"));
    // The search walks the sizer tree afresh on each call, so a control added after loading is
    // found by its generated id.
    holder->Add(link);
    EXPECT_EQ(about->FindSizerParent(link->GetId()), holder);

    wxDialogEx empty(nullptr, wxID_ANY, wxS("no sizer"));
    EXPECT_EQ(empty.FindSizerParent(wxID_OK), nullptr);
}

TEST_F(DialogExTest, TheWalkVisitsSizersAndControlsInOrderWithTheirDepth) {
    wxDialogEx* error = LoadInto(wxS("DIALOG_ERROR"));
    RecordingVisitor visitor;
    error->Accept(visitor);
    // The top sizer shares depth 0 with the window, and its items are one deeper. The end mark is
    // back at 0, so the walk must restore the depth it raised.
    const std::vector<std::string> expected = {
        "0 begin", "0 box", "1 text:ERROR_TEXT", "1 button:wxID_OK", "0 end"};
    EXPECT_EQ(visitor.seen, expected);

    // A static box sizer is a box sizer.
    RecordingVisitor aboutVisitor;
    LoadInto(wxS("DIALOG_ABOUT_DRAW"))->Accept(aboutVisitor);
    // The box around the build details is nested in the top sizer, hence depth 1, and its texts
    // are at 2. The picture lies directly in the top sizer, so it is at 1.
    EXPECT_EQ(std::count(aboutVisitor.seen.begin(), aboutVisitor.seen.end(), "1 box"), 1);
    EXPECT_EQ(std::count(aboutVisitor.seen.begin(), aboutVisitor.seen.end(), "1 staticbox"), 0);
    EXPECT_EQ(std::count(aboutVisitor.seen.begin(), aboutVisitor.seen.end(), "2 text:DA_ENGINE"), 1);
    EXPECT_EQ(std::count(aboutVisitor.seen.begin(), aboutVisitor.seen.end(), "1 bitmap:DA_PICTURE"), 1);
}

TEST_F(DialogExTest, PositionsPersistAndOffScreenOnesAreIgnored) {
    wxDialogEx* dialog = LoadInto(wxS("DIALOG_ERROR"));
    dialog->SetSize(200, 100);
    dialog->Move(120, 80);
    dialog->SavePosition(wxS("/Settings/ErrorDialog"));
    wxConfigBase& config = Reopen();
    // Compared with the dialog's actual position, not with 120, because a window manager may place
    // it elsewhere. The defaults, -1 here and true for "Show", differ from what is expected, so a
    // missing entry fails the test.
    EXPECT_EQ(config.ReadLong(wxS("/Settings/ErrorDialog/X"), -1), dialog->GetPosition().x);
    EXPECT_FALSE(config.ReadBool(wxS("/Settings/ErrorDialog/Show"), true));

    wxDialogEx* again = LoadInto(wxS("DIALOG_ERROR"));
    // Moved away first, so that matching positions afterwards can only come from the restore.
    again->Move(10, 10);
    ASSERT_TRUE(again->RestorePosition(wxS("/Settings/ErrorDialog")));
    EXPECT_EQ(again->GetPosition(), dialog->GetPosition());
    EXPECT_FALSE(again->IsShown());
    EXPECT_EQ(config.GetPath(), wxS("/Settings/ErrorDialog"));

    // Off the screen: the position is ignored, the stored visibility still applies.
    config.Write(wxS("/Settings/Far/X"), -5000L);
    config.Write(wxS("/Settings/Far/Y"), -5000L);
    config.Write(wxS("/Settings/Far/Show"), false);
    const wxPoint before = again->GetPosition();
    // The result is true although the dialog stays put: it tells that "X" and "Y" were found, not
    // that they were used.
    EXPECT_TRUE(again->RestorePosition(wxS("/Settings/Far")));
    EXPECT_EQ(again->GetPosition(), before);

    // Without "Y" nothing is restored.
    config.Write(wxS("/Settings/Half/X"), 5L);
    EXPECT_FALSE(again->RestorePosition(wxS("/Settings/Half")));
    EXPECT_EQ(again->GetPosition(), before);
}

TEST(DialogPositions, APartlyVisibleRectangleCountsAsOnScreen) {
    const wxSize screen(1920, 1080);
    EXPECT_FALSE(StoredPositionIsOnScreen(wxPoint(-5000, -5000), wxSize(400, 300), screen));
    // Columns 1900 to 1919 and rows 1000 to 1079 still show, a corner of 20 by 80 pixels.
    EXPECT_TRUE(StoredPositionIsOnScreen(wxPoint(1900, 1000), wxSize(400, 300), screen));
    // The last column of the screen is 1919, so a dialog starting at 1920 only touches the edge
    // and shows nothing.
    EXPECT_FALSE(StoredPositionIsOnScreen(wxPoint(1920, 0), wxSize(400, 300), screen));
    // -399 + 400 and -299 + 300 both leave 1, so a single pixel in the corner is enough.
    EXPECT_TRUE(StoredPositionIsOnScreen(wxPoint(-399, -299), wxSize(400, 300), screen));
}

// Which focused control keeps Return for itself: a multi-line text, a field that answers
// Enter, a window that asks for every key (a grid, a list) and anything inside one; a
// plain field, a choice or a check box lets it accept the dialog, and so does a focus
// outside the dialog.
TEST(DialogKeys, ReturnStaysWithTheControlsThatUseIt) {
    wxDialogEx dialog(nullptr, wxID_ANY, wxS("Keys"));
    wxDialogEx other(nullptr, wxID_ANY, wxS("Other"));
    // A plain panel with wxWANTS_CHARS stands in for a grid; the style is what counts, and it also
    // covers the field placed inside.
    auto* grid = new wxPanel(&dialog, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
    const struct {
        const char* what;
        wxWindow* focus;
        bool keeps;
    } cases[] = {
        {"multi-line text", new wxTextCtrl(&dialog, wxID_ANY, wxS(""), wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE),
         true},
        {"field answering Enter",
         new wxTextCtrl(&dialog, wxID_ANY, wxS(""), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER), true},
        {"grid", grid, true},
        {"field inside the grid", new wxTextCtrl(grid, wxID_ANY, wxS("")), true},
        {"plain field", new wxTextCtrl(&dialog, wxID_ANY, wxS("")), false},
        {"check box", new wxCheckBox(&dialog, wxID_ANY, wxS("Check")), false},
        {"another window's field",
         new wxTextCtrl(&other, wxID_ANY, wxS(""), wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE), false},
        {"no focus", nullptr, false},
    };
    for (const auto& c : cases) EXPECT_EQ(wxDialogEx::FocusTakesReturn(c.focus, &dialog), c.keeps) << c.what;
}

// Escape in a dialog without a Cancel button closes it as its close box does, with
// wxID_CANCEL; Return presses the default button, or OK when none is marked.
TEST(DialogKeys, EscapeCancelsWithoutACancelButtonAndReturnPressesTheDefault) {
    struct Answer {
        int pressed = 0;
    };
    const auto make = [](wxDialogEx& dialog, Answer& answer, bool markSecond) {
        auto* first = new wxButton(&dialog, wxID_OK, wxS("First"));
        auto* second = new wxButton(&dialog, wxID_HIGHEST + 7, wxS("Second"));
        if (markSecond) second->SetDefault();
        // The handler does not skip the event, so the press ends here and the dialog's own
        // handling of OK does not run. The initial 0 matches neither button, so an unpressed one
        // shows.
        for (wxButton* button : {first, second})
            button->Bind(wxEVT_BUTTON, [&answer](wxCommandEvent& event) { answer.pressed = event.GetId(); });
    };
    for (const bool markSecond : {false, true}) {
        wxDialogEx dialog(nullptr, wxID_ANY, wxS("Keys"));
        Answer answer;
        make(dialog, answer, markSecond);
        EXPECT_TRUE(dialog.AcceptAsDefault());
        EXPECT_EQ(answer.pressed, markSecond ? wxID_HIGHEST + 7 : wxID_OK);
    }
    wxDialogEx bare(nullptr, wxID_ANY, wxS("No buttons"));
    EXPECT_FALSE(bare.AcceptAsDefault());
    bool closed = false;
    bare.Bind(wxEVT_CLOSE_WINDOW, [&closed](wxCloseEvent& event) {
        closed = true;
        // The veto keeps the dialog open, yet CloseAsCancel still reports true: the request was
        // delivered, and refusing it is the handler's right.
        event.Veto();
    });
    EXPECT_TRUE(bare.CloseAsCancel());
    EXPECT_TRUE(closed) << "closed as its close box closes it";
    wxDialogEx refusing(nullptr, wxID_ANY, wxS("No escape"));
    // With wxID_NONE as its escape id a dialog opts out of Escape, so nothing is closed and the
    // answer is false.
    refusing.SetEscapeId(wxID_NONE);
    EXPECT_FALSE(refusing.CloseAsCancel());
}

}  // namespace test_dialog_ex
}  // namespace qb
