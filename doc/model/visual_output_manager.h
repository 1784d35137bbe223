#pragma once

// Plots and tables keep copies of the results they show, matched by output name. When
// measurements or expressions are deleted, ktVisualOutputManager takes their outputs out
// of every plot and table, and has the deletion take along every plot box or table box left
// with nothing to show (it selects them before the document removes the selection, so they
// go in the same step).

#include <vector>

#include "doc/items/item_visitor.h"
#include "doc/model/item_manager.h"
#include "doc/model/results/result.h"

namespace qb {

class ktVisualOutputManager : public ktItemManager {
public:
    void BeforeRemoval(ktDoc& document, const ktItemWeakList& items,
                       const std::shared_ptr<ktDocCommandScope>& step) override;
};

// Removes the given outputs from every plot box and table box it visits and lists the
// boxes left without an output.
class ktVisualOutputRemoverVisitor : public ktItemVisitor {
public:
    explicit ktVisualOutputRemoverVisitor(std::vector<ktResult> removed) : removed_(std::move(removed)) {}

    void VisitPlotBox(ktPlotBox& item, const ktItemWeakRef& self) override;
    void VisitTableBox(ktTableBox& item, const ktItemWeakRef& self) override;

    const ktItemWeakList& GetEmptyBoxes() const { return emptyBoxes_; }

private:
    std::vector<ktResult> removed_;
    ktItemWeakList emptyBoxes_;
};

}  // namespace qb
