// ktDoc: dragging the selection. The draw view's drag mode moves the selection in many
// small steps while the button is held and closes the drag with one more step; the nudge
// keys and the line grip use the same move.

#include <vector>

#include "doc/items/attached_item.h"
#include "doc/items/line_items.h"
#include "doc/model/doc.h"
#include "doc/model/item_set.h"
#include "doc/model/selection_list.h"
#include "engine/constraint/constraint_engine.h"

namespace qb {

namespace {

// The selected axis lines leave the selection for the length of one drag step, so that
// dragging everything never moves the coordinate system. The draw order's list is read
// in place and only the selected items are asked whether they are axes: a visitor's walk
// would hand out a counted reference to every item of the figure at each move.
class SetAsideSelectedAxes {
public:
    explicit SetAsideSelectedAxes(const ktDocItemSet* items) {
        if (items == nullptr) return;
        for (const ktItemPtr& item : items->DrawOrder().Items()) {
            if (!item->IsSelected()) continue;
            if (auto* axis = dynamic_cast<ktLineAxis*>(item.get())) setAside_.push_back(axis);
        }
        // Deselected after the walk, in case a deselection reaches the list walked.
        for (ktLineAxis* axis : setAside_) axis->SetSelected(false);
    }
    ~SetAsideSelectedAxes() {
        for (ktLineAxis* axis : setAside_) axis->SetSelected(true);
    }
    SetAsideSelectedAxes(const SetAsideSelectedAxes&) = delete;
    SetAsideSelectedAxes& operator=(const SetAsideSelectedAxes&) = delete;

private:
    std::vector<ktLineAxis*> setAside_;
};

}  // namespace

void ktDoc::DragSelection(const s_point& from, const s_point& to, const s_point& viewFrom, const s_point& viewTo) {
    // Inside a step that holds the whole drag (the drag mode's, a nudge's, a grip's), the
    // moves place the figure with numbers only: the exact values are built once, when that
    // step ends (EndCommand). A move on its own builds them at once.
    const bool heldDrag = commandDepth_ > 0 && dragExactValuesDeferred_;
    CommandScope step(this, wxGetTranslation(wxS("Drag Selection")));
    {
        const SetAsideSelectedAxes axes(GetItemSet());
        MarkSelectionOutOfDate();
        // A move the figure cannot follow is not made: the solve puts back these values.
        KeepValuesBeforeSolve();
        if (constraint_engine* engine = GetEngine(); engine && engine->DragSelection(to - from)) {
            struct DeferExactValues {
                constraint_engine& engine;
                DeferExactValues(constraint_engine& e, bool on) : engine(e) { engine.SetDeferExactValues(on); }
                ~DeferExactValues() { engine.SetDeferExactValues(false); }
            } defer(*engine, heldDrag);
            SolveAndRefresh(true);
        }
        valuesKept_ = false;
        valuesBeforeSolve_.clear();
        const ktItemWeakList selected = GetSelectedItems();
        const int count = static_cast<int>(selected.size());
        for (const ktItemWeakRef& reference : selected) {
            const ktItemPtr item = reference.lock();
            if (!item) continue;
            item->DragBy(from, to, count);
            item->DragBoxBy(viewFrom, viewTo, count);
        }
    }
    MarkSelectionOutOfDate();
    Modify(true);
    UpdateAllViews();
    step.SetDiscard(false);
}

ktItemWeakRef ktDoc::GetSingleSelectedItem() {
    const ktItemWeakList selected = GetSelectedItems();
    return selected.size() == 1 ? selected.front() : ktItemWeakRef();
}

}  // namespace qb
