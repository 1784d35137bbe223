#include "ui/drawview/generators/item_generator.h"

#include "doc/items/attached_item.h"
#include "ui/drawview/generators/label_clearance.h"

namespace qb {

std::shared_ptr<ktDoc::CommandScope> ktDrawView::ItemGenerator::BeginCommand(ktDoc* document) const {
    // A new scope starts discarded: only a generator that made something records it.
    return std::make_shared<ktDoc::CommandScope>(document, GetUndoName());
}

void ktDrawView::ItemGenerator::Place(ktDrawView* /*view*/, const ktItemWeakRef& item) {
    const ktItemLock<ktAttachedItem> attached(item);
    if (!attached || attached->GetParentCount() != 1) return;
    // The point where the user picked the parent (a circle without one gives its own
    // position): what belongs to the whole parent is put there.
    if (const ktItemPtr parent = attached->GetParent(0).lock()) {
        s_point anchor;
        if (parent->GetAnchorPoint(anchor)) attached->MoveAttachedTo(anchor, false);
    }
    attached->FinishAttachedPlacement();
}

void ktDrawView::RunGenerator(ItemGenerator& generator) {
    ktDoc* document = GetDoc();
    if (!document) return;
    // Step first, then the hold: the hold is released first, so the figure is solved
    // before the step stores the state after it.
    std::shared_ptr<ktDoc::CommandScope> scope = generator.BeginCommand(document);
    auto lock = std::make_shared<ktDoc::UpdateLock>(document);

    ktItemWeakRef result;
    generator.Generate(result, document);
    const bool made = !result.expired();
    if (made) {
        scope->SetDiscard(false);
        // Also a reused item is changed: it is placed anew.
        document->Modify(true);
        generator.Place(this, result);
        if (generator.EditAfterCreate() && HasInPlaceEditing()) BeginEditNewItem(result, nullptr, true);
        if (generator.IsSymbolic()) document->UpdateSymbolicResult(result, false);
        ResetMode();
    }
    // Failure: no entry, nothing shown, the mode left as it was.
    lock.reset();
    // Solved, the new label shows its value and so has its size: where its placement left
    // a choice, it moves off what it covers, within the same step.
    if (made) ktLabelClearance(*this).Place(result);
    result.reset();
    scope.reset();
}

}  // namespace qb
