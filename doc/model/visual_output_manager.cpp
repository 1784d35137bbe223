/*
 * Collects the current result of each symbolic item about to be removed, sends a visitor with
 * those results through the document, and then selects the boxes the visitor listed as empty. The
 * results have to be read before the visit, because the visitor takes them over in its
 * constructor. Selecting waits until the visit is over, so no selection changes while items are
 * being visited.
 */
#include "doc/model/visual_output_manager.h"

#include "doc/items/boxes/plot_box.h"
#include "doc/items/symbolic_result.h"
#include "doc/items/boxes/table_box.h"
#include "doc/model/doc.h"

namespace qb {

void ktVisualOutputManager::BeforeRemoval(ktDoc& document, const ktItemWeakList& items,
                                          const std::shared_ptr<ktDocCommandScope>& /*step*/) {
    std::vector<ktResult> removed;
    for (const ktItemWeakRef& reference : items) {
        const ktItemPtr item = reference.lock();
        // An expired reference and an item of another kind both give null here and are skipped.
        auto* result = item ? dynamic_cast<ktItemSymbolicResult*>(item.get()) : nullptr;
        if (result == nullptr) continue;
        ktResult record;
        result->GetCurrentResult(record);
        removed.push_back(record);
    }
    // Also without removed outputs: a box that shows nothing already goes with the rest.
    ktVisualOutputRemoverVisitor remover(std::move(removed));
    document.VisitItems(remover, false);
    bool selected = false;
    for (const ktItemWeakRef& reference : remover.GetEmptyBoxes()) {
        if (const ktItemPtr box = reference.lock()) {
            box->SetSelected(true);
            selected = true;
        }
    }
    // One refresh after the loop serves all newly selected boxes.
    if (selected) document.RefreshViews();
}

void ktVisualOutputRemoverVisitor::VisitPlotBox(ktPlotBox& item, const ktItemWeakRef& self) {
    for (const ktResult& output : removed_) item.RemoveOutput(output);
    if (item.GetPlot()->GetOutputCount() == 0) emptyBoxes_.push_back(self);
}

void ktVisualOutputRemoverVisitor::VisitTableBox(ktTableBox& item, const ktItemWeakRef& self) {
    for (const ktResult& output : removed_) item.RemoveOutput(output);
    if (item.GetTable()->GetOutputCount() == 0) emptyBoxes_.push_back(self);
}

}  // namespace qb
