/*
 * Shows an address as underlined text and opens it on a mouse press. Create sets the font, colours
 * and measured size before it binds the handlers. The mouse handlers change the foreground colour
 * and ask for a repaint, and OnPaint draws with whatever font and colour the control then holds. A
 * press ends in OpenLink, which lets an address through to LaunchUrl only if it passes the prefix
 * test.
 */
#include "ui/widgets/hyperlink.h"

#include <wx/dcclient.h>
#include <wx/gdicmn.h>

#include "ui/widgets/hyperlink_fs.h"

namespace qb {

wxIMPLEMENT_DYNAMIC_CLASS(wxHyperLink, wxControl);

namespace {

// The beginnings of the addresses a click may open, as written in links (small letters).
const wxChar* const kOpenablePrefixes[] = {wxS("http://"), wxS("https://"), wxS("ftp://"), wxS("mailto:")};

}  // namespace

const wxColour& wxHyperLink::LinkColour() {
    // Looked up on the first call and kept from then on, so that call has to come after the
    // toolkit has set up its colour database.
    static const wxColour colour = wxTheColourDatabase->Find(wxS("BLUE"));
    return colour;
}

const wxColour& wxHyperLink::HoverColour() {
    static const wxColour colour = wxTheColourDatabase->Find(wxS("RED"));
    return colour;
}

const wxColour& wxHyperLink::VisitedColour() {
    static const wxColour colour = wxTheColourDatabase->Find(wxS("PURPLE"));
    return colour;
}

wxHyperLink::wxHyperLink(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& position,
                         const wxSize& size, long style, const wxString& name) {
    Create(parent, id, label, position, size, style, name);
}

bool wxHyperLink::Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& position,
                         const wxSize& size, long style, const wxString& name) {
    const bool created = wxControl::Create(parent, id, position, size, style | wxBORDER_NONE, wxDefaultValidator, name);
    if (!created) return false;
    SetLabel(label);
    // A target set earlier is dropped here, so SetURL has to follow Create.
    target_.clear();
    visited_ = false;
    handCursor_ = wxCursor(wxCURSOR_HAND);
    SetForegroundColour(LinkColour());
    wxFont font = GetFont();
    font.SetUnderlined(true);
    SetFont(font);
    backgroundColour_ = GetBackgroundColour();
    {
        // Measured with the underlined font set above, and before SetInitialSize, because
        // DoGetBestSize answers labelSize_.
        wxClientDC dc(this);
        dc.SetFont(GetFont());
        labelSize_ = dc.GetTextExtent(GetLabel());
    }
    // A size with one dimension left at its default, such as (200, -1), is not fully specified, so
    // the label's extent is used for both.
    SetInitialSize(size.IsFullySpecified() ? size : labelSize_);
    BindEvents();
    return true;
}

void wxHyperLink::BindEvents() {
    Bind(wxEVT_LEFT_DOWN, &wxHyperLink::OnClick, this);
    // The second press of a quick pair arrives as a double-click event instead of a button-down,
    // so both are bound to the same handler.
    Bind(wxEVT_LEFT_DCLICK, &wxHyperLink::OnClick, this);
    Bind(wxEVT_PAINT, &wxHyperLink::OnPaint, this);
    Bind(wxEVT_ENTER_WINDOW, &wxHyperLink::OnEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &wxHyperLink::OnLeave, this);
}

bool wxHyperLink::IsOpenableLink(const wxString& target) {
    for (const wxChar* prefix : kOpenablePrefixes)
        if (target.StartsWith(prefix) && target.length() > wxString(prefix).length()) return true;
    return false;
}

bool wxHyperLink::OpenLink(const wxString& target) { return IsOpenableLink(target) && LaunchUrl(target); }

void wxHyperLink::OnEnter(wxMouseEvent& /*event*/) {
    SetCursor(handCursor_);
    SetForegroundColour(HoverColour());
    Refresh(true);
}

void wxHyperLink::OnLeave(wxMouseEvent& /*event*/) {
    SetCursor(wxNullCursor);
    SetForegroundColour(visited_ ? VisitedColour() : LinkColour());
    Refresh(true);
}

void wxHyperLink::OnPaint(wxPaintEvent& /*event*/) {
    wxPaintDC dc(this);
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    dc.DrawText(GetLabel(), 0, 0);
}

void wxHyperLink::OnClick(wxMouseEvent& /*event*/) {
    visited_ = true;
    // The pointer is still over the link here, so the visited colour shows until the next enter
    // event turns it to the hover colour.
    SetForegroundColour(VisitedColour());
    SetBackgroundColour(backgroundColour_);
    Refresh(true);
    OpenLink(target_.empty() ? GetLabel() : target_);
}

}  // namespace qb
