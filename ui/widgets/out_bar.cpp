#include "ui/widgets/out_bar.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/sizer.h>

namespace qb {

namespace {

// The background of the selected item.
const wxColour kSelectedColour(169, 209, 255);
// The extended item: the picture's corner, and the column and row the label is centred in.
const wxPoint kPicturePosition(28, 2);
constexpr int kLabelColumnWidth = 104;
constexpr int kLabelRowTop = 50;
constexpr int kLabelRowHeight = 20;
constexpr int kScrollStep = 10;

// Half the room left, never below 0 (a label wider than its column starts at its left).
int HalfRoom(int room) { return std::max(0, room / 2); }

// A transparent image of one pixel: the extended item draws its own picture instead.
wxImage TransparentPixel() {
    wxImage pixel(1, 1);
    pixel.InitAlpha();
    pixel.SetAlpha(0, 0, 0);
    return pixel;
}

// Clears the buffer in the item's background: light blue when selected, else white.
void PaintItemBackground(wxDC& dc, bool selected) {
    dc.SetBackground(selected ? wxBrush(kSelectedColour) : *wxWHITE_BRUSH);
    dc.Clear();
}

// Makes the buffer the window's size (at the screen's depth) when it is not already.
void FitBuffer(wxBitmap& buffer, const wxSize& size) {
    const wxSize wanted(std::max(1, size.x), std::max(1, size.y));
    if (!buffer.IsOk() || buffer.GetSize() != wanted) buffer.Create(wanted);
}

}  // namespace

// --- wxOutBarItem ---------------------------------------------------------------------------

wxOutBarItem::wxOutBarItem(wxOutBar* bar, int id, const wxPoint& position, long value, const wxImage& icon,
                           const wxString& label)
    : wxWindow(bar, id, position, wxSize(kWidth, kHeight), wxBORDER_NONE),
      bar_(bar),
      value_(value),
      icon_(icon),
      label_(label),
      font_(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT)) {
    // Every pixel is painted from the buffer: no erasing first, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(wxSize(kWidth, kHeight));
    Bind(wxEVT_PAINT, &wxOutBarItem::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &wxOutBarItem::OnLeftDown, this);
}

bool wxOutBarItem::IsSelectedItem() const { return bar_ && bar_->GetSelection() == bar_->IndexOf(this); }

void wxOutBarItem::RenderBuffer() {
    FitBuffer(buffer_, GetClientSize());
    wxMemoryDC dc(buffer_);
    PaintItemBackground(dc, IsSelectedItem());
    dc.SetFont(font_);
    dc.SetTextForeground(*wxBLACK);
    const wxSize text = dc.GetTextExtent(label_);
    dc.DrawText(label_, HalfRoom(buffer_.GetWidth() - text.x), HalfRoom(buffer_.GetHeight() - text.y));
    dc.SelectObject(wxNullBitmap);
}

void wxOutBarItem::OnPaint(wxPaintEvent& /*event*/) {
    wxPaintDC paint(this);
    RenderBuffer();
    paint.DrawBitmap(buffer_, 0, 0, false);
}

void wxOutBarItem::OnLeftDown(wxMouseEvent& event) {
    if (bar_) bar_->SelectByUser(bar_->IndexOf(this));
    event.Skip();
}

// --- wxOutBarItemEx -------------------------------------------------------------------------

wxOutBarItemEx::wxOutBarItemEx(wxOutBar* bar, int id, const wxPoint& position, long value, wxBitmap* picture,
                               const wxString& label)
    : wxOutBarItem(bar, id, position, value, TransparentPixel(), label), picture_(picture) {
    Bind(wxEVT_ERASE_BACKGROUND, &wxOutBarItemEx::OnEraseBackground, this);
}

wxOutBarItemEx::~wxOutBarItemEx() { delete picture_; }

wxPoint wxOutBarItemEx::LabelPosition(const wxSize& label) {
    return wxPoint(HalfRoom(kLabelColumnWidth - label.x), kLabelRowTop + HalfRoom(kLabelRowHeight - label.y));
}

void wxOutBarItemEx::RenderBuffer() {
    if (!picture_) {
        wxOutBarItem::RenderBuffer();
        return;
    }
    FitBuffer(Buffer(), GetClientSize());
    wxMemoryDC dc(Buffer());
    PaintItemBackground(dc, IsSelectedItem());
    DrawContent(dc);
    dc.SelectObject(wxNullBitmap);
}

void wxOutBarItemEx::DrawContent(wxDC& dc) {
    if (picture_ && picture_->IsOk()) dc.DrawBitmap(*picture_, kPicturePosition, true);
    dc.SetFont(GetItemFont());
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText(GetLabelText(), LabelPosition(dc.GetTextExtent(GetLabelText())));
}

void wxOutBarItemEx::PaintNow() {
    RenderBuffer();
    wxClientDC dc(this);
    dc.DrawBitmap(GetBuffer(), 0, 0, false);
}

void wxOutBarItemEx::OnEraseBackground(wxEraseEvent& event) {
    if (!picture_) {
        event.Skip();
        return;
    }
    PaintNow();
}

// --- wxOutBar -------------------------------------------------------------------------------

wxOutBar::wxOutBar(wxWindow* parent, wxWindowID id)
    : wxScrolledWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_THEME | wxVSCROLL) {
    SetBackgroundColour(*wxWHITE);
    SetSizer(new wxBoxSizer(wxVERTICAL));
    SetScrollRate(0, kScrollStep);
    // As wide as an item and its scroll bar; as tall as its parent lets it be.
    SetMinSize(wxSize(wxOutBarItem::kWidth + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this), -1));
}

wxOutBarItemEx* wxOutBar::AddItem(wxBitmap* picture, const wxString& label) {
    const int index = GetItemCount();
    auto* item = new wxOutBarItemEx(this, wxID_ANY, wxDefaultPosition, index, picture, label);
    items_.push_back(item);
    GetSizer()->Add(item, 0, wxFIXED_MINSIZE);
    FitInside();
    if (selection_ < 0) selection_ = 0;
    return item;
}

wxOutBarItem* wxOutBar::GetItem(int index) const {
    return index >= 0 && index < GetItemCount() ? items_[static_cast<std::size_t>(index)] : nullptr;
}

int wxOutBar::IndexOf(const wxOutBarItem* item) const {
    const auto found = std::find(items_.begin(), items_.end(), item);
    return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

void wxOutBar::SetSelection(int index) {
    if (index < 0 || index >= GetItemCount() || index == selection_) return;
    selection_ = index;
    for (wxOutBarItem* item : items_) item->Refresh(false);
}

void wxOutBar::SelectByUser(int index) {
    if (index < 0 || index >= GetItemCount() || index == selection_) return;
    SetSelection(index);
    wxCommandEvent event(wxEVT_LISTBOX, GetId());
    event.SetEventObject(this);
    event.SetInt(index);
    ProcessWindowEvent(event);
}

}  // namespace qb
