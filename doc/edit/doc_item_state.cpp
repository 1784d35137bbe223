// ktDoc: hiding, showing and pinning items, and dragging an infinite line. Each is one
// undoable step; hiding and showing is also the first thing an add does to the
// equivalent item it finds, so a hidden equivalent comes back instead of a duplicate.

#include "doc/edit/hidden_items_visitor.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/graph/gline.h"

#include <wx/intl.h>

namespace qb {

namespace {

const ktPropertyMask kHiddenItemsVisibleFlags = ktPropertyMask::Of({kVisibleFlag});

}  // namespace

bool ktDoc::SetItemHidden(const ktItemWeakRef& item, bool hidden) {
    const ktItemPtr locked = item.lock();
    if (!locked) return false;
    CommandScope step(this, hidden ? wxGetTranslation(wxS("Hide Item")) : wxGetTranslation(wxS("Show Item")));
    ktDisplayProperties properties = locked->GetDisplayProperties();
    // Only a visible item can be hidden and only a hidden one shown; anything else
    // leaves the step discarded and so leaves no undo entry.
    if (properties.GetVisible(locked->GetDisplayKind()) != hidden) return false;
    properties.SetVisible(!hidden);
    locked->SetDisplayProperties(properties);
    Modify(true);
    step.SetDiscard(false);
    return true;
}

bool ktDoc::ToggleItemPinned(const ktItemWeakRef& item) {
    const ktItemPtr locked = item.lock();
    if (!locked) return false;
    ktDisplayProperties properties = locked->GetDisplayProperties();
    const bool pinned = properties.GetPinned(locked->GetDisplayKind());
    CommandScope step(this, pinned ? wxGetTranslation(wxS("Unpin item")) : wxGetTranslation(wxS("Pin item")));
    properties.SetPinned(!pinned);
    locked->SetDisplayProperties(properties);
    Modify(true);
    step.SetDiscard(false);
    return true;
}

bool ktDoc::DragLine(const ktItemWeakRef& line, const s_line& newLine, const s_point& anchor) {
    const ktItemPtr locked = line.lock();
    if (!locked) return false;
    const HBGObject object = locked->GetEngineObject();
    if (!object) return false;
    constraint_engine* engine = GetEngine();
    if (engine == nullptr) return false;

    CommandScope step(this, wxGetTranslation(wxS("Drag Selection")));
    // The engine turns the line about the anchor while it solves; afterwards the line
    // keeps the reference point it had, so later drags start from where the user sees it.
    auto* straight = dynamic_cast<gline*>(object.get());
    const s_point reference = straight != nullptr ? straight->reference_point() : s_point();
    if (!engine->MoveLine(object, newLine, anchor)) {
        // The engine refuses anything but an infinite line: nothing changed, so the step
        // stores nothing and the document stays unmodified.
        return false;
    }
    SolveAndRefresh(true);
    if (straight != nullptr) straight->set_reference_point(reference);
    Modify(true);
    UpdateAllViews();
    step.SetDiscard(false);
    return true;
}

int ktDoc::CountHiddenItems() {
    HiddenItemsVisitor counter(false);
    VisitItems(counter, false);
    return counter.GetCount();
}

// --- HiddenItemsVisitor ------------------------------------------------------------------

void ktDoc::HiddenItemsVisitor::Visit(ktItem& item, const ktItemWeakRef& self) {
    const ktDisplayProperties& properties = item.GetDisplayProperties();
    if (!properties.HasAnyOf(kHiddenItemsVisibleFlags)) return;
    if (properties.GetVisible(item.GetDisplayKind())) return;
    if (showing_) {
        ktDisplayProperties shown = properties;
        shown.RemoveFromPropertyMask(kHiddenItemsVisibleFlags);
        item.SetDisplayProperties(shown);
    }
    ++count_;
    items_.push_back(self);
}

// The axes are shown and hidden by their own command, never as hidden items.
void ktDoc::HiddenItemsVisitor::VisitLineAxis(ktLineAxis&, const ktItemWeakRef&) {}

}  // namespace qb
