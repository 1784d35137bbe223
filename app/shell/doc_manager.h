#pragma once

// wxDocManagerEx: the program's document manager. It keeps the open documents, each
// with the one view that shows it, knows the file kinds through its templates, creates,
// opens, saves and closes documents, remembers the recent files and knows which view is
// the current one. Documents are ktDoc (which is no toolkit document), so the manager is
// the program's own, shaped after the toolkit's document manager.
//
// Templates are registered in a fixed order that decides the choice: a new document takes
// the first visible template; opening a path without a dialog takes the first template
// whose filter matches the path, hidden ones included; the Open dialog lists the visible
// templates only.

#include <functional>
#include <memory>
#include <vector>

#include <wx/event.h>
#include <wx/filehistory.h>
#include <wx/string.h>

#include "app/shell/recovery_files.h"

namespace qb {

class ktDoc;
class ktDocFrameServices;
class ktView;

struct ktDocTemplate {
    enum class Kind { kDocument, kWorkbook };
    wxString description;
    wxString filter;
    wxString directory;
    wxString defaultExtension;
    wxString documentTypeName;
    wxString viewTypeName;
    Kind kind = Kind::kDocument;
    bool visible = true;

    // Whether the file name matches one of the filter's patterns ("*.xml;*.qb"), the
    // extension compared without regard to case.
    bool FilterMatches(const wxString& path) const;
};

class wxDocManagerEx : public wxEvtHandler {
public:
    // The document creation flags.
    static constexpr long kDocNew = 1;
    static constexpr long kDocSilent = 2;

    // Makes the view of a new or opened document; null makes no view (headless use).
    using ViewFactory = std::function<std::unique_ptr<ktView>()>;
    // Asks for a file name: for saving (true) or opening, with the dialog filter and a
    // proposed name; empty when the user cancelled.
    using FileChooser = std::function<wxString(bool save, const wxString& filter, const wxString& name)>;

    wxDocManagerEx();
    ~wxDocManagerEx() override;
    wxDocManagerEx(const wxDocManagerEx&) = delete;
    wxDocManagerEx& operator=(const wxDocManagerEx&) = delete;

    // --- Templates ---------------------------------------------------------------------
    void AddTemplate(const ktDocTemplate& docTemplate);
    // The program's templates in their order: the XML document template (only when
    // xmlEnabled), the document template, and two workbook templates, hidden.
    void RegisterStandardTemplates(bool xmlEnabled);
    const std::vector<ktDocTemplate>& GetTemplates() const { return templates_; }
    // The first template, hidden or not, whose filter matches the path; null when none.
    const ktDocTemplate* FindTemplateForPath(const wxString& path) const;
    // The first visible template; null when none.
    const ktDocTemplate* GetNewDocumentTemplate() const;
    // Hide or show the first template (hidden included) whose filter matches the path or
    // filter text; false when none matches.
    bool HideTemplate(const wxString& pathOrFilter);
    bool ShowTemplate(const wxString& pathOrFilter);
    // The Open dialog's filter: "description (filter)|filter" of every visible template.
    wxString GetOpenDialogFilter() const;

    // --- Documents -----------------------------------------------------------------------
    // kDocNew with an empty path: a new empty document; otherwise the file is opened
    // (kDocSilent: no dialog; with an empty path and no kDocSilent, the Open dialog asks).
    // A file that is open already is shown instead of opened twice. Null when nothing
    // was made: no template fits, the dialog was cancelled, or the file does not open
    // (the document reports why).
    ktDoc* CreateDocument(const wxString& path, long flags);
    // Reopens a copy kept for recovery as a modified document under the name its
    // document had, so that Save writes where the user saved it; a document never saved,
    // or one whose file is open already, comes back unnamed (Save asks for a name). The
    // copy itself is left alone. Null when it does not open (the document reports why).
    ktDoc* OpenRecoveredDocument(const ktRecoveryCopy& copy);
    // Opens a file that is no file of the user's (a figure fetched from the online
    // collection) as a modified document called `name`, never saved, so that Save asks
    // where to keep it; the file does not enter the recent files. It is read as untrusted
    // input: the pictures it names are read from its own folder only. Null when it does
    // not open (the document reports why).
    ktDoc* OpenImportedDocument(const wxString& path, const wxString& name);
    // Closes the document and its view: false when its save prompt was cancelled or the
    // view refused. force closes without asking. A document closed at the user's word
    // loses its recovery copy; one closed without asking keeps it.
    bool CloseDocument(ktDoc* document, bool force);
    // Closes the current document until none is left; false, keeping the rest, at the
    // first that refuses.
    bool CloseDocuments(bool force);
    // Saves the document under its name, or asks for one (always with saveAs); the new
    // name enters the recent files and the recovery copy goes. The workbook-modified flag
    // takes in the document's change before the save clears it, and is set when the save
    // gives the document another name. False when cancelled or when the save failed.
    bool SaveDocument(ktDoc* document, bool saveAs);

