// ktDoc: symbolic results. Output names come from the engine's name table through the
// document's result manager; evaluations finish on worker threads and reach the document
// as queued events, which cache complete values by evaluation index and update the views.

#include <vector>

#include "doc/items/item_visitor.h"
#include "doc/model/doc.h"
#include "doc/model/results/expression_rename.h"
#include "doc/model/selection_list.h"

namespace qb {

namespace {

// Collects the evaluations of every item with a symbolic result.
class CollectEvaluationsVisitor : public ktItemVisitor {
public:
    void Visit(ktItem& item, const ktItemWeakRef& /*self*/) override {
        if (auto* result = dynamic_cast<ktItemSymbolicResult*>(&item)) {
            evaluations.push_back(&result->GetEvaluation());
        }
    }
    std::vector<ktBackgroundEvaluate*> evaluations;
};

// The symbolic-result base of an item, or null.
ktItemSymbolicResult* SymbolicResultOf(ktItem& item) {
    return dynamic_cast<ktItemSymbolicResult*>(&item);
}

}  // namespace

ktItemSymbolicResult::Record ktDoc::MakeResultRecord(const ktResultOptions& options) const {
    return ktItemSymbolicResult::Record{resultManager_, resultHandler_, options};
}

void ktDoc::OnResultChanged(ktResultChangedEvent& event) {
    // Partial and empty results are not cached: the views read the current value from
    // each item's evaluation when they redraw.
    if (event.GetState() == ktResult::kStateComplete) {
        resultCache_.Store(event.GetIndex(), event.GetHandOver());
        RefreshPlotsAndTables();
    }
    MarkSelectionOutOfDate();
    UpdateAllViews();
}

void ktDoc::StopAllEvaluations() {
    if (!itemSet_) return;
    CollectEvaluationsVisitor collect;
    itemSet_->Visit(collect, 0);
    ktBackgroundEvaluate::StopMany(collect.evaluations);
}

bool ktDoc::RenameResult(const ktItemWeakRef& item, const wxString& name) {
    const ktItemPtr locked = item.lock();
    if (!locked) return false;
    ktItemSymbolicResult* result = SymbolicResultOf(*locked);
    if (result == nullptr) return RenameObject(locked->GetEngineObject(), name, false);

    const std::wstring oldText = result->GetResultGenerator().GetOutputName().GetText();
    const std::wstring newText = name.ToStdWstring();
    if (oldText == newText) return false;
    if (!result->GetResultGenerator().SetOutputName(HBName(newText))) return false;
    RenameInExpressions(wxString(oldText), name);
    UpdatePlotAndTableResultName(oldText, newText);
    // The output name is written to the file: a rename that is not saved would be lost.
    Modify(true);
    UpdateAllViews();
    return true;
}

bool ktDoc::RenameInExpressions(const wxString& oldName, const wxString& newName) {
    std::vector<ktItemWeakRef> expressions;
    GetExpressionsVisitor collect(expressions);
    VisitItems(collect);
    bool changed = false;
    for (const ktItemWeakRef& expression : expressions) {
        if (const ktItemPtr item = expression.lock()) {
            changed = RenameInExpressionItem(*item, HBName(oldName.ToStdWstring()),
                                             HBName(newName.ToStdWstring())) ||
                      changed;
        }
    }
    return changed;
}

}  // namespace qb
