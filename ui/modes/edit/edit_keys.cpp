#include "ui/modes/edit/edit_keys.h"

#include <wx/defs.h>

namespace qb {

namespace {

struct KeyCommand {
    int keyCode;
    int plain;
    int shifted;
};

// Backspace and Delete delete the same with or without Shift.
constexpr KeyCommand kKeyCommands[] = {
    {WXK_LEFT, ktEditCommand::MoveLeft, ktEditCommand::SelectLeft},
    {WXK_RIGHT, ktEditCommand::MoveRight, ktEditCommand::SelectRight},
    {WXK_UP, ktEditCommand::MoveUp, ktEditCommand::SelectUp},
    {WXK_DOWN, ktEditCommand::MoveDown, ktEditCommand::SelectDown},
    {WXK_HOME, ktEditCommand::MoveLineStart, ktEditCommand::SelectLineStart},
    {WXK_END, ktEditCommand::MoveLineEnd, ktEditCommand::SelectLineEnd},
    {WXK_BACK, ktEditCommand::DeleteBack, ktEditCommand::DeleteBack},
    {WXK_DELETE, ktEditCommand::DeleteForward, ktEditCommand::DeleteForward},
};

ktEditKeyAction CommandAction(ktEditCommand command) {
    ktEditKeyAction action;
    action.kind = ktEditKeyAction::Command;
    action.command = std::move(command);
    return action;
}

// Printable: not a control character of the C0 or C1 range, and in the 16-bit range a
// command's code unit holds.
bool IsPrintableWide(int unicode) { return unicode >= 0xA0 && unicode <= 0xFFFF; }

}  // namespace

ktEditKeyAction ClassifyEditKey(int keyCode, int unicode, bool shift) {
    if (keyCode == WXK_RETURN || keyCode == WXK_NUMPAD_ENTER) {
        ktEditKeyAction action;
        action.kind = ktEditKeyAction::Finish;
        return action;
    }
    for (const KeyCommand& entry : kKeyCommands)
        if (entry.keyCode == keyCode) return CommandAction(ktEditCommand::Simple(shift ? entry.shifted : entry.plain));
    // Space and Tab type themselves; the other control codes are no characters.
    if ((keyCode >= 32 && keyCode < 127) || keyCode == WXK_TAB)
        return CommandAction(ktEditCommand::At(ktEditCommand::InsertChar, keyCode, 0));
    if ((keyCode == 0 || keyCode > 127) && IsPrintableWide(unicode))
        return CommandAction(ktEditCommand::At(ktEditCommand::InsertWideChar, unicode, 0));
    return ktEditKeyAction();
}

}  // namespace qb