    std::vector<ktDoc*> GetDocuments() const;
    std::size_t GetDocumentCount() const { return entries_.size(); }
    ktView* GetView(const ktDoc* document) const;
    ktDoc* GetCurrentDocument() const;
    ktView* GetCurrentView() const { return currentView_; }
    // Makes the view the current one (null: none) and tells the views.
    void ActivateView(ktView* view);
    // Told whenever what the frame shows of the current document may have changed:
    // another view became current, a document closed (perhaps the last), or the current
    // document's undo history moved. Null: nobody is told.
    using CurrentDocumentListener = std::function<void()>;
    void SetCurrentDocumentListener(CurrentDocumentListener listener) { currentListener_ = std::move(listener); }
    // Whether any document holds unsaved changes.
    bool AnyDocumentModified() const;

    // --- Collaborators -------------------------------------------------------------------
    void SetViewFactory(ViewFactory factory) { viewFactory_ = std::move(factory); }
    void SetFileChooser(FileChooser chooser) { fileChooser_ = std::move(chooser); }
    // Opens a workbook file asked for by path (recent files, the command line): true when
    // it opened. Without one, such a path is refused with a message.
    using WorkbookOpener = std::function<bool(const wxString& path)>;
    void SetWorkbookOpener(WorkbookOpener opener) { workbookOpener_ = std::move(opener); }
    // What every document made from now on asks of the program (prompts, messages,
    // view updates); the manager's own when not set.
    std::shared_ptr<ktDocFrameServices> GetFrameServices() const { return services_; }
    void SetFrameServices(std::shared_ptr<ktDocFrameServices> services);

    wxFileHistory& GetFileHistory() { return fileHistory_; }
    // The copies of documents kept for recovery (none without a folder).
    ktRecoveryFiles& GetRecoveryFiles() { return recovery_; }

    // --- Workbooks ---------------------------------------------------------------------
    wxString GetWorkbookPath() const { return workbookPath_; }
    void SetWorkbookPath(const wxString& path) { workbookPath_ = path; }
    bool IsWorkbookModified() const { return workbookModified_; }
    // Without documents the flag is cleared; otherwise it is set when any document is
    // modified, and never cleared while documents are open. Whoever reads the flag, or
    // is about to clear a document's modified flag, calls it first.
    void UpdateWorkbookModified();
    void ClearWorkbookModified() { workbookModified_ = false; }
    // Opens a workbook's figure from the file it was unpacked to, then forgets that file:
    // the figure is named as its entry and has no file of its own. Null when it does not
    // open (the document reports why).
    ktDoc* OpenWorkbookMember(const wxString& file, const wxString& entryName);
    // Asks for a file name (see FileChooser).
    wxString ChooseFile(bool save, const wxString& filter, const wxString& name);

    // The name of the next new document: "unnamed", else "unnamed 2", "unnamed 3"... the
    // first that no open document without a file has.
    wxString MakeNewDocumentName() const;

    // Passes a document's "update the views" to its view.
    void UpdateViews(ktDoc& document);

private:
    struct Entry {
        std::unique_ptr<ktDoc> document;
        std::unique_ptr<ktView> view;
    };
    ktDoc* AddDocument(std::unique_ptr<ktDoc> document);
    ktDoc* FindOpenDocument(const wxString& path) const;
    Entry* FindEntry(const ktDoc* document);
    void NotifyCurrentDocumentChanged() const;

    std::vector<ktDocTemplate> templates_;
    std::vector<Entry> entries_;
    ktView* currentView_ = nullptr;
    ViewFactory viewFactory_;
    FileChooser fileChooser_;
    WorkbookOpener workbookOpener_;
    CurrentDocumentListener currentListener_;
    std::shared_ptr<ktDocFrameServices> services_;
    wxFileHistory fileHistory_;
    ktRecoveryFiles recovery_;
    wxString workbookPath_;
    bool workbookModified_ = false;
};

}  // namespace qb
