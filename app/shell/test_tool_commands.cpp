// The Test menu's file tools: see test_tool_commands.h.

#include "app/shell/test_tool_commands.h"

#include <algorithm>
#include <vector>

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include "scripting/test_program_writer.h"
#include "scripting/test_suite.h"
#include "ui/drawview/dialog_runner.h"

namespace qb {

namespace {

// The sentences of the problems, one line each, after the report.
wxString WithProblems(wxString report, const std::vector<wxString>& problems) {
    for (const wxString& problem : problems) report += wxS("\n") + problem;
    return report;
}

}  // namespace

void RunTestSuiteCommand(wxWindow* parent, std::shared_ptr<ktDocFrameServices> services) {
    ktDialogRunner& dialogs = ktDialogRunner::Get();
    const wxString path =
        dialogs.ChooseFileToOpen(parent, wxGetTranslation(wxS("Select Test Suite")), wxS("XML files (*.xml)|*.xml"), 0);
    if (path.empty()) return;
    const wxString name = wxFileName(path).GetFullName();
    ktTestSuite suite;
    suite.SetFrameServices(std::move(services));
    wxString report;
    if (!suite.Run(path)) {
        report = wxString::Format(_("The test suite \"%s\" does not exist."), name);
    } else {
        report = wxString::Format(_("The test suite \"%s\" compared %d of its %d figures; results that differ "
                                    "from those stored with the figures: %d."),
                                  name, suite.TestsCompared(), suite.TestsStarted(), suite.MismatchCount());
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
    if (chosen.empty()) return;
    std::vector<wxString> figures(chosen.begin(), chosen.end());
    std::sort(figures.begin(), figures.end());
    const wxString output =
        dialogs.ChooseFileToSave(parent, wxGetTranslation(wxS("Output File")), wxS("C++ files (*.cpp)|*.cpp"));
    if (output.empty()) return;
    const wxString caption = wxGetTranslation(wxS("C++ Test Program"));
    ktTestCPP writer;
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
    const bool written = writer.CloseOutputFile();
    const wxString report =
        written ? wxString::Format(_("The program \"%s\" holds %zu test functions."), wxFileName(output).GetFullName(),
                                   writer.FunctionNames().size())
                : wxString();
    dialogs.ShowMessage(parent, WithProblems(report, writer.Problems()).Strip(wxString::leading), caption,
                        wxOK | wxCENTRE);
}

}  // namespace qb
