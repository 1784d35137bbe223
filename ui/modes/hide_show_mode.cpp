#include "ui/modes/hide_show_mode.h"

#include <wx/intl.h>

#include "doc/items/display/display_properties.h"
#include "doc/items/curves/envelope.h"
#include "doc/model/doc.h"
#include "ui/drawview/cursor_table.h"
#include "ui/views/item_target.h"

namespace qb {

namespace {

// The pick half-size around the pointer, in pixels.
constexpr int kHideShowPickPixels = 2;
// Highlight display kinds: a click would hide the item, or would show it.
constexpr int kWouldHideKind = 7;
constexpr int kWouldShowKind = 20;

// Shown on the canvas: shown by the document and by its own Visible property.
bool IsItemVisible(const ktItem& item, const ktItem::ItemLookup& lookup) {
    return item.IsShown(lookup, false) && item.GetDisplayProperties().GetVisible(item.GetDisplayKind());
}

}  // namespace

ktDrawView::HideShowMode::HideShowMode(ktDrawView* view)
    : view_(view), document_(view ? view->GetDoc() : nullptr) {
    if (document_) {
        documentLifetime_ = document_->GetLifetime();
        document_->InvalidateEnvelopes();
    }
}

ktDrawView::HideShowMode::~HideShowMode() {
    if (document_ && !documentLifetime_.expired()) document_->InvalidateEnvelopes();
}

void ktDrawView::HideShowMode::OnDeactivate() {
    // The mark of the last item under the pointer goes with the mode.
    if (ktDoc* doc = view_ ? view_->GetDoc() : nullptr) doc->ClearHighlight();
}

wxString ktDrawView::HideShowMode::GetStatusText() { return wxGetTranslation(wxS("Toggling Hidden")); }

wxCursor ktDrawView::HideShowMode::GetCursor() { return ktCursorTable::Get().Find(kCursorHideShow); }

void ktDrawView::HideShowMode::OnMouseEvent(wxMouseEvent& event) {
    ktDoc* doc = view_ ? view_->GetDoc() : nullptr;
    if (!doc || !view_->GetTransform()) return;
    view_->ShowDevicePointerPosition(event.GetPosition());
    const std::shared_ptr<ktItemTarget> target =
        view_->PickItemTarget(event.GetPosition(), kHideShowPickPixels, ktDrawView::kPickHiddenItems);
    // Only the item under the pointer carries the mark.
    if (!target) {
        doc->ClearHighlight();
        return;
    }
    if (event.GetEventType() == wxEVT_LEFT_DOWN) {
        ToggleHidden(target->GetItem());
        return;
    }
    doc->ClearHighlight();
    const std::shared_ptr<ktDoc::ItemLookup> lookup = view_->GetItemLookup();
    const ktItemPtr item = target->GetItem().lock();
    if (lookup && item) item->SetHighlightKind(IsItemVisible(*item, *lookup) ? kWouldHideKind : kWouldShowKind);
}

void ktDrawView::HideShowMode::ToggleHidden(const ktItemWeakRef& reference) {
    ktDoc* doc = view_ ? view_->GetDoc() : nullptr;
    const ktItemPtr item = reference.lock();
    if (!doc || !item) return;
    if (const std::shared_ptr<ktDoc::ItemLookup> lookup = view_->GetItemLookup()) {
        const bool shown = IsItemVisible(*item, *lookup);
        // Showing an item shows its hidden parents with it: one click, one undo step.
        ktDoc::CommandScope step(doc, shown ? wxGetTranslation(wxS("Hide Item")) : wxGetTranslation(wxS("Show Item")));
        bool changed = doc->SetItemHidden(reference, shown);
        if (!shown) {
            ktItemWeakList parents;
            item->GetParents(parents, *lookup);
            for (const ktItemWeakRef& parent : parents) changed = doc->SetItemHidden(parent, false) || changed;
            if (auto* envelope = dynamic_cast<ktEnvelope*>(item.get())) envelope->NotifyListeners(reference);
        }
        step.SetDiscard(!changed);
    }
    view_->OnUpdate(nullptr);
}

}  // namespace qb
