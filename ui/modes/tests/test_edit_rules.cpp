/*
 * Checks the editing rules that work on plain values: which command a key gives, how large the
 * edit box becomes, and which commands an output name or a label takes. The tests call free
 * functions and static methods directly, so no window, view or document is built. Most run a table
 * or list of cases through one loop and stream the key, text or command kind into the failure
 * message, which is how a failing row is identified.
 */
#include <gtest/gtest.h>

#include <wx/defs.h>

#include "ui/modes/edit/edit_keys.h"
#include "ui/modes/edit/edit_label_mode.h"
#include "ui/modes/edit/edit_mode.h"
#include "ui/modes/edit/edit_symbolic_modes.h"

namespace qb {
namespace test_edit_rules {

using Command = ktEditCommand;

// The character argument is 0 throughout, so the command has to come from the key code alone.
// Shift turns a move into the matching selection: WXK_LEFT gives MoveLeft plain and SelectLeft
// shifted. Back and Delete repeat one command in both columns because Shift must not change them.
TEST(EditKeys, EditingKeysGiveTheirCommandsWithAndWithoutShift) {
    const struct {
        int key;
        int plain;
        int shifted;
    } cases[] = {
        {WXK_LEFT, Command::MoveLeft, Command::SelectLeft},
        {WXK_RIGHT, Command::MoveRight, Command::SelectRight},
        {WXK_UP, Command::MoveUp, Command::SelectUp},
        {WXK_DOWN, Command::MoveDown, Command::SelectDown},
        {WXK_HOME, Command::MoveLineStart, Command::SelectLineStart},
        {WXK_END, Command::MoveLineEnd, Command::SelectLineEnd},
        {WXK_BACK, Command::DeleteBack, Command::DeleteBack},
        {WXK_DELETE, Command::DeleteForward, Command::DeleteForward},
    };
    for (const auto& c : cases) {
        for (const bool shift : {false, true}) {
            const ktEditKeyAction action = ClassifyEditKey(c.key, 0, shift);
            // Asserted before the command is read, so that a key classified as Finish or Skip
            // stops the test here instead of being compared as a command.
            ASSERT_EQ(action.kind, ktEditKeyAction::Command) << c.key;
            EXPECT_EQ(action.command.kind, shift ? c.shifted : c.plain) << c.key << " shift " << shift;
        }
    }
}

// Return comes with its control code 13 and the keypad Enter with no character and Shift held.
// Both must finish, so neither the character nor Shift may decide it. The values 1 and 31 are the
// two ends of the control code range, passed as key codes.
TEST(EditKeys, ReturnFinishesAndControlCodesAndFunctionKeysPassOn) {
    EXPECT_EQ(ClassifyEditKey(WXK_RETURN, 13, false).kind, ktEditKeyAction::Finish);
    EXPECT_EQ(ClassifyEditKey(WXK_NUMPAD_ENTER, 0, true).kind, ktEditKeyAction::Finish);
    for (const int key : {int(WXK_ESCAPE), 1, 31, int(WXK_F1), int(WXK_PAGEUP), int(WXK_INSERT)})
        EXPECT_EQ(ClassifyEditKey(key, 0, false).kind, ktEditKeyAction::Skip) << key;
}

// Tab is the exception among the control codes: its code 9 lies below the space, yet it types as a
// character. '~' (126) is the last printable ASCII code and still gives InsertChar, while 0xE9
// (233) gives InsertWideChar.
TEST(EditKeys, AsciiTypesAsCharactersAndEverythingPrintableBeyondAsWideCharacters) {
    const struct {
        int key;
        int unicode;
        int kind;
        int code;
    } cases[] = {
        {'5', '5', Command::InsertChar, '5'},
        {' ', ' ', Command::InsertChar, ' '},
        {WXK_TAB, WXK_TAB, Command::InsertChar, WXK_TAB},
        {'~', '~', Command::InsertChar, '~'},
        // GTK: Latin-1 letters arrive with the letter as the key code.
        {0xE9, 0xE9, Command::InsertWideChar, 0xE9},   // é
        {0xFC, 0xFC, Command::InsertWideChar, 0xFC},   // ü
        {0xDF, 0xDF, Command::InsertWideChar, 0xDF},   // ß
        // Symbol commands: key code 0 and the symbol.
        {0, 0x3B1, Command::InsertWideChar, 0x3B1},    // alpha
        {0, 0x2264, Command::InsertWideChar, 0x2264},  // less or equal
    };
    for (const auto& c : cases) {
        const ktEditKeyAction action = ClassifyEditKey(c.key, c.unicode, false);
        ASSERT_EQ(action.kind, ktEditKeyAction::Command) << c.key;
        EXPECT_EQ(action.command.kind, c.kind) << c.key;
        // The typed character travels in the command's x field for both kinds of insertion.
        EXPECT_EQ(action.command.x, c.code) << c.key;
    }
    // A control character of the second range is no character either.
    EXPECT_EQ(ClassifyEditKey(0x85, 0x85, false).kind, ktEditKeyAction::Skip);
    // Key code 0 alone is no reason to pass the key on, since the symbol rows above use it too;
    // here the character is missing as well.
    EXPECT_EQ(ClassifyEditKey(0, 0, false).kind, ktEditKeyAction::Skip);
}

TEST(EditBoxGeometry, TheBoxGrowsByTwoCharactersALineAndAMargin) {
    // With characters 8 wide and 16 high, the width becomes 30 + 2 * 8 + 4 = 50 and the height 20
    // + 16 + 4 = 40. The corner moves by 2 each way, so the margin of 4 is split evenly between
    // opposite sides.
    EXPECT_EQ(GrowEditBox(wxRect(100, 50, 30, 20), 8, 16, true), wxRect(98, 48, 30 + 16 + 4, 20 + 16 + 4));
    // Labels stay one line high.
    EXPECT_EQ(GrowEditBox(wxRect(100, 50, 30, 20), 8, 16, false), wxRect(98, 48, 30 + 16 + 4, 24));
    // An empty rectangle still gets room to type: 2 * 7 + 4 = 18 wide and 15 + 4 = 19 high. The
    // corner is not clamped at 0.
    EXPECT_EQ(GrowEditBox(wxRect(0, 0, 0, 0), 7, 15, true), wxRect(-2, -2, 18, 19));
}

// The empty text is valid, so a caller that requires a name has to test for emptiness separately.
// Square brackets pass while parentheses do not.
TEST(OutputNames, OnlyLettersDigitsUnderscoresAndBracketsMakeAName) {
    const struct {
        const wchar_t* text;
        bool valid;
    } cases[] = {
        {L"", true},        {L"a", true},     {L"Area_2", true}, {L"d[1]", true},  {L"x1y2", true},
        {L" ", false},      {L"a b", false},  {L"a+b", false},   {L"a^2", false},  {L"(a)", false},
        {L"a,b", false},    {L"a.b", false},  {L"-", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ktDrawView::EditOutputNameMode::IsValidName(c.text), c.valid) << "\"" << wxString(c.text) << "\"";
}

TEST(OutputNames, TypingIsFilteredKeyByKeyAndStructuresButSubscriptsAreDropped) {
    EXPECT_TRUE(ktDrawView::EditOutputNameMode::AcceptsCommand(Command::At(Command::InsertChar, 'q', 0)));
    EXPECT_TRUE(ktDrawView::EditOutputNameMode::AcceptsCommand(Command::At(Command::InsertChar, '_', 0)));
    EXPECT_FALSE(ktDrawView::EditOutputNameMode::AcceptsCommand(Command::At(Command::InsertChar, ' ', 0)));
    EXPECT_FALSE(ktDrawView::EditOutputNameMode::AcceptsCommand(Command::At(Command::InsertChar, '+', 0)));
    // A text is judged as a whole: the single space makes the entire insertion refused, not just
    // shortened.
    EXPECT_FALSE(ktDrawView::EditOutputNameMode::AcceptsCommand(Command::Text(L"a b")));
    EXPECT_TRUE(ktDrawView::EditOutputNameMode::AcceptsCommand(Command::Text(L"side_1")));
    for (const int kind : {Command::InsertExpression, Command::InsertNotation, Command::InsertAbs,
                           Command::InsertFraction, Command::InsertMultiplyDot, Command::InsertParentheses,
                           Command::InsertSqrt, Command::InsertSuperscript})
        EXPECT_FALSE(ktDrawView::EditOutputNameMode::AcceptsCommand(Command::Simple(kind))) << kind;
    // InsertSubscript is the one structure here that is let through; moving, selecting and
    // deleting bring in no characters and pass too.
    for (const int kind : {Command::InsertSubscript, Command::MoveLeft, Command::MoveUp, Command::DeleteBack,
                           Command::SelectTo})
        EXPECT_TRUE(ktDrawView::EditOutputNameMode::AcceptsCommand(Command::Simple(kind))) << kind;
}

TEST(Labels, ALabelTakesOnlyOneLineOfPlainCharacters) {
    // The loop relies on the numeric order of the command kinds, and the range from
    // InsertExpression to InsertSuperscript is taken as one unbroken block of structures.
    // Reordering the enumeration changes what is tested, and a new kind inside the loop's range is
    // expected to be accepted unless it falls under one of the two exclusions.
    for (int kind = Command::MoveLeft; kind <= Command::SelectLineEnd; ++kind) {
        const bool vertical = kind == Command::MoveUp || kind == Command::MoveDown || kind == Command::SelectUp ||
                              kind == Command::SelectDown;
        const bool structure = kind >= Command::InsertExpression && kind <= Command::InsertSuperscript;
        EXPECT_EQ(ktDrawView::EditLabelMode::AcceptsCommand(kind), !vertical && !structure) << kind;
    }
}

}  // namespace test_edit_rules
}  // namespace qb
