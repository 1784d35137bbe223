// The text editor built from the resource archive and driven through its commands without
// being shown: its controls, the rich-text XML in and out, the style commands, bullets,
// symbols, the face, size and colour choices.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/combobox.h>
#include <wx/filesys.h>
#include <wx/frame.h>
#include <wx/fs_arc.h>
#include <wx/image.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/gui/display_toolkit.h"
#include "doc/items/richtext/toolkit_rich_text_converter.h"
#include "ui/dialogs/text_editor.h"
#include "ui/widgets/display/tests/screen_test_support.h"
#include "ui/widgets/resource_archive.h"
#include "ui/widgets/tabbed_tool_bar.h"

namespace qb {
namespace test_text_editor {

class TextEditorEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "ui_dialogs_tests";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp());
        // Counted, unlike wxEntryStart: a test that takes the toolkit with a wxInitializer of
        // its own then gives back only its count, not the GUI application every later test uses.
        ASSERT_TRUE(wxInitialize(argc, argv));
        wxInitAllImageHandlers();
        wxFileSystem::AddHandler(new wxArchiveFSHandler);
    }
    void TearDown() override { wxUninitialize(); }
};

const ::testing::Environment* const kTextEditorEnvironment =
    ::testing::AddGlobalTestEnvironment(new TextEditorEnvironment);

int Id(const char* name) { return wxXmlResource::GetXRCID(name); }

using screen_test_support::AwaitSettled;
using screen_test_support::ClickAt;
using screen_test_support::PumpFor;
using screen_test_support::SavePicture;

// An editor whose colour dialog answers from the test: the colour it was opened with is
// recorded, and the answer's custom colour 0 is set, to show that the setting is kept.
class ScriptedColourEditor : public ktTextEditor {
public:
    bool answerOk = true;
    wxColour answer = *wxRED;
    std::vector<wxColour> openedWith;
    std::vector<wxColour> customColourSeen;

protected:
    bool ChooseColour(wxColourData& data) override {
        openedWith.push_back(data.GetColour());
        customColourSeen.push_back(data.GetCustomColour(0));
        if (!answerOk) return false;
        data.SetColour(answer);
        data.SetCustomColour(0, wxColour(1, 2, 3));
        return true;
    }
};

class TextEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        const wxString error = OpenResourceArchive(wxString::FromUTF8(QB_TEST_RES_ZIP));
        ASSERT_TRUE(error.empty()) << error;
        parent = new wxFrame(nullptr, wxID_ANY, wxS("parent"));
        ASSERT_TRUE(editor.Create(parent, wxID_ANY, wxS("Edit Text"), wxDefaultPosition, wxDefaultSize,
                                  wxDEFAULT_DIALOG_STYLE, wxS("dialogBox"), wxSize(300, 120)));
        text = editor.GetTextControl();
        ASSERT_NE(text, nullptr);
    }
    void TearDown() override {
        editor.Destroy();
        parent->Destroy();
        wxTheApp->ProcessPendingEvents();
        CloseResourceArchive();
    }

    // Whether the editor handled the command.
    bool Command(const char* name) {
        wxCommandEvent event(wxEVT_MENU, Id(name));
        event.SetEventObject(&editor);
        return editor.ProcessWindowEvent(event);
    }
    void Choose(wxComboBox* box, const wxString& entry) {
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->FindString(entry, true), wxNOT_FOUND) << entry;
        box->SetSelection(box->FindString(entry, true));
        wxCommandEvent event(wxEVT_COMBOBOX, box->GetId());
        event.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(event);
    }
    void Type(const wxString& words) { text->WriteText(words); }
    wxRichTextAttr StyleAt(long position) {
        wxRichTextAttr style;
        EXPECT_TRUE(text->GetStyle(position, style));
        return style;
    }
    // The content read back into a buffer of its own, as a text box would hold it.
    static wxRichTextAttr StoredStyleAt(const wxString& xml, long position) {
        wxRichTextBuffer buffer;
        EXPECT_TRUE(LoadRichTextXml(buffer, xml));
        wxRichTextAttr style;
        EXPECT_TRUE(buffer.GetStyle(position, style));
        return style;
    }

    wxFrame* parent = nullptr;
    ScriptedColourEditor editor;
    wxRichTextCtrl* text = nullptr;
};

