#pragma once

// Reads a script before it runs and lists what is wrong with it, each problem a
// sentence that names its line: text that is not well-formed XML, an element (other
// than the root) that is no script command, an argument a command does not take, a
// missing name, a number that is not one, and a file the script would write outside
// the folder it was given. A script with problems is not run at all, so nothing of it
// is half done.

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

// The problems of the script text; empty when it may run. canWriteFiles tells whether
// the script is given a folder to write into.
std::vector<wxString> CheckScript(const wxString& text, bool canWriteFiles);

}  // namespace qb
