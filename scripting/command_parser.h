#pragma once

// The script interpreter: XML scripts that build figures in bare engines (no document,
// view or window), compute symbolic values, keep them under names and print them. Each
// element named after a command runs that command when its start tag is read, with its
// attributes as arguments; a "NewDocument" element opens an engine for the commands
// inside it and deletes it at its end tag. Elements may nest or follow each other.
//
// RunScript reads the script first (CheckScript) and runs nothing when anything is
// wrong with it; the problems, each naming its line, are kept for the caller. A command
// whose objects or values do not exist when it runs does nothing, as the engine's own
// tools do. "Print" writes its message to the output (standard error through the
// toolkit's log unless a caller sets another), or appends it as a line to a file of
// the folder the script was given, never anywhere else.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/string.h>

#include "doc/file/xml_parser.h"
#include "engine/expr/sym_scalar.h"
#include "engine/graph/gobject.h"
#include "scripting/script_variable_store.h"

namespace qb {

class constraint_engine;

class ktCommandParser : public ktXMLParser, private ScriptVariableStore {
  public:
    ktCommandParser();
    ~ktCommandParser() override;

    // Checks, then runs the script text. False when the script was refused (Problems
    // says why) or its text broke off while running (ErrorText).
    bool RunScript(const wxString& text);
    // The same for a script file; the file is read as text first.
    bool RunScriptFile(const wxString& path);
    // Why the last RunScript refused its script: one sentence per problem.
    const std::vector<wxString>& Problems() const noexcept { return problems_; }

    // Where "Print" messages go; null restores standard error.
    void SetOutput(std::function<void(const wxString&)> output) { output_ = std::move(output); }
    // The only folder a script may write files into; empty (the start) lets it write none.
    void SetOutputFolder(const wxString& folder) { outputFolder_ = folder; }

    // The stack of engines: the last is the current one.
    constraint_engine* PushDocument();
    constraint_engine* PopDocument();
    constraint_engine* CurrentEngine() const;

    // The first object of the current engine with that name (and type code); null when
    // none or there is no engine.
    HBGObject FindObject(const std::wstring& name) const;
    HBGObject FindObjectOfType(const std::wstring& name, int32_t typeCode) const;

    bool GetNamedValue(const std::wstring& name, SymScalar& value) const;
    // A named value, or a decimal number whose integer part becomes an exact integer.
    bool GetValue(const std::wstring& text, SymScalar& value) const;
    void SetNamedValue(const std::wstring& name, const SymScalar& value);

    // Writes the message of a "Print" to the output, or to the named file of the output
    // folder (appended as one line). Empty when written; otherwise a sentence saying why
    // the file was refused or could not be written.
    wxString WriteMessage(const wxString& message, const std::wstring& fileName);

    class ktCommandHandler;

  private:
    bool Lookup(const std::wstring& name, SymScalar& out) const override;
    void Store(const std::wstring& name, const SymScalar& value) override;
    void RegisterCommands();

    std::deque<std::unique_ptr<constraint_engine>> documents_;
    std::map<std::wstring, SymScalar> namedValues_;
    std::vector<wxString> problems_;
    std::function<void(const wxString&)> output_;
    wxString outputFolder_;
};

}  // namespace qb
