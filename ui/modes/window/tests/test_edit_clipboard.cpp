// The clipboard of in-place editing through the system clipboard of the virtual X server:
// what a copy offers, and which editing command a paste of each kind of content becomes.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "engine/expr/streams/hb_buf_object.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/notation/editor/formula_editor.h"
#include "engine/notation/layout/math_display_system.h"
#include "engine/notation/layout/mui_object.h"
#include "ui/draw/dv_dc.h"
#include "ui/modes/edit/edit_clipboard.h"
#include "ui/notation/math_2d.h"
#include "ui/notation/math_style.h"

namespace qb {
namespace test_edit_clipboard {

// A custom format is known by its name, so this must be spelled exactly as the copying code
// registers it. The tests use it both to ask whether an expression is offered and to put
// expression bytes on the clipboard themselves.
const wxDataFormat kSymExpression(wxS("SymExpression"));
const std::wstring kDeclaration = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>";

// Formula models laid out by the real typesetting display on a memory bitmap, and a
// clipboard emptied before and after each test.
class EditClipboardTest : public ::testing::Test {
  protected:
    // The system clipboard outlives a test. Content left by an earlier one would upset the checks
    // that a format is not offered, so it is emptied on both sides of each test.
    void SetUp() override { ClearClipboard(); }
    void TearDown() override { ClearClipboard(); }

    // When the clipboard cannot be opened this returns without a failure, and the old content
    // stays.
    static void ClearClipboard() {
        if (wxTheClipboard->Open()) {
            wxTheClipboard->Clear();
            wxTheClipboard->Close();
        }
    }

    // A model of the text with the positions from..to selected.
    static FormulaEditor Selecting(const std::wstring& text, int32_t from, int32_t to) {
        // Positions count from 0 and lie between the characters: in "a+b*c", 2 to 5 selects "b*c",
        // and in "a+b", 1 to 2 selects "+". The cursor is placed first, then the selection is
        // stretched from it.
        FormulaEditor model(MakeStringLayout(text));
        model.Layout(0, 0);
        model.SetCursor(MUICursor(model.Root(), from));
        model.SetSelectionEnd(MUICursor(model.Root(), to));
        return model;
    }

    // A failed assertion leaves only this helper, not the calling test, which then runs on with
    // whatever the clipboard held.
    static void PutText(const std::wstring& text) {
        ASSERT_TRUE(wxTheClipboard->Open());
        // The clipboard takes ownership of the data object, so it is not deleted here. SetData
        // also replaces the earlier content, which lets a test call this repeatedly without
        // clearing.
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
    }

    // The result is empty both when there is no text and when the clipboard cannot be opened.
    static std::wstring ClipboardText() {
        std::wstring text;
        if (wxTheClipboard->Open()) {
            wxTextDataObject object;
            if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(object))
                text = object.GetText().ToStdWstring();
            wxTheClipboard->Close();
        }
        return text;
    }

    // False also stands for a clipboard that could not be opened. It is closed again before
    // returning, since the next helper opens it for itself.
    static bool Offers(const wxDataFormat& format) {
        if (!wxTheClipboard->Open()) return false;
        const bool offered = wxTheClipboard->IsSupported(format);
        wxTheClipboard->Close();
        return offered;
    }

    // The order of these members matters: each is built on the one before, from the bitmap through
    // the two device contexts to the display, which current_ then receives. target_ comes last, so
    // its layout is made after the display is in place, and destruction runs the other way.
    wxBitmap bitmap_{200, 100};
    wxMemoryDC memory_{bitmap_};
    dvDC dc_{&memory_};
    dvMath2D display_{&dc_, dvMathStyle()};
    CurrentMathDisplay current_{display_};
    FormulaEditor target_{MakeStringLayout(L"")};
};

TEST_F(EditClipboardTest, ANotationCopyPastesTheSameExpressionIntoAnotherEdit) {
    // Selects "b*c", a complete product, so the selection can be turned into an expression to
    // compare with the pasted one.
    const FormulaEditor source = Selecting(L"a+b*c", 2, 5);
    SymExpression selected;
    ASSERT_TRUE(source.SelectionToExpression(selected));

    ktEditClipboard::CopyNotation(&source);

    EXPECT_TRUE(Offers(kSymExpression));
    EXPECT_TRUE(Offers(wxDF_BITMAP));
    // Beside the bitmap, the notation as vector pictures for drawing and office programs.
    EXPECT_TRUE(Offers(wxDataFormat(wxS("image/svg+xml"))));
    EXPECT_TRUE(Offers(wxDataFormat(wxS("image/emf"))));
    // The MathML text carries the declaration directly before the math element.
    const std::wstring text = ClipboardText();
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix without scanning the text.
    EXPECT_EQ(text.rfind(kDeclaration + L"<math", 0), 0u) << wxString(text);

    // The copy offers both the expression and its MathML text, yet a single command must come
    // back, not one for each format.
    const std::vector<ktEditCommand> commands = ktEditClipboard::PasteNotation(&target_);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, ktEditCommand::InsertExpression);
    EXPECT_EQ(commands[0].expression.ToText(), selected.ToText());

