#pragma once

// The script interpreter: XML scripts that build figures in bare engines (no document,
// view or window), compute symbolic values, keep them under names and print them. Each
// element named after a command runs that command when its start tag is read, with its
// attributes as arguments; a "NewDocument" element opens an engine for the commands
// inside it and deletes it at its end tag. Elements may nest or follow each other.
//
// What is not a command is passed over and the rest of the script runs: an element
// that is no command, an argument a command does not read, and a command whose names or
// values cannot be resolved when it runs (no such object, no number, an empty name, no
// engine) all do nothing. RunScript also reads the script beforehand (CheckScript) and
// keeps, each naming its line, what of it will be passed over, so that a caller can tell
// its user. A text that is not well-formed XML runs up to the fault and stops there.
// "Print" writes its message to the output (standard error through the toolkit's log
// unless a caller sets another), or appends it as a line to a file of the folder the
// script was given, never anywhere else; a file it may not write leaves the Print
// without effect.
//
// One interpreter serves a whole session of the program: its named values and its
// stack of engines carry over from one script to the next, so a script can build on
// what an earlier one left (an engine stays open when its script broke off inside it).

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

    // Notes what will be passed over, then runs the script text. False when its text
    // broke off while running (ErrorText says where and why).
    bool RunScript(const wxString& text);
    // The same for a script file; the file is read as text first. False, with nothing
    // run, when it cannot be read (ReadFailure says so).
    bool RunScriptFile(const wxString& path);
    // What of the last script was passed over: one sentence per element or argument.
    const std::vector<wxString>& Notes() const noexcept { return notes_; }
    // Why the last script file could not be read; empty when it was read.
    const wxString& ReadFailure() const noexcept { return readFailure_; }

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
    // the file was refused or could not be written (hidden names, names outside the
    // folder, links and anything but a plain file are refused). A refusal the script's
    // check could not foresee joins the notes.
    wxString WriteMessage(const wxString& message, const std::wstring& fileName);

    class ktCommandHandler;

  private:
    bool Lookup(const std::wstring& name, SymScalar& out) const override;
    void Store(const std::wstring& name, const SymScalar& value) override;
    void RegisterCommands();
    // Appends the line to the named file of the output folder; empty when written,
    // otherwise why not.
    wxString AppendToFolderFile(const std::wstring& fileName, const wxString& line) const;

    std::deque<std::unique_ptr<constraint_engine>> documents_;
    std::map<std::wstring, SymScalar> namedValues_;
    std::vector<wxString> notes_;
    wxString readFailure_;
    std::function<void(const wxString&)> output_;
    wxString outputFolder_;
};

}  // namespace qb
