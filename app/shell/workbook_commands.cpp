/*
 * Carries out the File menu's workbook commands on the frame's document manager, with the archive
 * class reading and writing the file. Opening reads the whole archive into memory first, closes
 * the open figures, then passes each member through a private folder to the manager. Saving
 * gathers the manager's documents into one archive. Both end by setting the manager's workbook
 * path and clearing its modified flag, the state that closing consults to decide whether to ask
 * and where to save.
 */
#include "app/shell/workbook_commands.h"

#include <filesystem>
#include <utility>
#include <vector>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "app/shell/app_constants.h"
#include "app/shell/doc_manager.h"
#include "doc/file/private_folder.h"
#include "doc/file/workbook_archive.h"
#include "doc/model/doc.h"
#include "ui/drawview/dialog_runner.h"

namespace qb {
namespace {

wxString WorkbookFilter() { return wxGetTranslation(kWorkbookDialogFilter); }

}  // namespace

wxString ktWorkbookCommands::AppName() const { return wxGetTranslation(kProductName); }

void ktWorkbookCommands::Open() {
    const wxString path = manager_.ChooseFile(false, WorkbookFilter(), wxString());
    if (!path.empty()) OpenPath(path);
}

bool ktWorkbookCommands::OpenPath(const wxString& path) {
    ktDialogRunner& runner = ktDialogRunner::Get();
    std::vector<ktWorkbookMember> members;
    wxString error;
    // Reading and the check for an empty workbook come before any figure is closed, so a bad file
    // leaves the open figures as they were.
    if (!ktWorkbookArchive::Read(path, members, error)) {
        runner.ShowMessage(&frame_, error, AppName(), wxOK | wxICON_EXCLAMATION);
        return false;
    }
    if (members.empty()) {
        runner.ShowMessage(&frame_,
                           wxString::Format(_("The workbook \"%s\" holds no figures."), wxFileName(path).GetFullName()),
                           AppName(), wxOK | wxICON_INFORMATION);
        return false;
    }
    if (!manager_.CloseDocuments(false)) return false;
    // Each figure opens from a file of its own in a private folder, then forgets that
    // file: its name is the entry's, and Save asks where it goes.
    const ktPrivateFolder folder("quillaby-workbook");
    if (!folder.IsOk()) {
        runner.ShowMessage(&frame_, _("The workbook could not be opened: no temporary folder could be made."),
                           AppName(), wxOK | wxICON_EXCLAMATION);
        return false;
    }
    for (const ktWorkbookMember& member : members) {
        const wxString file = folder.Write(member.name, member.bytes);
        if (!file.empty()) manager_.OpenWorkbookMember(file, member.name);
    }
    manager_.SetWorkbookPath(path);
    manager_.ClearWorkbookModified();
    return true;
}

bool ktWorkbookCommands::Save(const wxString& requested) {
    wxString path = requested;
    if (path.empty()) {
        path = manager_.ChooseFile(true, WorkbookFilter(), wxString());
        if (path.empty()) return false;
        // Only a name chosen in the dialog gets the extension, and only when it has none:
        // "book.old" stays as typed. A path passed in by the caller is used unchanged.
        wxFileName name(path);
        if (!name.HasExt()) {
            name.SetExt(kWorkbookExtension);
            path = name.GetFullPath();
        }
    }
    std::vector<std::pair<wxString, const ktDoc*>> documents;
    // A figure that has no file yet goes in under its title.
    for (const ktDoc* document : manager_.GetDocuments())
        documents.emplace_back(document->GetFilename().empty() ? document->GetTitle() : document->GetFilename(),
                               document);
    wxString error;
    // A failed write returns before the history, path and modified flag are touched, so the
    // workbook still counts as changed and Close keeps its figures open.
    if (!ktWorkbookArchive::Write(path, documents, error)) {
        ktDialogRunner::Get().ShowMessage(&frame_, error, AppName(), wxOK | wxICON_EXCLAMATION);
        return false;
    }
    manager_.GetFileHistory().AddFileToHistory(path);
    manager_.ClearWorkbookModified();
    manager_.SetWorkbookPath(path);
    return true;
}

void ktWorkbookCommands::Close() {
    // A change made since the menus were last brought up to date counts too.
    manager_.UpdateWorkbookModified();
    if (manager_.IsWorkbookModified()) {
        const wxString name = wxFileName(manager_.GetWorkbookPath()).GetFullName();
        const wxString question = name.empty()
                                      ? _("Do you want to save the workbook?")
                                      : wxString::Format(_("Do you want to save changes to workbook %s?"), name);
        const int answer = ktDialogRunner::Get().ShowMessage(&frame_, question, AppName(),
                                                             wxYES_NO | wxCANCEL | wxICON_QUESTION);
        if (answer == wxCANCEL) return;
        // With no workbook path yet, Save asks for one; cancelling there, or a failed write,
        // abandons the close as Cancel does. No goes on without saving.
        if (answer == wxYES && !Save(manager_.GetWorkbookPath())) return;
    }
    // A refusal here leaves the path and modified flag alone, since the workbook is still open.
    if (!manager_.CloseDocuments(false)) return;
    manager_.SetWorkbookPath(wxString());
    manager_.ClearWorkbookModified();
}

// Not const, because asking first refreshes the manager's modified flag.
bool ktWorkbookCommands::CanSave() {
    manager_.UpdateWorkbookModified();
    return manager_.IsWorkbookModified();
}

bool ktWorkbookCommands::HasDocuments() const { return manager_.GetDocumentCount() > 0; }

}  // namespace qb
