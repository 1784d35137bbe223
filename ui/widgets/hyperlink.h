#pragma once

// wxHyperLink: a borderless control that shows its label as an underlined link (blue, red
// under the mouse, purple once visited) with a hand cursor, and opens its target in the
// user's browser or mail program when clicked. Without a target the label itself is
// opened. Registered with the toolkit's class information as "wxHyperLink".

#include <wx/control.h>
#include <wx/cursor.h>

namespace qb {

class wxHyperLink : public wxControl {
public:
    wxHyperLink() = default;
    wxHyperLink(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxS("wxHyperLink"));

    bool Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxS("wxHyperLink"));

    void SetURL(const wxString& target) { target_ = target; }
    const wxString& GetURL() const { return target_; }
    bool IsVisited() const { return visited_; }

    // Opens a web, FTP or mail address ("http://", "https://", "ftp://", "mailto:", written
    // in small letters) with the program the desktop registers for it, handing the address
    // over as one argument. Anything else opens nothing; false then, or when no program
    // could be started.
    static bool OpenLink(const wxString& target);
    // Whether OpenLink would hand the address on.
    static bool IsOpenableLink(const wxString& target);

    static const wxColour& LinkColour();
    static const wxColour& HoverColour();
    static const wxColour& VisitedColour();

protected:
    // The label's extent as measured when the control was made.
    wxSize DoGetBestSize() const override { return labelSize_; }

private:
    void BindEvents();
    void OnClick(wxMouseEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEnter(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);

    wxString target_;
    bool visited_ = false;
    wxCursor handCursor_;
    wxColour backgroundColour_;
    wxSize labelSize_;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxHyperLink);
};

}  // namespace qb
