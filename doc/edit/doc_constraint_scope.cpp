// ktDoc::ConstraintScope: the frame of constraint and annotation actions. Unlike a plain
// step, its step outlives it when the solve that follows finds the figure over-
// constrained: the report it leaves shares the step, the failed solve keeps the report,
// and the draw view resolves the conflict inside that same undoable step.

#include "doc/model/doc.h"

#include <wx/intl.h>

#include <exception>

namespace qb {

ktDoc::ConstraintScope::ConstraintScope(ktDoc* document, const wxString& action)
    : document_(document), uncaught_(std::uncaught_exceptions()) {
    hold_ = std::make_unique<UpdateLock>(document_);
    if (document_ != nullptr) ++document_->constraintScopes_;
    step_ = std::make_shared<CommandScope>(document_, wxGetTranslation(action));
}

ktDoc::ConstraintScope::~ConstraintScope() {
    // Left by an exception, the action made nothing for a solve to report on: no report
    // keeps its step open past the exception.
    const bool unwinding = std::uncaught_exceptions() > uncaught_;
    if (document_ != nullptr && --document_->constraintScopes_ == 0 && !unwinding) {
        auto report = std::make_shared<ConstraintReport>();
        report->item = item_;
        report->step = step_;
        report->whileReading = document_->IsLoading();
        document_->pendingReport_ = std::move(report);
    }
    // The hold first: the solve it may start sees the report while the step is open.
    hold_.reset();
    step_.reset();
    item_.reset();
}

void ktDoc::ConstraintScope::SetItem(const ktItemWeakRef& item) {
    item_ = item;
    step_->SetDiscard(false);
    if (document_ != nullptr) document_->MarkSymbolicResultsPending();
}

}  // namespace qb