TEST_F(TextEditorTest, BuildsItsBarsBoxesSymbolsAndTextAreaFromTheArchive) {
    ASSERT_NE(editor.GetFirstToolBar(), nullptr);
    ASSERT_NE(editor.GetSecondToolBar(), nullptr);
    for (const char* tool : {"TE_UNDO", "TE_REDO", "TE_CUT", "TE_COPY", "TE_PASTE", "TE_TEXT_COLOR"}) {
        EXPECT_NE(editor.GetFirstToolBar()->FindById(Id(tool)), nullptr) << tool;
    }
    for (const char* tool : {"TE_BOLD", "TE_ITALICS", "TE_UNDERLINED", "TE_ALIGN_LEFT", "TE_ALIGN_CENTER",
                             "TE_ALIGN_RIGHT", "TE_ALIGN_FULL", "TE_LIST_BULLETED"}) {
        const wxToolBarToolBase* found = editor.GetSecondToolBar()->FindById(Id(tool));
        ASSERT_NE(found, nullptr) << tool;
        EXPECT_TRUE(found->CanBeToggled()) << tool;
    }
    // The bars line up.
    EXPECT_EQ(editor.GetFirstToolBar()->GetEffectiveMinSize().x, editor.GetSecondToolBar()->GetEffectiveMinSize().x);

    // The face and size boxes sit on the first bar, read-only, and show the text style's
    // built-in font.
    ASSERT_NE(editor.GetFontBox(), nullptr);
    ASSERT_NE(editor.GetSizeBox(), nullptr);
    EXPECT_EQ(editor.GetFontBox()->GetParent(), editor.GetFirstToolBar());
    EXPECT_TRUE(editor.GetSizeBox()->HasFlag(wxCB_READONLY));
    EXPECT_EQ(editor.GetSizeBox()->GetCount(), 11u);
    EXPECT_EQ(editor.GetSizeBox()->GetString(0), wxS("6"));
    EXPECT_EQ(editor.GetSizeBox()->GetString(10), wxS("72"));
    EXPECT_GT(editor.GetFontBox()->GetCount(), 0u);
    const wxFont textFont = MakeFont(ktDisplayProperties().GetTextFont(kTextDisplayKind));
    EXPECT_EQ(editor.GetSizeBox()->GetValue(), wxString::Format(wxS("%d"), textFont.GetPointSize()));

    // The symbol notebook: small and capital Greek letters and the signs.
    auto* notebook = dynamic_cast<wxNotebook*>(editor.GetSymbolNotebook());
    ASSERT_NE(notebook, nullptr);
    EXPECT_EQ(notebook->GetPageCount(), 3u);
    for (const char* symbol : {"SYMBOL_LC_ALPHA", "SYMBOL_UC_OMEGA", "SYMBOL_PLUS_MINUS", "SYMBOL_LT"}) {
        EXPECT_NE(notebook->FindWindow(Id(symbol)), nullptr) << symbol;
    }

    EXPECT_EQ(text->GetName(), wxS("text"));
    EXPECT_GE(text->GetSize().x, 300);
    EXPECT_GE(text->GetSize().y, 120);
    EXPECT_NE(editor.FindWindow(wxID_OK), nullptr);
    EXPECT_NE(editor.FindWindow(wxID_CANCEL), nullptr);
}

