/*
 * Adds an instruction label to the marquee feedback and sends the dragged region to the right
 * writer. CopyMarqueeMode supplies the rectangle through OnMarquee, FileExportMode forwards it to
 * OnRegion, and each subclass calls its own view method there.
 */
#include "ui/modes/file_export_modes.h"

#include <wx/dc.h>
#include <wx/intl.h>

#include "ui/draw/dv_dc.h"
#include "ui/views/saved_pen_brush.h"

namespace qb {

namespace {

// The instruction label's box in the canvas's top-left corner and its text's size.
constexpr int kLabelMargin = 5;
const wxRect kLabelBox(0, 0, 210, 45);
constexpr int kLabelPointSize = 12;
// The label's grey lets the figure show through.
constexpr unsigned char kLabelAlpha = 50;

}  // namespace

// --- File exports ---------------------------------------------------------------------------

wxString ktDrawView::FileExportMode::GetStatusText() { return wxGetTranslation(wxS("Create Export Region")); }

void ktDrawView::FileExportMode::DrawFeedback(dvDC& dc, ViewTransform* transform) {
    CopyMarqueeMode::DrawFeedback(dc, transform);
    wxDC* device = dc.GetDC();
    if (device == nullptr) return;
    // Holds the pen and brush only; the font is saved and put back separately.
    const ktSavedPenBrush kept(dc);
    const wxFont savedFont = device->GetFont();
    wxFont font = savedFont.IsOk() ? savedFont : *wxNORMAL_FONT;
    font.SetPointSize(kLabelPointSize);
    device->SetFont(font);
    const wxString text = wxGetTranslation(wxS("Draw a rectangular region around\nthe area that you want to export."));
    // Works on a copy of the constant: 210 by 45 at the origin becomes 200 by 35 at (5, 5).
    const wxRect textBox = wxRect(kLabelBox).Deflate(kLabelMargin);
    // The frame is measured from the translated text, not from kLabelBox, so it fits any language.
    // A text of 180 by 32 gives a frame of 190 by 42 at (0, 0).
    wxRect bounds(textBox.GetTopLeft(), device->GetMultiLineTextExtent(text));
    bounds.Inflate(kLabelMargin);
    // A copy, because the stock colour is shared.
    wxColour grey(*wxLIGHT_GREY);
    grey.Set(grey.Red(), grey.Green(), grey.Blue(), kLabelAlpha);
    device->SetPen(*wxBLACK_PEN);
    device->SetBrush(wxBrush(grey));
    device->DrawRectangle(bounds);
    device->DrawLabel(text, textBox);
    // An invalid saved font is not restored.
    if (savedFont.IsOk()) device->SetFont(savedFont);
}

void ktDrawView::ImageExportMode::OnRegion(const wxRect& region) {
    GetView()->WriteImage(GetPath(), dpi_, type_, region);
}

void ktDrawView::EPSExportMode::OnRegion(const wxRect& region) { GetView()->WriteEps(GetPath(), region); }

void ktDrawView::EMFExportMode::OnRegion(const wxRect& region) { GetView()->WriteEmf(GetPath(), region); }

void ktDrawView::HTMLExportMode::OnRegion(const wxRect& region) {
    ktDrawView* view = GetView();
    // Without a document there are no page settings, and nothing is written.
    if (const ktDoc* doc = view->GetDoc()) view->WriteHtmlPage(doc->GetHtmlSettings(), region);
}

}  // namespace qb
