// The Test menu's file tools: see test_tool_commands.h.

#include "app/shell/test_tool_commands.h"

#include <algorithm>
#include <vector>

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include "scripting/command_parser.h"
#include "scripting/test_program_writer.h"
#include "scripting/test_suite.h"
#include "ui/drawview/dialog_runner.h"

namespace qb {

namespace {

// The sentences of the problems, one line each, after the report.
wxString WithProblems(wxString report, const std::vector<wxString>& problems) {
    // Each problem brings its own line break in front, so a report without problems is returned
    // unchanged, and an empty report with problems begins with a break.
    for (const wxString& problem : problems) report += wxS("\n") + problem;
    return report;
}

// Points the interpreter's Print at a text and at the script's folder for one run, and
// back at standard error and no folder afterwards, however the run ends: the session's
// interpreter outlives the text.
class ScriptRunScope {
  public:
    // The text is held by reference and must outlive this object; the caller therefore declares it
    // before the scope. Each printed message ends with a line break.
    ScriptRunScope(ktCommandParser& interpreter, const wxString& folder, wxString& printed)
        : interpreter_(interpreter) {
        interpreter_.SetOutputFolder(folder);
        interpreter_.SetOutput([&printed](const wxString& message) { printed += message + wxS("\n"); });
    }
    ~ScriptRunScope() {
        interpreter_.SetOutput(nullptr);
        interpreter_.SetOutputFolder(wxString());
    }
    // A copy would reset the interpreter when it ended, in the middle of the run that the first
    // object still covers.
    ScriptRunScope(const ScriptRunScope&) = delete;
    ScriptRunScope& operator=(const ScriptRunScope&) = delete;

  private:
    ktCommandParser& interpreter_;
};

}  // namespace

void RunScriptCommand(wxWindow* parent, ktCommandParser& interpreter) {
    ktDialogRunner& dialogs = ktDialogRunner::Get();
    const wxString path =
        dialogs.ChooseFileToOpen(parent, wxGetTranslation(wxS("Select Script")), wxS("XML files (*.xml)|*.xml"), 0);
    // An empty path means that no file was chosen; the interpreter is left untouched and no
    // message appears.
    if (path.empty()) return;
    const wxString name = wxFileName(path).GetFullName();
    wxString printed;
    bool ran = false;
    {
        // The inner block ends the redirection before the report is put together, so nothing
        // printed later can reach the local text. The script's folder becomes the output folder
        // for this run.
        const ScriptRunScope scope(interpreter, wxFileName(path).GetPath(), printed);
        ran = interpreter.RunScriptFile(path);
    }
    wxString report;
    // The order of the cases matters: a script that could not be read never started, so its
    // failure is told before the notes are looked at, and the plain error text is used just when
    // neither a read failure nor a note explains the stop.
    if (ran) {
        report = wxString::Format(_("The script \"%s\" ran."), name);
    } else if (!interpreter.ReadFailure().empty()) {
        report = wxString::Format(_("The script \"%s\" was not run: %s"), name, interpreter.ReadFailure());
    } else if (!interpreter.Notes().empty()) {
        report = wxString::Format(_("The script \"%s\" stopped."), name);  // the last note says where and why
    } else {
        report = wxString::Format(_("The script \"%s\" stopped: %s"), name, interpreter.ErrorText());
    }
    // Notes are added after a successful run as well, since they also tell what was passed over.
    // What the script printed comes last, set off by an empty line.
    report = WithProblems(report, interpreter.Notes());
    if (!printed.empty()) report += wxS("\n\n") + printed;
    dialogs.ShowMessage(parent, report, wxGetTranslation(wxS("Script")), wxOK | wxCENTRE);
}

void RunTestSuiteCommand(wxWindow* parent, std::shared_ptr<ktDocFrameServices> services) {
    ktDialogRunner& dialogs = ktDialogRunner::Get();
    const wxString path =
        dialogs.ChooseFileToOpen(parent, wxGetTranslation(wxS("Select Test Suite")), wxS("XML files (*.xml)|*.xml"), 0);
    if (path.empty()) return;
    const wxString name = wxFileName(path).GetFullName();
    ktTestSuite suite;
    // The suite takes over this function's share of the services, so the parameter must not be
    // used after this.
    suite.SetFrameServices(std::move(services));
    wxString report;
    // A false result is told to the user as a missing file; other troubles come through Problems,
    // which are added to the message in both cases.
    if (!suite.Run(path)) {
        report = wxString::Format(_("The test suite \"%s\" does not exist."), name);
    } else {
        // The first two numbers differ when some figures were started but not compared, for
        // example "compared 3 of its 5 figures"; the mismatches are counted apart from both.
        report = wxString::Format(_("The test suite \"%s\" compared %d of its %d figures; results that differ "
                                    "from those stored with the figures: %d."),
                                  name, suite.TestsCompared(), suite.TestsStarted(), suite.MismatchCount());
        // The log is named just when it has a path and the file is really there, so the message
        // does not point to a file that was not made.
        if (!suite.GetLogPath().empty() && wxFileName::FileExists(suite.GetLogPath()))
            report += wxS("\n") + wxString::Format(_("The log is \"%s\"."), suite.GetLogPath());
    }
    dialogs.ShowMessage(parent, WithProblems(report, suite.Problems()), wxGetTranslation(wxS("Test Suite")),
                        wxOK | wxCENTRE);
}


void CreateTestProgramCommand(wxWindow* parent) {
    ktDialogRunner& dialogs = ktDialogRunner::Get();
    const wxString filter = wxS("XML files (*.xml)|*.xml");
    const wxArrayString chosen = dialogs.ChooseFilesToOpen(parent, wxGetTranslation(wxS("Select Test Files")), filter);
    // Both choices are made before anything is opened: cancelling here or at the output file
    // leaves the disk as it was.
    if (chosen.empty()) return;
    std::vector<wxString> figures(chosen.begin(), chosen.end());
    // The order of the test functions follows the paths and not the order in which the dialog
    // returns them. Paths compare as text, so "fig10.xml" comes before "fig2.xml".
    std::sort(figures.begin(), figures.end());
    const wxString output =
        dialogs.ChooseFileToSave(parent, wxGetTranslation(wxS("Output File")), wxS("C++ files (*.cpp)|*.cpp"));
    if (output.empty()) return;
    const wxString caption = wxGetTranslation(wxS("C++ Test Program"));
    ktTestCPP writer;
    // If the file cannot be opened the writer is given no figures, and the message names the full
    // path, because the place is what the user has to change.
    if (!writer.OpenOutputFile(output, false)) {
        dialogs.ShowMessage(parent,
                            wxString::Format(_("The program \"%s\" cannot be written: the file cannot be made there."),
                                             output),
                            caption, wxOK | wxICON_EXCLAMATION | wxCENTRE);
        return;
    }
    writer.WriteFileHeader();
    for (const wxString& figure : figures) writer.ProcessFile(figure);
    writer.WriteMain();
    // The result of closing decides whether success is claimed; the count of functions is reported
    // just when the file was completed.
    const bool written = writer.CloseOutputFile();
    const wxString report =
        written ? wxString::Format(_("The program \"%s\" holds %zu test functions."), wxFileName(output).GetFullName(),
                                   writer.FunctionNames().size())
                : wxString();
    // After a failed close the report is empty and the first problem would start with a line
    // break; stripping the leading white space removes it.
    dialogs.ShowMessage(parent, WithProblems(report, writer.Problems()).Strip(wxString::leading), caption,
                        wxOK | wxCENTRE);
}

}  // namespace qb