TEST_F(TextEditorTest, RichTextXmlKeepsBoldItalicColourAndAlignmentThroughTheEditor) {
    const wxString stored = ktToolkitRichTextConverter().HtmlToRichTextXml(
        wxS("<html><body><p align=\"center\">plain <b>bold</b> <i>slanted</i> "
            "<span style=\"color:red\">red</span></p></body></html>"));
    wxRichTextAttr style;
    style.SetTextColour(*wxBLUE);
    editor.SetContent(stored, style);
    EXPECT_EQ(text->GetBuffer().GetText(), wxS("plain\nbold\nslanted\nred"));
    EXPECT_EQ(text->GetDefaultStyleEx().GetTextColour(), wxColour(*wxBLUE));

    const wxString content = editor.GetContent();
    EXPECT_TRUE(content.StartsWith(wxS("<?xml")));
    EXPECT_EQ(StoredStyleAt(content, 6).GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_NE(StoredStyleAt(content, 0).GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(StoredStyleAt(content, 11).GetFontStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_EQ(StoredStyleAt(content, 19).GetTextColour(), wxColour(255, 0, 0));
    EXPECT_EQ(StoredStyleAt(content, 0).GetAlignment(), wxTEXT_ALIGNMENT_CENTRE);
}

TEST_F(TextEditorTest, PlainTextIsEditedAsItsLinesNotLost) {
    editor.SetContent(wxS("first line\nsecond line"), wxRichTextAttr());
    EXPECT_EQ(text->GetBuffer().GetText(), wxS("first line\nsecond line"));
    wxRichTextBuffer stored;
    ASSERT_TRUE(LoadRichTextXml(stored, editor.GetContent()));
    EXPECT_EQ(stored.GetText(), wxS("first line\nsecond line"));
}

TEST_F(TextEditorTest, StyleCommandsApplyToTheSelectionShowPressedAndUndo) {
    struct Case {
        const char* command;
        bool (wxRichTextCtrl::*isSet)();
    };
    const Case cases[] = {
        {"TE_BOLD", &wxRichTextCtrl::IsSelectionBold},
        {"TE_ITALICS", &wxRichTextCtrl::IsSelectionItalics},
        {"TE_UNDERLINED", &wxRichTextCtrl::IsSelectionUnderlined},
    };
    Type(wxS("some words"));
    for (const Case& c : cases) {
        text->SetSelection(5, 10);
        EXPECT_FALSE((text->*c.isSet)()) << c.command;
        Command(c.command);
        EXPECT_TRUE((text->*c.isSet)()) << c.command;
        editor.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_TRUE(editor.GetSecondToolBar()->GetToolState(Id(c.command))) << c.command;
        // Only the selection changed.
        text->SetSelection(0, 4);
        EXPECT_FALSE((text->*c.isSet)()) << c.command;
        Command("TE_UNDO");
        text->SetSelection(5, 10);
        EXPECT_FALSE((text->*c.isSet)()) << c.command << " after undo";
        Command("TE_REDO");
        EXPECT_TRUE((text->*c.isSet)()) << c.command << " after redo";
        Command("TE_UNDO");
    }
}

TEST_F(TextEditorTest, AlignmentCommandsSetTheParagraphAndPressOnlyTheirButton) {
    const struct {
        const char* command;
        wxTextAttrAlignment alignment;
    } cases[] = {
        {"TE_ALIGN_CENTER", wxTEXT_ALIGNMENT_CENTRE},
        {"TE_ALIGN_RIGHT", wxTEXT_ALIGNMENT_RIGHT},
        {"TE_ALIGN_FULL", wxTEXT_ALIGNMENT_JUSTIFIED},
        {"TE_ALIGN_LEFT", wxTEXT_ALIGNMENT_LEFT},
    };
    Type(wxS("a paragraph"));
    text->SelectAll();
    for (const auto& c : cases) {
        Command(c.command);
        EXPECT_TRUE(text->IsSelectionAligned(c.alignment)) << c.command;
        editor.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        for (const auto& other : cases) {
            EXPECT_EQ(editor.GetSecondToolBar()->GetToolState(Id(other.command)), other.alignment == c.alignment)
                << c.command << " / " << other.command;
        }
    }
}

TEST_F(TextEditorTest, BulletsToggleOnAndOffAgain) {
    Type(wxS("one"));
    text->Newline();
    Type(wxS("two"));
    text->SelectAll();
    Command("TE_LIST_BULLETED");
    EXPECT_EQ(StyleAt(0).GetBulletStyle(), wxTEXT_ATTR_BULLET_STYLE_STANDARD);
    EXPECT_EQ(StyleAt(5).GetBulletStyle(), wxTEXT_ATTR_BULLET_STYLE_STANDARD);
    editor.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(editor.GetSecondToolBar()->GetToolState(Id("TE_LIST_BULLETED")));
    Command("TE_LIST_BULLETED");
    EXPECT_EQ(StyleAt(0).GetBulletStyle(), wxTEXT_ATTR_BULLET_STYLE_NONE);
    EXPECT_EQ(StyleAt(5).GetBulletStyle(), wxTEXT_ATTR_BULLET_STYLE_NONE);
    editor.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(editor.GetSecondToolBar()->GetToolState(Id("TE_LIST_BULLETED")));
}

TEST_F(TextEditorTest, SymbolsAreTypedAtTheCaretAndOtherCommandsAreLeftUnhandled) {
    Type(wxS("x = "));
    const struct {
        const char* command;
        wchar_t character;
    } symbols[] = {{"SYMBOL_LC_ALPHA", L'\u03B1'}, {"SYMBOL_UC_OMEGA", L'\u03A9'}, {"SYMBOL_LT_EQUAL", L'\u2264'}};
    wxString expected = wxS("x = ");
    for (const auto& symbol : symbols) {
        // The notebook's buttons.
        wxCommandEvent press(wxEVT_BUTTON, Id(symbol.command));
        auto* button = editor.GetSymbolNotebook()->FindWindow(Id(symbol.command));
        ASSERT_NE(button, nullptr) << symbol.command;
        press.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(press);
        expected += wxUniChar(symbol.character);
        EXPECT_EQ(text->GetValue(), expected) << symbol.command;
    }
    // The same as a menu command (the draw view's symbol keys reach the editor so).
    EXPECT_TRUE(Command("SYMBOL_GT"));
    EXPECT_EQ(text->GetValue(), expected + wxS(">"));

    // Any other command passes the editor by, for the windows around it.
    EXPECT_FALSE(Command("SOME_FOREIGN_COMMAND"));
    EXPECT_EQ(text->GetValue(), expected + wxS(">"));
}

TEST_F(TextEditorTest, ChosenSizeAndFaceChangeOnlyTheSelection) {
    Type(wxS("small big"));
    const int before = StyleAt(0).GetFontSize();
    ASSERT_NE(before, 36);

    // Nothing selected: choosing a size changes nothing.
    text->SetInsertionPointEnd();
    Choose(editor.GetSizeBox(), wxS("36"));
    EXPECT_EQ(StyleAt(7).GetFontSize(), before);

    text->SetSelection(6, 9);
    Choose(editor.GetSizeBox(), wxS("36"));
    EXPECT_EQ(StyleAt(7).GetFontSize(), 36);
    EXPECT_EQ(StyleAt(1).GetFontSize(), before);

    // A face keeps the size in the size box.
    const wxString face = editor.GetFontBox()->GetString(editor.GetFontBox()->GetCount() - 1);
    Choose(editor.GetFontBox(), face);
    EXPECT_EQ(StyleAt(7).GetFontFaceName(), face);
    EXPECT_EQ(StyleAt(7).GetFontSize(), 36);
    EXPECT_NE(StyleAt(1).GetFontFaceName(), face);

    // The boxes show the selection's face and size.
    text->SetSelection(0, 5);
    editor.GetSizeBox()->SetSelection(0);
    editor.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_EQ(editor.GetSizeBox()->GetValue(), wxString::Format(wxS("%d"), before));
    text->SetSelection(6, 9);
    editor.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_EQ(editor.GetSizeBox()->GetValue(), wxS("36"));
    EXPECT_EQ(editor.GetFontBox()->GetValue(), face);
}

TEST_F(TextEditorTest, TextColourOpensWithTheSelectionsColourAndRemembersTheSetting) {
    Type(wxS("plain red"));
    text->SetSelection(6, 9);
    Command("TE_TEXT_COLOR");
    ASSERT_EQ(editor.openedWith.size(), 1u);
    EXPECT_EQ(StyleAt(7).GetTextColour(), *wxRED);
    EXPECT_NE(StyleAt(1).GetTextColour(), *wxRED);

    // Opened again over the red words: their colour, and the custom colour of last time.
    Command("TE_TEXT_COLOR");
    ASSERT_EQ(editor.openedWith.size(), 2u);
    EXPECT_EQ(editor.openedWith[1], *wxRED);
    EXPECT_EQ(editor.customColourSeen[1], wxColour(1, 2, 3));

    // Cancelled: nothing changes.
    editor.answerOk = false;
    editor.answer = *wxGREEN;
    Command("TE_TEXT_COLOR");
    EXPECT_EQ(StyleAt(7).GetTextColour(), *wxRED);
}

// Shown, the symbols sit in a bar below the text whose pages are chosen by tabs along its
// bottom: a real click on a tab brings its page, and a real click on one of its buttons
// types the symbol.
TEST_F(TextEditorTest, TheSymbolPagesAreChosenByTabsAlongTheBottomOfTheirBar) {
    wxTabbedToolBar* bar = editor.GetSymbolBar();
    ASSERT_NE(bar, nullptr);
    auto* notebook = dynamic_cast<wxNotebook*>(editor.GetSymbolNotebook());
    ASSERT_EQ(notebook, bar->GetNotebook());
    EXPECT_TRUE(notebook->HasFlag(wxNB_BOTTOM));
    editor.Show();
    editor.Raise();
    ASSERT_TRUE(AwaitSettled(editor)) << "the editor did not come to rest on the display";
    // As wide as the editor's text, as tall as its notebook; every page's tools in view.
    EXPECT_GE(bar->GetSize().x, text->GetSize().x);
    EXPECT_EQ(bar->GetSize().y, notebook->GetSize().y);
    for (size_t i = 0; i < notebook->GetPageCount(); ++i)
        EXPECT_GE(notebook->GetPage(i)->GetSize().y, notebook->GetPage(i)->GetBestSize().y) << i;

    // The tab of the signs page: found by asking the notebook what lies under a point.
    const int signs = static_cast<int>(notebook->GetPageCount()) - 1;
    wxPoint tab(-1, -1);
    const wxSize size = notebook->GetSize();
    for (int y = size.y - 2; y > size.y / 2 && tab.x < 0; y -= 2)
        for (int x = 2; x < size.x && tab.x < 0; x += 3)
            if (notebook->HitTest(wxPoint(x, y)) == signs) tab = wxPoint(x + 4, y);
    ASSERT_NE(tab.x, -1) << "the tabs are along the bottom";
    EXPECT_GT(tab.y, notebook->GetPage(0)->GetPosition().y + notebook->GetPage(0)->GetSize().y / 2);
    ClickAt(*notebook, tab);
    EXPECT_EQ(notebook->GetSelection(), signs);

    wxWindow* lessOrEqual = notebook->FindWindow(Id("SYMBOL_LT_EQUAL"));
    ASSERT_NE(lessOrEqual, nullptr);
    ASSERT_TRUE(lessOrEqual->IsShownOnScreen());
    text->SetFocus();
    ClickAt(*lessOrEqual, wxPoint(lessOrEqual->GetSize().x / 2, lessOrEqual->GetSize().y / 2));
    EXPECT_EQ(text->GetValue(), wxString(wxUniChar(0x2264)));
    EXPECT_TRUE(SavePicture(editor, wxS("text-editor-symbol-bar")));
    editor.Hide();
}

}  // namespace test_text_editor
}  // namespace qb
