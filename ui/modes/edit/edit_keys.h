#pragma once

// Which editing command a key typed into an in-place editor gives. Kept apart from the
// editing modes so that the table holds without a window: the modes only act on the
// answer.

#include "ui/modes/edit/edit_command.h"

namespace qb {

struct ktEditKeyAction {
    enum Kind {
        Skip,     // not an editing key: the event goes on (function keys, control codes)
        Command,  // queue `command`
        Finish,   // Return: commit and end the edit
    };
    Kind kind = Skip;
    ktEditCommand command;
};

// keyCode and unicode as a character event carries them (the toolkit's key code, and the
// Unicode character or 0). A printable character beyond ASCII becomes a wide character,
// whatever the key code: some platforms report Latin-1 letters with the letter as their
// key code, and they must type all the same.
ktEditKeyAction ClassifyEditKey(int keyCode, int unicode, bool shift);

}  // namespace qb
