#include "ui/drawview/output_window.h"

#include <memory>
#include <vector>

#include <wx/aui/auibook.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/scrolwin.h>

#include "doc/items/item.h"
#include "doc/items/item_visitor.h"
#include "doc/model/doc.h"
#include "doc/model/item_set.h"
#include "doc/model/results/result.h"
#include "doc/model/results/result_options.h"
#include "ui/draw/dv_dc.h"
#include "ui/notation/expression_bitmaps.h"
#include "ui/views/item_style.h"
#include "ui/views/result_image.h"

namespace qb {

namespace {

constexpr int kMargin = 6;
constexpr int kScrollStep = 20;
const wxSize kTabPictureSize(32, 16);

// The results the document shows in the output window, in drawing order.
std::vector<std::pair<ktItemPtr, int>> ResultsForOutput(ktDoc& document) {
    std::vector<std::pair<ktItemPtr, int>> shown;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items()) {
        const int count = item->HasResult();
        if (count <= 0) continue;
        ktResultOptions options;
        if (!item->GetOutputName(options) || !options.GetShowInOutput()) continue;
        for (int index = 0; index < count; ++index) shown.emplace_back(item, index);
    }
    return shown;
}

}  // namespace

// One result, typeset with its name; scrolls when it is larger than the pane. A selected
// item's result is drawn on the selection's colour. A click into the page selects the
// result's item, as choosing its tab does.
class ktOutputWindow::MeasurementPage : public wxScrolledWindow {
public:
    MeasurementPage(wxWindow* parent, const ktItemPtr& item, int index, std::weak_ptr<const Handler> handler)
        : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL),
          item_(item),
          index_(index),
          handler_(std::move(handler)) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        SetScrollRate(kScrollStep, kScrollStep);
        Bind(wxEVT_PAINT, &MeasurementPage::OnPaint, this);
        Bind(wxEVT_LEFT_DOWN, &MeasurementPage::OnLeftDown, this);
    }
    const ktItemWeakRef& GetItem() const { return item_; }
    int GetIndex() const { return index_; }
    // The name of the shown result: the result's own, else the item's output name; false
    // when the item is gone or has no result.
    bool GetResultName(HBName& name) const {
        const ktItemPtr item = item_.lock();
        ktResultOptions options;
        if (!item || !item->GetOutputName(options)) return false;
        ktResult result;
        item->GetDisplayResult(result, index_);
        name = result.GetName().GetText().empty() ? options.name : result.GetName();
        return true;
    }
    wxString GetTitle() const {
        HBName name;
        return GetResultName(name) ? wxString(name.GetText()) : wxString();
    }
    // The tab's picture: the name typeset, black on white, at the top left of a picture of
    // at least 32 x 16 pixels (wider or taller when the name needs it, so that no name is
    // cut off); white is its mask, so the tab's own colour shows around the name.
    wxBitmap MakeTabPicture() const {
        HBName name;
        const bool named = GetResultName(name);
        const wxFont font = *wxNORMAL_FONT;
        const wxSize typeset = named ? MeasureTypesetName(name, &font) : wxSize();
        const wxString text = named ? wxString(name.GetText()) : wxString();
        wxSize size = typeset;
        if (size.x <= 0 && !text.empty()) {
            wxMemoryDC measure;
            measure.SetFont(font);
            size = measure.GetTextExtent(text);
        }
        size.IncTo(kTabPictureSize);
        wxBitmap picture(size, 24);
        if (typeset.x > 0)
            RenderTypesetNameToBitmap(picture, name, &font, *wxBLACK, wxWHITE_BRUSH);
        else
            RenderTextToBitmap(picture, text, &font, *wxBLACK, wxWHITE_BRUSH);
        picture.SetMask(new wxMask(picture, *wxWHITE));
        return picture;
    }

private:
    // Only the press acts, and it is not passed on: a click into a page does nothing but
    // choose its item. An item selected already stays as it is (with the others selected
    // beside it).
    void OnLeftDown(wxMouseEvent& /*event*/) {
        const ktItemPtr item = item_.lock();
        const std::shared_ptr<const Handler> handler = handler_.lock();
        if (!item || item->IsSelected() || !handler || !handler->pageChosen) return;
        handler->pageChosen(item_);
    }

    void OnPaint(wxPaintEvent& /*event*/) {
        wxAutoBufferedPaintDC paint(this);
        DoPrepareDC(paint);
        paint.SetBackground(*wxWHITE_BRUSH);
        paint.Clear();
        const ktItemPtr item = item_.lock();
        if (!item) return;
        ktResult result;
        item->GetDisplayResult(result, index_);
        dvDC dc(&paint);
        const dvMathStyle style = MakeItemMathStyle(item.get(), nullptr);
        const int flags = ktResultDisplay::kWithName | ktResultDisplay::kForOutputWindow;
        const ktResultImage image;
        const wxRect bounds = image.GetBounds(&dc, &result, wxPoint(kMargin, kMargin), style, flags);
        if (item->IsSelected()) {
            paint.SetPen(*wxTRANSPARENT_PEN);
            paint.SetBrush(wxBrush(wxColour(200, 220, 255)));
            wxRect shade = bounds;
            shade.Inflate(kMargin / 2);
            paint.DrawRoundedRectangle(shade, kMargin);
        }
        image.Draw(&dc, &result, wxPoint(kMargin, kMargin), style, flags);
        const wxSize wanted(bounds.GetRight() + kMargin, bounds.GetBottom() + kMargin);
        if (wanted != GetVirtualSize()) SetVirtualSize(wanted);
    }

    ktItemWeakRef item_;
    int index_;
    std::weak_ptr<const Handler> handler_;
};

