// ktDoc: what the draw view does with the selection and with hidden items as a whole:
// showing every hidden item, hiding the axes, hiding or showing the selection, the engine
// objects behind the selection (for the item generators) and the result-size stepping.

#include "doc/edit/hidden_items_visitor.h"
#include "doc/items/line_items.h"
#include "doc/model/results/result.h"
#include "doc/model/results/result_manager.h"

#include <algorithm>
#include <vector>

#include <wx/intl.h>

namespace qb {

namespace {

// The axis lines, hidden or shown one by one; counts the lines that changed.
class HideAxesVisitor : public ktItemVisitor {
public:
    HideAxesVisitor(ktDoc& document, bool hidden) : document_(document), hidden_(hidden) {}
    void Visit(ktItem& /*item*/, const ktItemWeakRef& /*self*/) override {}
    void VisitLineAxis(ktLineAxis& /*item*/, const ktItemWeakRef& self) override {
        if (document_.SetItemHidden(self, hidden_)) ++total_;
    }
    int GetTotal() const { return total_; }

private:
    ktDoc& document_;
    bool hidden_;
    int total_ = 0;
};

// The engine objects of the live items, in order; false when an item is gone or has no
// object.
bool SelectedEngineObjects(std::initializer_list<std::pair<const ktItemWeakRef*, HBGObject*>> entries) {
    bool complete = true;
    for (const auto& [item, object] : entries) {
        const ktItemPtr locked = item->lock();
        *object = locked ? locked->GetEngineObject() : HBGObject();
        complete = complete && *object;
    }
    return complete;
}

}  // namespace

bool ktDoc::ShowHiddenItems() {
    CommandScope step(this, wxGetTranslation(wxS("Show Hidden Items")));
    HiddenItemsVisitor showing(true);
    VisitItems(showing, false);
    if (showing.GetCount() < 1) return false;
    Modify(true);
    step.SetDiscard(false);
    UpdateAllViews();
    return true;
}

void ktDoc::HideAxes(bool hidden) {
    const bool wasModified = IsModified();
    {
        // The step stays discarded, and so do the nested hide and show steps: no entry.
        CommandScope step(this, wxGetTranslation(wxS("Hide Axes")));
        HideAxesVisitor axes(*this, hidden);
        VisitItems(axes, false);
        if (axes.GetTotal() > 0) UpdateAllViews();
    }
    Modify(wasModified);
}

bool ktDoc::SetSelectedItemsHidden(bool hidden) {
    CommandScope step(this, hidden ? wxGetTranslation(wxS("Hide Selected Items"))
                                   : wxGetTranslation(wxS("Show Selected Items")));
    int changed = 0;
    for (const ktItemWeakRef& item : GetSelectedItems())
        if (SetItemHidden(item, hidden)) ++changed;
    if (changed > 0) {
        Modify(true);
        step.SetDiscard(false);
    }
    DeselectAll();
    return changed > 0;
}

bool ktDoc::CopySelectedItems(ktItemWeakList& items) {
    items = GetSelectedItems();
    return !items.empty();
}

bool ktDoc::GetSelectedEngineObject(HBGObject& object) {
    object = HBGObject();
    ktItemWeakRef item;
    if (!GetSingleSelection(item)) return false;
    const ktItemPtr locked = item.lock();
    if (!locked) return false;
    object = locked->GetEngineObject();
    return true;
}

bool ktDoc::GetTwoSelectedEngineObjects(HBGObject& first, HBGObject& second) {
    first = second = HBGObject();
    ktItemWeakRef a;
    ktItemWeakRef b;
    if (!GetTwoSelections(a, b)) return false;
    return SelectedEngineObjects({{&a, &first}, {&b, &second}});
}

bool ktDoc::GetPointAndOtherEngineObjects(HBGObject& point, HBGObject& other) {
    point = other = HBGObject();
    ktItemWeakRef a;
    ktItemWeakRef b;
    if (!GetPointAndOtherSelection(a, b)) return false;
    return SelectedEngineObjects({{&a, &point}, {&b, &other}});
}

bool ktDoc::GetThreeSelectedEngineObjects(HBGObject& first, HBGObject& second, HBGObject& third) {
    first = second = third = HBGObject();
    ktItemWeakRef a;
    ktItemWeakRef b;
    ktItemWeakRef c;
    if (!GetThreeSelections(a, b, c)) return false;
    return SelectedEngineObjects({{&a, &first}, {&b, &second}, {&c, &third}});
}

int ktDoc::GetSelectedResultSize(bool& found) {
    found = false;
    const ktItemPtr item = GetSingleSelectedItem().lock();
    if (!item || item->HasResult() <= 0) return 0;
    ktResult result;
    item->GetResult(result, 0);
    found = true;
    return result.GetValue().GetSize();
}

std::vector<int> ktDoc::GetSelectedResultSizes() {
    std::vector<int> sizes;
    for (const ktItemWeakRef& reference : GetSelectedItems()) {
        const ktItemPtr item = reference.lock();
        if (!item || item->HasResult() <= 0) continue;
        ktResult result;
        item->GetResult(result, 0);
        sizes.push_back(result.GetValue().GetSize());
    }
    return sizes;
}

bool ktDoc::StepResultSizeLevel(bool down) {
    const std::vector<int> sizes = GetSelectedResultSizes();
    if (sizes.empty()) return false;
    // Down: every selected result stops fitting, so the smallest decides; up: every one
    // fits, so the largest decides.
    const int size = down ? *std::min_element(sizes.begin(), sizes.end()) : *std::max_element(sizes.begin(), sizes.end());
    const int current = GetResultSizeLevel();
    if (down) {
        // The highest level whose limit is below the size: the result no longer fits.
        int level = 6;
        while (level >= 0 && ktResultManager::MaxDiagramWeightForLevel(level) >= size) --level;
        if (level < current) SetResultSizeLevel(level);
    } else {
        // The lowest level whose limit holds the size: the result fits.
        int level = 0;
        while (level <= 6 && ktResultManager::MaxDiagramWeightForLevel(level) < size) ++level;
        if (level > current) SetResultSizeLevel(level);
    }
    return true;
}

}  // namespace qb