    // The picture, kept for a person to look at: ink on a white ground.
    ASSERT_TRUE(wxTheClipboard->Open());
    wxBitmapDataObject picture;
    ASSERT_TRUE(wxTheClipboard->GetData(picture));
    wxTheClipboard->Close();
    const wxImage image = picture.GetBitmap().ConvertToImage();
    ASSERT_TRUE(image.IsOk());
    // With the full flag, missing parent directories are made and an existing one is no error. The
    // path is relative to the working directory, and a failed save does not fail the test.
    wxFileName::Mkdir("modes-window", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    image.SaveFile("modes-window/edit_clipboard_picture.png", wxBITMAP_TYPE_PNG);
    // One channel is enough to tell dark ink from white. At least one pixel must be below 128,
    // while the top left corner must still show the ground.
    int dark = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) < 128) ++dark;
    EXPECT_GT(dark, 0);
    EXPECT_EQ(image.GetRed(0, 0), 255);
}

TEST_F(EditClipboardTest, ASelectionThatDoesNotParseCopiesOnlyItsMathML) {
    // The selection is the "+" alone, an operator without operands, so there is no expression to
    // offer and no picture either.
    const FormulaEditor source = Selecting(L"a+b", 1, 2);
    ktEditClipboard::CopyNotation(&source);
    EXPECT_FALSE(Offers(kSymExpression));
    EXPECT_FALSE(Offers(wxDF_BITMAP));
    EXPECT_FALSE(Offers(wxDataFormat(wxS("image/svg+xml"))));
    EXPECT_EQ(ClipboardText(), kDeclaration + L"<math><mrow><mo>+</mo></mrow></math>");
    // Pasted back, the lone operator comes as typeset notation.
    const std::vector<ktEditCommand> commands = ktEditClipboard::PasteNotation(&target_);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, ktEditCommand::InsertNotation);
    ASSERT_TRUE(commands[0].notation);
    EXPECT_EQ(commands[0].notation->ToLinearText(), L"+");
}

TEST_F(EditClipboardTest, CopiesWithoutASelectionLeaveTheClipboardAlone) {
    PutText(L"kept");
    FormulaEditor model(MakeStringLayout(L"a+b"));
    model.Layout(0, 0);
    // Only the cursor is set, without a selection end, so the model has a position but nothing
    // selected.
    model.SetCursor(MUICursor(model.Root(), 1));
    ktEditClipboard::CopyNotation(&model);
    ktEditClipboard::CopyText(&model);
    ktEditClipboard::CopyNotation(nullptr);
    EXPECT_EQ(ClipboardText(), L"kept");
    // The text is still on the clipboard here, so the empty results come from the null target and
    // not from a lack of content.
    EXPECT_TRUE(ktEditClipboard::PasteNotation(nullptr).empty());
    EXPECT_TRUE(ktEditClipboard::PasteText(nullptr).empty());
}

// The kind decides which member of the command is compared with the expected text.
struct PasteCase {
    const char* what;
    std::wstring text;
    int kind;
    std::wstring expected;  // the expression's text, the notation's linear text, or the text
};

TEST_F(EditClipboardTest, PastedTextBecomesAnExpressionNotationOrText) {
    // Expected expression texts follow the engine's own order of terms, not that of the markup: x
    // plus 1 reads "(1+x)", and 2 times y reads "(y*2)". Presentation markup keeps its layout, so
    // the fraction reads "(x)/(2)".
    const std::vector<PasteCase> cases = {
        {"content MathML", L"<math><apply><plus/><ci>x</ci><cn>1</cn></apply></math>",
         ktEditCommand::InsertExpression, L"(1+x)"},
        {"content MathML behind the declaration",
         kDeclaration + L"<math><apply><times/><cn>2</cn><ci>y</ci></apply></math>",
         ktEditCommand::InsertExpression, L"(y*2)"},
        {"presentation MathML", L"<math><mfrac><mi>x</mi><mn>2</mn></mfrac></math>",
         ktEditCommand::InsertNotation, L"(x)/(2)"},
        {"plain text", L"3*z+1", ktEditCommand::InsertText, L"3*z+1"},
        {"text that only looks like MathML", L"<math> is not closed", ktEditCommand::InsertText,
         L"<math> is not closed"},
        {"markup without a math element", L"<mathx>y</mathx>", ktEditCommand::InsertText,
         L"<mathx>y</mathx>"},
        {"a math tag without its end", L"the <math element", ktEditCommand::InsertText,
         L"the <math element"},
    };
    for (const PasteCase& c : cases) {
        PutText(c.text);
        const std::vector<ktEditCommand> commands = ktEditClipboard::PasteNotation(&target_);
        ASSERT_EQ(commands.size(), 1u) << c.what;
        EXPECT_EQ(commands[0].kind, c.kind) << c.what;
        switch (c.kind) {
            case ktEditCommand::InsertExpression:
                EXPECT_EQ(commands[0].expression.ToText(), c.expected) << c.what;
                break;
            case ktEditCommand::InsertNotation:
                ASSERT_TRUE(commands[0].notation) << c.what;
                EXPECT_EQ(commands[0].notation->ToLinearText(), c.expected) << c.what;
                break;
            // Plain text must arrive character for character, including markup that was not
            // accepted as MathML.
            default:
                EXPECT_EQ(commands[0].text, c.expected) << c.what;
        }
    }
}