ktOutputWindow::ktOutputWindow(wxWindow* parent, Handler handler)
    : handler_(std::make_shared<const Handler>(std::move(handler))) {
    notebook_ = new wxAuiNotebookEx(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS |
                                        wxAUI_NB_CLOSE_ON_ACTIVE_TAB | wxAUI_NB_MIDDLE_CLICK_CLOSE);
    notebook_->Hide();
    notebook_->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &ktOutputWindow::OnPageChanged, this);
    notebook_->Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &ktOutputWindow::OnPageClose, this);
}

bool ktOutputWindow::HasResultsForOutput(ktDoc& document) { return !ResultsForOutput(document).empty(); }

bool ktOutputWindow::IsEmpty() const { return GetPageCount() == 0; }

int ktOutputWindow::GetPageCount() const { return notebook_ ? static_cast<int>(notebook_->GetPageCount()) : 0; }

ktOutputWindow::MeasurementPage* ktOutputWindow::PageAt(int page) const {
    if (page < 0 || page >= GetPageCount()) return nullptr;
    return dynamic_cast<MeasurementPage*>(notebook_->GetPage(static_cast<size_t>(page)));
}

std::pair<ktItemWeakRef, int> ktOutputWindow::GetPageResult(int page) const {
    const MeasurementPage* found = PageAt(page);
    return found ? std::make_pair(found->GetItem(), found->GetIndex()) : std::make_pair(ktItemWeakRef(), -1);
}

wxString ktOutputWindow::GetPageTitle(int page) const {
    const MeasurementPage* shown = PageAt(page);
    return shown ? shown->GetTitle() : wxString();
}

wxBitmap ktOutputWindow::GetPageIcon(int page) const {
    return PageAt(page) ? notebook_->GetPageBitmap(static_cast<size_t>(page)) : wxBitmap();
}

void ktOutputWindow::AddPage(const ktItemPtr& item, int index) {
    auto* page = new MeasurementPage(notebook_.get(), item, index, handler_);
    busy_ = true;
    // The tab shows the name as a picture, not as a caption.
    notebook_->AddPage(page, wxString(), item->IsSelected(), page->MakeTabPicture());
    busy_ = false;
    const int added = GetPageCount() - 1;
    notebook_->SetPageToolTip(static_cast<size_t>(added), page->GetTitle());
    tabNames_[page] = page->GetTitle();
}

void ktOutputWindow::RefreshPageIcon(int page) {
    MeasurementPage* shown = PageAt(page);
    if (!shown) return;
    const wxString title = shown->GetTitle();
    if (tabNames_[shown] == title) return;
    tabNames_[shown] = title;
    notebook_->SetPageBitmap(static_cast<size_t>(page), shown->MakeTabPicture());
    notebook_->SetPageToolTip(static_cast<size_t>(page), title);
}

bool ktOutputWindow::SyncPages(ktDoc& document) {
    if (!notebook_) return false;
    const std::vector<std::pair<ktItemPtr, int>> wanted = ResultsForOutput(document);
    bool changed = false;
    // Pages whose result is no longer wanted leave, highest index first.
    for (int page = GetPageCount() - 1; page >= 0; --page) {
        const MeasurementPage* shown = PageAt(page);
        const ktItemPtr item = shown ? shown->GetItem().lock() : nullptr;
        bool keep = false;
        for (const auto& [candidate, index] : wanted) keep = keep || (candidate == item && index == shown->GetIndex());
        if (keep) continue;
        tabNames_.erase(PageAt(page));
        busy_ = true;
        notebook_->DeletePage(static_cast<size_t>(page));
        busy_ = false;
        changed = true;
    }
    for (const auto& [item, index] : wanted) {
        bool present = false;
        for (int page = 0; page < GetPageCount() && !present; ++page) {
            const MeasurementPage* shown = PageAt(page);
            present = shown->GetItem().lock() == item && shown->GetIndex() == index;
        }
        if (present) continue;
        AddPage(item, index);
        changed = true;
    }
    // The names may have changed, and the values: every tab shows its result as it is.
    for (int page = 0; page < GetPageCount(); ++page) {
        RefreshPageIcon(page);
        PageAt(page)->Refresh(false);
    }
    return changed;
}

void ktOutputWindow::SelectPagesOf(const ktItemWeakRef& item) {
    const ktItemPtr wanted = item.lock();
    if (!wanted) return;
    for (int page = 0; page < GetPageCount(); ++page) {
        if (PageAt(page)->GetItem().lock() != wanted) continue;
        if (notebook_->GetSelection() == page) continue;
        busy_ = true;
        notebook_->SetSelection(static_cast<size_t>(page));
        busy_ = false;
    }
}

void ktOutputWindow::OnPageChanged(wxAuiNotebookEvent& event) {
    event.Skip();
    if (busy_ || !handler_->pageChosen) return;
    if (const MeasurementPage* page = PageAt(event.GetSelection())) handler_->pageChosen(page->GetItem());
}

void ktOutputWindow::OnPageClose(wxAuiNotebookEvent& event) {
    // The view takes the result out of the output window; the next sync removes the page.
    // Afterwards: the notebook is still at work on the tab being closed.
    event.Veto();
    const MeasurementPage* page = PageAt(event.GetSelection());
    if (!page || !handler_->pageClosed) return;
    notebook_->CallAfter([closed = handler_->pageClosed, item = page->GetItem()] { closed(item); });
}

}  // namespace qb
