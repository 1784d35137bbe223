#pragma once

// ktView: the program's common base of document views. A view shows one ktDoc; the
// document does not know its views, it asks the program around it to update them (its
// frame services), and whoever made the view passes those requests on.
//
// The lifecycle follows the toolkit's document views: made, then OnCreate with its
// document, activated and deactivated as the user switches pages, OnClose, destroyed.
// The view is an event handler, not a window: it makes its windows in OnCreate.

#include <cstddef>
#include <memory>

#include <wx/event.h>
#include <wx/string.h>

#include "doc/model/doc_view_state.h"

class wxDC;

namespace qb {

class ktDoc;
// The document writer's stream (doc/file), which is the program's own class.
class wxXmlOutputStream;

// A view keeps its state in its document's text: it registers with the document it
// shows, which then asks it to write and read that state.
class ktView : public wxEvtHandler, public ktDocViewState {
public:
    ktView() = default;
    ktView(const ktView&) = delete;
    ktView& operator=(const ktView&) = delete;
    ~ktView() override;

    // The document shown; null before OnCreate or for a view made without one.
    ktDoc* GetDocument() const { return document_; }
    void SetDocument(ktDoc* document);

    // Makes the view's windows for the document; false leaves no view.
    virtual bool OnCreate(ktDoc* document, long flags);
    // Made current (true) or left (false) by the user.
    virtual void OnActivateView(bool activate);
    virtual void OnDraw(wxDC* dc) = 0;
    // The document changed; sender is the view that caused it, or null.
    virtual void OnUpdate(ktView* sender);
    // The document's file name or title changed.
    virtual void OnChangeFilename();
    // False when the document refused to close: the view stays.
    virtual bool OnClose(bool deleteWindow);
    // Called before the document is saved or closed: the view finishes what the user is
    // typing into the figure. False when that resolved a conflict of the document first;
    // the base view edits nothing in place and answers true.
    virtual bool EndValueEditing();

    // Why the command is disabled now, as a sentence for the status line and the tool's
    // tip; empty when the view has nothing to say (the base view never has).
    virtual wxString GetDisabledReason(int commandId) const;

    // Tells the view it became active or inactive.
    void Activate(bool activate);
    bool IsActive() const { return active_; }

    // The view's own state inside the document file. The base view keeps none: it reads
    // and writes nothing and answers true.
    bool ReadViewState(const unsigned char* text, std::size_t length) override;
    virtual bool ReadViewStateFile(const wxString& fileName);
    bool WriteViewState(wxXmlOutputStream& stream, bool withDisplay) override;

private:
    // Leaves the document's list of views, unless the document is gone already.
    void UnregisterFromDocument();

    ktDoc* document_ = nullptr;
    std::weak_ptr<const void> documentLifetime_;
    bool active_ = false;
};

}  // namespace qb
