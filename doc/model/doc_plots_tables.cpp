// ktDoc: keeping plot boxes and table boxes in step with the document's results, output
// names and variables. The boxes hold copies of the results they show (matched by output
// name); a box that can show nothing any more is deleted rather than left with stale data.

#include <string>

#include "doc/items/item_visitor.h"
#include "doc/items/boxes/plot_box.h"
#include "doc/items/boxes/table_box.h"
#include "doc/model/doc.h"

namespace qb {

namespace {

// The plot boxes and table boxes, in the order of the visit.
class CollectOutputBoxesVisitor : public ktItemVisitor {
public:
    void VisitPlotBox(ktPlotBox& /*item*/, const ktItemWeakRef& self) override { boxes.push_back(self); }
    void VisitTableBox(ktTableBox& /*item*/, const ktItemWeakRef& self) override { boxes.push_back(self); }

    ktItemWeakList boxes;
};

// Hands every current result to the boxes and lists the plot boxes left without output.
class UpdatePlotAndTableResultVisitor : public ktItemVisitor {
public:
    UpdatePlotAndTableResultVisitor(const ktResultMap& measures, const ktResultMap& expressions)
        : measures_(measures), expressions_(expressions) {}

    void VisitTableBox(ktTableBox& item, const ktItemWeakRef& /*self*/) override {
        for (const auto& entry : measures_) item.OnResult(entry.second);
        for (const auto& entry : expressions_) item.OnResult(entry.second);
    }
    void VisitPlotBox(ktPlotBox& item, const ktItemWeakRef& self) override {
        for (const auto& entry : measures_) item.OnResult(entry.second);
        for (const auto& entry : expressions_) item.OnResult(entry.second);
        if (item.PruneOutputs()) emptyPlots.push_back(self);
    }

    ktItemWeakList emptyPlots;

private:
    const ktResultMap& measures_;
    const ktResultMap& expressions_;
};

// Rebinds the boxes whose variable the engine still has and lists the others. The engine's
// variables are read at the first box only: the engine reports changes often (every solve
// that moved a variable), and most documents hold no box.
class UpdatePlotsAndTablesVisitor : public ktItemVisitor {
public:
    explicit UpdatePlotsAndTablesVisitor(ktDoc& document) : document_(document) {}

    void VisitPlotBox(ktPlotBox& item, const ktItemWeakRef& self) override {
        if (item.UsesVariable(Values())) {
            item.RefreshLayers(Values());
        } else {
            orphans.push_back(self);
        }
    }
    void VisitTableBox(ktTableBox& item, const ktItemWeakRef& self) override {
        if (item.UsesVariable(Values())) {
            item.RefreshCells(Values());
        } else {
            orphans.push_back(self);
        }
    }

    ktItemWeakList orphans;

private:
    const VariableValueArray& Values() {
        if (!valuesRead_) {
            document_.GetEngineVariableValues(values_);
            valuesRead_ = true;
        }
        return values_;
    }

    ktDoc& document_;
    VariableValueArray values_;
    bool valuesRead_ = false;
};

class UpdatePlotAndTableResultNameVisitor : public ktItemVisitor {
public:
    UpdatePlotAndTableResultNameVisitor(const std::wstring& oldName, const std::wstring& newName)
        : oldName_(oldName), newName_(newName) {}

    void VisitPlotBox(ktPlotBox& item, const ktItemWeakRef& /*self*/) override { item.RenameOutput(oldName_, newName_); }
    void VisitTableBox(ktTableBox& item, const ktItemWeakRef& /*self*/) override {
        item.RenameOutput(oldName_, newName_);
    }

private:
    const std::wstring& oldName_;
    const std::wstring& newName_;
};

// Deletes the boxes as one removal, leaving the user's selection as it was.
void DeleteBoxesKeepingSelection(ktDoc& document, const ktItemWeakList& boxes) {
    if (boxes.empty()) return;
    const ktItemWeakList remembered = document.GetSelectedItems();
    document.SelectItems(boxes, true, true);
    document.MarkSelectionOutOfDate();
    document.DeleteSelectedItems();
    document.SelectItems(remembered, true, true);
    document.MarkSelectionOutOfDate();
}

}  // namespace

void ktDoc::RefreshPlotsAndTables() {
    // Every finished evaluation asks, and most documents hold no box: the results are
    // gathered only when there is one to hand them to.
    CollectOutputBoxesVisitor collect;
    VisitItems(collect, false);
    if (collect.boxes.empty()) return;
    ktResultMap measures;
    ktResultMap expressions;
    GetMeasurementsAndExpressions(measures, expressions);
    UpdatePlotAndTableResultVisitor update(measures, expressions);
    for (const ktItemWeakRef& box : collect.boxes) {
        if (const ktItemPtr item = box.lock()) item->Accept(update, box);
    }
    DeleteBoxesKeepingSelection(*this, update.emptyPlots);
}

void ktDoc::UpdatePlotsAndTables() {
    if (IsLoading()) return;
    UpdatePlotsAndTablesVisitor update(*this);
    VisitItems(update, false);
    DeleteBoxesKeepingSelection(*this, update.orphans);
}

void ktDoc::UpdatePlotAndTableResultName(const std::wstring& oldName, const std::wstring& newName) {
    UpdatePlotAndTableResultNameVisitor rename(oldName, newName);
    VisitItems(rename, false);
}

}  // namespace qb
