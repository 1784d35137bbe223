#pragma once

// The message of a script's "Print" command. The format text comes from the script, so
// it is never handed to printf as it stands: it may carry exactly one conversion, of
// the kind the command's type asks for, and anything else (no conversion, two of them,
// one of another kind, a length modifier) writes the format text followed by the
// value's text.

#include <string>

namespace qb {

// What "Print" hands to its format.
struct PrintArgument {
    std::wstring type;   // "double", "float", "int", "long", "bool" or any other text
    double real = 0;     // the value as a double
    int integer = 0;     // the double truncated toward zero to 32 bits
    std::wstring text;   // the value's linear text
};

std::wstring FormatPrintMessage(const std::wstring& format, const PrintArgument& argument);

}  // namespace qb
