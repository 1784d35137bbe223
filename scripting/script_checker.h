#pragma once

// Reads a script before it runs and lists what of it the interpreter will pass over,
// each a sentence that names its line: an element (other than the root) that is no
// script command, an argument a command does not read, and a command that will do
// nothing because a name it needs is empty, a number is not one, or a file it would
// write lies outside the folder the script was given. The script runs all the same;
// the list only tells the user why part of it did nothing. A text that is not
// well-formed XML, or carries a document type declaration, ends the list with a note of
// where the run stops.

#include <string>
#include <vector>

#include <wx/string.h>

namespace qb {

// The arguments of one command and what each must hold.
enum class ScriptArgument {
    kText,      // any text, may be empty
    kRequired,  // a name or value that must not be empty
    kNumber,    // a whole decimal number
    kFile,      // a plain, visible file name inside the script's folder (may be absent)
};

struct ScriptCommandShape {
    const wchar_t* element;
    std::vector<std::pair<const wchar_t*, ScriptArgument>> arguments;
};

// The interpreter's commands, in the order it registers them.
const std::vector<ScriptCommandShape>& ScriptCommandShapes();

// Why a script may not write the file of that name in its folder, as a sentence; empty
// when the name is a plain, visible file name: not empty, no folder separator, not "." or
// "..", and not beginning with a dot (hidden files are other programs' settings, such as
// a shell's start-up file, which a script must not be able to append commands to).
wxString ScriptFileNameRefusal(const std::wstring& name);

// What of the script text will be passed over; empty when every element and argument
// counts. canWriteFiles tells whether the script is given a folder to write into.
std::vector<wxString> CheckScript(const wxString& text, bool canWriteFiles);

}  // namespace qb
