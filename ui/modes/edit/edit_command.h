#pragma once

// One editing command of in-place editing. Input handlers (keys, mouse, the operation
// and symbol commands, the clipboard) only queue these; the editing mode carries them
// out on its formula model at the next drawing, because laying out notation needs a
// drawing context. A command uses only the members its kind names.

#include <string>

#include "engine/expr/sym_expression.h"
#include "engine/notation/layout/mui_object.h"

namespace qb {

struct ktEditCommand {
    enum Kind {
        MoveLeft = 1,
        MoveRight,
        MoveUp,
        MoveDown,
        PlaceCaret,         // x, y: device pixels
        DeleteBack,         // the selection, else the element left of the caret
        DeleteForward,      // the selection, else the element right of the caret
        DeleteSelection,
        InsertChar,         // x: the character code (low 8 bits)
        InsertWideChar,     // x: the UTF-16 code unit (low 16 bits)
        InsertText,         // text
        InsertExpression,   // expression, laid out as notation first
        InsertNotation,     // notation
        InsertAbs,
        InsertFraction,
        InsertMultiplyDot,
        InsertParentheses,
        InsertSqrt,
        InsertSubscript,
        InsertSuperscript,  // x: wrap the base in parentheses first
        SelectLeft,
        SelectRight,
        SelectUp,
        SelectDown,
        SelectTo,           // x, y: device pixels
        // Home and End: the caret to the start or end of the formula's line, or the
        // selection extended there.
        MoveLineStart,
        MoveLineEnd,
        SelectLineStart,
        SelectLineEnd,
    };

    int kind = 0;
    int x = 0;
    int y = 0;
    std::wstring text;
    SymExpression expression;
    MUIRef notation;

    static ktEditCommand Simple(int kind) {
        ktEditCommand command;
        command.kind = kind;
        return command;
    }
    static ktEditCommand At(int kind, int x, int y) {
        ktEditCommand command = Simple(kind);
        command.x = x;
        command.y = y;
        return command;
    }
    static ktEditCommand Text(std::wstring text) {
        ktEditCommand command = Simple(InsertText);
        command.text = std::move(text);
        return command;
    }
};

}  // namespace qb