TEST_F(EditClipboardTest, HostileMathMLNeverReadsAFile) {
    const std::string secretPath = wxFileName::CreateTempFileName("qb-secret").ToStdString();
    { std::ofstream(secretPath) << "SECRET-CONTENT"; }
    // The document type declares x as an external entity naming the temporary file, and the ci
    // element refers to it. A reader that resolved it would put the file's content into the
    // expression.
    const std::wstring hostile =
        L"<?xml version=\"1.0\"?><!DOCTYPE math [<!ENTITY x SYSTEM \"file://" +
        wxString(secretPath).ToStdWstring() +
        L"\">]><math><apply><plus/><ci>&x;</ci><cn>1</cn></apply></math>";
    PutText(hostile);
    const std::vector<ktEditCommand> commands = ktEditClipboard::PasteNotation(&target_);
    // The file has to exist during the paste. It is removed before the assertions, because a fatal
    // one would return early and leave it behind.
    std::remove(secretPath.c_str());
    // Refused by both readers, the text is typed in as it is.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, ktEditCommand::InsertText);
    EXPECT_EQ(commands[0].text, hostile);
    EXPECT_EQ(commands[0].text.find(L"SECRET-CONTENT"), std::wstring::npos);
}

TEST_F(EditClipboardTest, OversizedTextIsNotPasted) {
    // The body alone is 131072 characters, and the tags bring it to 131085. Neither paste may
    // shorten it or fall back to typing it as text: both return no command.
    PutText(L"<math>" + std::wstring(std::size_t{1} << 17, L'x') + L"</math>");
    EXPECT_TRUE(ktEditClipboard::PasteNotation(&target_).empty());
    EXPECT_TRUE(ktEditClipboard::PasteText(&target_).empty());
}

TEST_F(EditClipboardTest, DamagedExpressionBytesFallBackToTheText) {
    ASSERT_TRUE(wxTheClipboard->Open());
    // Both formats go into one composite, because a second SetData would replace the first. The
    // composite owns the parts added to it, and the clipboard owns the composite.
    auto* composite = new wxDataObjectComposite();
    auto* bytes = new wxCustomDataObject(kSymExpression);
    const char garbage[] = "\x7f\x01\x02 not an expression";
    // The size includes the terminating zero of the literal. The bytes are copied, so the local
    // array need not outlive the call.
    bytes->SetData(sizeof garbage, garbage);
    composite->Add(bytes, true);
    composite->Add(new wxTextDataObject(L"q+1"));
    wxTheClipboard->SetData(composite);
    wxTheClipboard->Close();

    // Both pastes run before the first check, as the list is built in full before the loop starts.
    // Reading the clipboard must therefore leave it intact for the second.
    for (const auto& commands :
         {ktEditClipboard::PasteNotation(&target_), ktEditClipboard::PasteText(&target_)}) {
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].kind, ktEditCommand::InsertText);
        EXPECT_EQ(commands[0].text, L"q+1");
    }
}

TEST_F(EditClipboardTest, TheTextVariantRoundTripsThroughPlainText) {
    const FormulaEditor source = Selecting(L"a+b*c", 2, 5);
    SymExpression selected;
    ASSERT_TRUE(source.SelectionToExpression(selected));
    ktEditClipboard::CopyText(&source);
    // With no expression on offer, the paste below can work only from the plain text, so it yields
    // text to type and not an expression.
    EXPECT_FALSE(Offers(kSymExpression));
    // The argument to ToText has to be the same as in the copy, or the two texts could differ in
    // how numbers are written.
    EXPECT_EQ(ClipboardText(), selected.ToText(15));
    const std::vector<ktEditCommand> commands = ktEditClipboard::PasteText(&target_);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, ktEditCommand::InsertText);
    EXPECT_EQ(commands[0].text, selected.ToText(15));
}

TEST_F(EditClipboardTest, TheTextPasteTypesACopiedExpressionAsText) {
    const FormulaEditor source = Selecting(L"a+b*c", 0, 5);
    SymExpression selected;
    ASSERT_TRUE(source.SelectionToExpression(selected));
    ktEditClipboard::CopyNotation(&source);
    // The expression, not the MathML text the copy also offers.
    const std::vector<ktEditCommand> commands = ktEditClipboard::PasteText(&target_);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, ktEditCommand::InsertText);
    // Had the paste taken the clipboard's text instead, this would begin with the XML declaration.
    EXPECT_EQ(commands[0].text, selected.ToText(15));
}

}  // namespace test_edit_clipboard
}  // namespace qb
