#include "app/shell/doc_manager.h"

#include <algorithm>

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/tokenzr.h>

#include "app/shell/app_constants.h"
#include "app/shell/doc_services.h"
#include "doc/model/doc.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/view.h"

namespace qb {

bool ktDocTemplate::FilterMatches(const wxString& path) const {
    const wxString name = wxFileName(path).GetFullName().Lower();
    wxStringTokenizer patterns(filter, wxS(";"));
    while (patterns.HasMoreTokens()) {
        const wxString pattern = patterns.GetNextToken().Trim().Trim(false).Lower();
        if (!pattern.empty() && name.Matches(pattern)) return true;
    }
    return false;
}

wxDocManagerEx::wxDocManagerEx() : services_(std::make_shared<ktAppDocServices>(this)) {}

wxDocManagerEx::~wxDocManagerEx() {
    // Views go before their documents: a view unregisters from the document it shows.
    currentView_ = nullptr;
    for (Entry& entry : entries_) {
        entry.document->GetCommandProcessor()->SetMenuStringsCallback(nullptr);
        entry.view.reset();
    }
    entries_.clear();
}

void wxDocManagerEx::SetFrameServices(std::shared_ptr<ktDocFrameServices> services) {
    services_ = services ? std::move(services) : std::make_shared<ktAppDocServices>(this);
}

// --- Templates -------------------------------------------------------------------------------

void wxDocManagerEx::AddTemplate(const ktDocTemplate& docTemplate) { templates_.push_back(docTemplate); }

void wxDocManagerEx::RegisterStandardTemplates(bool xmlEnabled) {
    const auto documentTemplate = [](const wxString& filter, const wxString& extension) {
        ktDocTemplate t;
        t.description = wxGetTranslation(kDocumentDescription);
        t.filter = filter;
        t.defaultExtension = extension;
        t.documentTypeName = kDocumentTypeName;
        t.viewTypeName = kViewTypeName;
        return t;
    };
    if (xmlEnabled) AddTemplate(documentTemplate(kXmlDocumentFilter, kXmlExtension));
    AddTemplate(documentTemplate(kDocumentFilter, kDocumentExtension));
    for (int i = 0; i < 2; ++i) {
        // The workbook templates' default extension is their filter text, as it always was.
        ktDocTemplate workbook = documentTemplate(kWorkbookFilter, kWorkbookFilter);
        workbook.description = wxGetTranslation(kWorkbookDescription);
        workbook.kind = ktDocTemplate::Kind::kWorkbook;
        AddTemplate(workbook);
        HideTemplate(kWorkbookFilter);
    }
}

const ktDocTemplate* wxDocManagerEx::FindTemplateForPath(const wxString& path) const {
    for (const ktDocTemplate& t : templates_)
        if (t.FilterMatches(path)) return &t;
    return nullptr;
}

const ktDocTemplate* wxDocManagerEx::GetNewDocumentTemplate() const {
    for (const ktDocTemplate& t : templates_)
        if (t.visible) return &t;
    return nullptr;
}

namespace {
// A filter text names a template when it is the template's filter; otherwise it is taken
// as a path that the filter must match.
ktDocTemplate* FindTemplateByFilterOrPath(std::vector<ktDocTemplate>& templates, const wxString& text,
                                          bool wantVisible) {
    for (ktDocTemplate& t : templates)
        if (t.visible == wantVisible && (t.filter == text || t.FilterMatches(text))) return &t;
    return nullptr;
}
}  // namespace

bool wxDocManagerEx::HideTemplate(const wxString& pathOrFilter) {
    ktDocTemplate* t = FindTemplateByFilterOrPath(templates_, pathOrFilter, true);
    if (!t) return false;
    t->visible = false;
    return true;
}

bool wxDocManagerEx::ShowTemplate(const wxString& pathOrFilter) {
    ktDocTemplate* t = FindTemplateByFilterOrPath(templates_, pathOrFilter, false);
    if (!t) return false;
    t->visible = true;
    return true;
}

wxString wxDocManagerEx::GetOpenDialogFilter() const {
    wxString filter;
    for (const ktDocTemplate& t : templates_) {
        if (!t.visible) continue;
        if (!filter.empty()) filter += wxS("|");
        filter += t.description + wxS(" (") + t.filter + wxS(")|") + t.filter;
    }
    return filter;
}

// --- Documents ---------------------------------------------------------------------------------

wxString wxDocManagerEx::MakeNewDocumentName() const {
    const wxString base = _("unnamed");
    const auto taken = [this](const wxString& name) {
        return std::any_of(entries_.begin(), entries_.end(), [&name](const Entry& entry) {
            return entry.document->GetFilename().empty() && entry.document->GetTitle() == name;
        });
    };
    // The first is plain "unnamed"; a name comes free again when its document closes.
    wxString name = base;
    for (int count = 2; taken(name); ++count) name = wxString::Format(wxS("%s %d"), base, count);
    return name;
}

wxString wxDocManagerEx::ChooseFile(bool save, const wxString& filter, const wxString& name) {
    if (fileChooser_) return fileChooser_(save, filter, name);
    const long style = save ? (wxFD_SAVE | wxFD_OVERWRITE_PROMPT) : (wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    return wxFileSelector(save ? _("Save As") : _("Open"), wxString(), name, wxString(), filter, style);
}

ktDoc* wxDocManagerEx::FindOpenDocument(const wxString& path) const {
    const wxFileName wanted(path);
    for (const Entry& entry : entries_)
        if (!entry.document->GetFilename().empty() && wxFileName(entry.document->GetFilename()) == wanted)
            return entry.document.get();
    return nullptr;
}

ktDoc* wxDocManagerEx::CreateDocument(const wxString& requestedPath, long flags) {
    const bool isNew = (flags & kDocNew) != 0 && requestedPath.empty();
    wxString path = requestedPath;
    if (!isNew && path.empty()) {
        if (flags & kDocSilent) return nullptr;
        path = ChooseFile(false, GetOpenDialogFilter(), wxString());
        if (path.empty()) return nullptr;
    }

    if (!isNew) {
        if (ktDoc* open = FindOpenDocument(path)) {
            ActivateView(GetView(open));
            return open;
        }
        const ktDocTemplate* t = FindTemplateForPath(path);
        if (!t) {
            services_->ShowMessage(_("Sorry, the format for this file is unknown."), wxGetTranslation(kProductName));
            return nullptr;
        }
        if (t->kind == ktDocTemplate::Kind::kWorkbook) {
            if (!workbookOpener_) {
                services_->ShowMessage(_("Workbooks cannot be opened here."), wxGetTranslation(kProductName));
                return nullptr;
            }
            if (!workbookOpener_(path)) return nullptr;
            fileHistory_.AddFileToHistory(path);
            return entries_.empty() ? nullptr : entries_.front().document.get();
        }
    } else if (!GetNewDocumentTemplate()) {
        return nullptr;
    }

    auto document = std::make_unique<ktDoc>();
    document->SetFrameServices(services_);
    if (isNew) document->SetTitle(MakeNewDocumentName());
    if (!isNew && !document->OnOpenDocument(path)) return nullptr;
    ktDoc* added = AddDocument(std::move(document));
    if (added && !isNew) {
        fileHistory_.AddFileToHistory(path);
    }
    return added;
}

ktDoc* wxDocManagerEx::OpenWorkbookMember(const wxString& file, const wxString& entryName) {
    auto document = std::make_unique<ktDoc>();
    document->SetFrameServices(services_);
    if (!document->OnOpenDocument(file)) return nullptr;
    document->SetFilename(wxString(), false);
    document->SetTitle(entryName);
    return AddDocument(std::move(document));
}

ktDoc* wxDocManagerEx::OpenRecoveredDocument(const ktRecoveryCopy& copy) {
    auto document = std::make_unique<ktDoc>();
    document->SetFrameServices(services_);
    if (!document->OnOpenDocument(copy.path)) return nullptr;
    // The copy's own name is no name of the user's: it never shows, nor enters the
    // recent files.
    const bool keepName = !copy.original.empty() && !FindOpenDocument(copy.original);
    document->SetFilename(keepName ? copy.original : wxString(), false);
    document->Modify(true);
    return AddDocument(std::move(document));
}

ktDoc* wxDocManagerEx::OpenImportedDocument(const wxString& path, const wxString& name) {
    auto document = std::make_unique<ktDoc>();
    document->SetFrameServices(services_);
    // Marked before it is read: a figure from the online collection is untrusted input
    // and may take pictures from its own folder only.
    document->SetCollectionImport(true);
    if (!document->OnOpenDocument(path)) return nullptr;
    document->SetFilename(name, false);
    document->MarkNeverSaved();
    document->Modify(true);
    return AddDocument(std::move(document));
}

ktDoc* wxDocManagerEx::AddDocument(std::unique_ptr<ktDoc> document) {
    Entry entry;
    entry.document = std::move(document);
    if (viewFactory_) {
        entry.view = viewFactory_();
        if (entry.view && !entry.view->OnCreate(entry.document.get(), 0)) return nullptr;
    }
    entries_.push_back(std::move(entry));
    Entry& added = entries_.back();
    // The Undo and Redo labels follow the steps of the document that is current.
    added.document->GetCommandProcessor()->SetMenuStringsCallback([this, document = added.document.get()] {
        if (document == GetCurrentDocument()) NotifyCurrentDocumentChanged();
    });
    if (added.view) {
        ActivateView(added.view.get());
        added.view->OnUpdate(nullptr);
    } else {
        // Without a view the newest document is the current one.
        NotifyCurrentDocumentChanged();
    }
    return added.document.get();
}

wxDocManagerEx::Entry* wxDocManagerEx::FindEntry(const ktDoc* document) {
    for (Entry& entry : entries_)
        if (entry.document.get() == document) return &entry;
    return nullptr;
}

bool wxDocManagerEx::CloseDocument(ktDoc* document, bool force) {
    Entry* entry = FindEntry(document);
    if (!entry) return false;
    // What is being typed into the figure ends, and a conflict it left is settled, before
    // the save prompt looks at the document; closing without asking shows nothing.
    if (entry->view && !force) entry->view->EndValueEditing();
    if (entry->view) {
        if (force) document->Modify(false);
        if (!entry->view->OnClose(true) && !force) return false;
    } else if (!force && document->IsModified() && !services_->SaveModifiedPrompt(*document)) {
        return false;
    }
    if (force) recovery_.Forget(*document);
    else recovery_.Remove(*document);
    if (currentView_ == entry->view.get()) currentView_ = nullptr;
    // A document on its way out tells nobody about its history.
    document->GetCommandProcessor()->SetMenuStringsCallback(nullptr);
    // The view goes first: it leaves the document's list of views as it goes.
    entry->view.reset();
    entries_.erase(entries_.begin() + (entry - entries_.data()));
    if (!currentView_ && !entries_.empty() && entries_.back().view) ActivateView(entries_.back().view.get());
    NotifyCurrentDocumentChanged();
    return true;
}

bool wxDocManagerEx::CloseDocuments(bool force) {
    while (ktDoc* document = GetCurrentDocument()) {
        if (!CloseDocument(document, force)) return false;
    }
    // Documents without a view are never current.
    while (!entries_.empty())
        if (!CloseDocument(entries_.back().document.get(), force)) return false;
    return true;
}

bool wxDocManagerEx::SaveDocument(ktDoc* document, bool saveAs) {
    if (!document) return false;
    // The file gets the figure as the user left it: an edit under way ends first, and a
    // conflict it left is settled, so that no unsolvable figure is written.
    if (ktView* view = GetView(document)) view->EndValueEditing();
    // The save clears the document's modified flag: a workbook that holds the document
    // takes in its change first, or Close Workbook would ask nothing and the archive would
    // keep the old figure.
    UpdateWorkbookModified();
    const wxString previousName = document->GetFilename();
    wxString path = previousName;
    if (saveAs || path.empty() || !document->IsSavedYet()) {
        const ktDocTemplate* t = GetNewDocumentTemplate();
        wxString proposed = document->GetUserReadableName();
        if (t && wxFileName(proposed).GetExt().empty()) proposed += wxS(".") + t->defaultExtension;
        path = ChooseFile(true, t ? t->description + wxS(" (") + t->filter + wxS(")|") + t->filter : wxString(),
                          proposed);
        if (path.empty()) return false;
        if (wxFileName(path).GetExt().empty() && t) path += wxS(".") + t->defaultExtension;
    }
    // A file marked read-only is replaced only when the user says so here.
    bool replaceReadOnly = false;
    if (ktDoc::IsReadOnlyFile(path)) {
        const wxString question = wxString::Format(_("The file \"%s\" is read-only. Do you want to replace it anyway?"),
                                                   wxFileName(path).GetFullName());
        if (ktDialogRunner::Get().ShowMessage(nullptr, question, wxGetTranslation(kProductName),
                                              wxYES_NO | wxNO_DEFAULT | wxICON_WARNING) != wxYES)
            return false;
        replaceReadOnly = true;
    }
    if (!document->OnSaveDocument(path, replaceReadOnly)) {
        services_->ShowMessage(wxString::Format(_("Sorry, could not save %s."), path),
                               wxGetTranslation(kProductName));
        return false;
    }
    fileHistory_.AddFileToHistory(path);
    recovery_.Remove(*document);
    // A workbook names its entries after its figures' files: a renamed figure changes it.
    if (document->GetFilename() != previousName) workbookModified_ = true;
    if (ktView* view = GetView(document)) view->OnChangeFilename();
    return true;
}

std::vector<ktDoc*> wxDocManagerEx::GetDocuments() const {
    std::vector<ktDoc*> documents;
    for (const Entry& entry : entries_) documents.push_back(entry.document.get());
    return documents;
}

ktView* wxDocManagerEx::GetView(const ktDoc* document) const {
    for (const Entry& entry : entries_)
        if (entry.document.get() == document) return entry.view.get();
    return nullptr;
}

ktDoc* wxDocManagerEx::GetCurrentDocument() const {
    if (currentView_) return currentView_->GetDocument();
    return entries_.empty() ? nullptr : entries_.back().document.get();
}

void wxDocManagerEx::ActivateView(ktView* view) {
    if (view == currentView_) return;
    if (currentView_) currentView_->Activate(false);
    currentView_ = view;
    if (currentView_ && !currentView_->IsActive()) currentView_->Activate(true);
    NotifyCurrentDocumentChanged();
}

void wxDocManagerEx::NotifyCurrentDocumentChanged() const {
    if (currentListener_) currentListener_();
}

bool wxDocManagerEx::AnyDocumentModified() const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [](const Entry& entry) { return entry.document->IsModified(); });
}

void wxDocManagerEx::UpdateWorkbookModified() {
    if (entries_.empty()) workbookModified_ = false;
    else if (AnyDocumentModified()) workbookModified_ = true;
}

void wxDocManagerEx::UpdateViews(ktDoc& document) {
    if (ktView* view = GetView(&document)) view->OnUpdate(nullptr);
}

}  // namespace qb
