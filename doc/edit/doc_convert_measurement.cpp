// ktDoc: switching a measure between its symbolic and its real value. The value mode is
// fixed when a measure is made, so the switch replaces the measure with one of the same
// kind on the same items in the other mode; the new one keeps the old one's output name
// (expressions that use the name go on working), result options, display properties and
// label placement. Only the converted measure leaves the document: the rest of the
// selection is not the command's business.

#include "doc/edit/quantity_forms.h"
#include "doc/items/attached_item.h"
#include "doc/items/item_visitor.h"
#include "doc/items/symbolic_result.h"
#include "doc/model/doc.h"
#include "doc/model/results/result.h"

#include <wx/intl.h>

namespace qb {

class ktDoc::ConvertMeasurementVisitor : public ktItemVisitor {
public:
    explicit ConvertMeasurementVisitor(ktDoc* document) : document_(document) {}

    // Reads what the new measure takes over and opens the step; the measure itself is
    // removed and replaced by Replace, once nothing holds it any more.
    void Visit(ktItem& item, const ktItemWeakRef& self) override {
        if (document_ == nullptr) return;
        quantity_ = DescribeQuantity(item, self);
        forms_ = FindQuantityForms(quantity_.kind);
        if (quantity_.form != ktQuantity::kMeasure || forms_ == nullptr || !forms_->addMeasure) return;
        Prepare(item, quantity_.valueMode);
    }

    // The old measure goes (its output name is free once it is destroyed, so the caller
    // must hold no reference to it), then the new one is added and finished.
    void Replace(const ktItemWeakRef& old) {
        if (!HasRun()) return;
        Remove(old);
        newMeasure_ = forms_->addMeasure(*document_, quantity_, targetMode_, options_);
        Finish(quantity_.kind);
    }

    bool HasRun() const { return step_ != nullptr; }
    const ktItemWeakRef& GetNewMeasure() const { return newMeasure_; }

private:
    void Prepare(ktItem& item, int valueMode) {
        targetMode_ = valueMode == ktItemSymbolicResult::kSymbolicMode ? ktItemSymbolicResult::kRealMode
                                                                        : ktItemSymbolicResult::kSymbolicMode;
        step_ = std::make_shared<CommandScope>(document_, targetMode_ == ktItemSymbolicResult::kRealMode
                                                              ? wxGetTranslation(wxS("Convert to Real"))
                                                              : wxGetTranslation(wxS("Convert to Symbolic")));
        hold_ = std::make_unique<UpdateLock>(document_);
        // The new measure asks for exactly the name the old one shows.
        item.GetOutputName(options_);
        ktResult current;
        item.GetResult(current, 0);
        if (!current.name.GetText().empty()) options_.name = current.name;
        options_.KeepRequestedName = true;
        properties_ = item.GetDisplayProperties();
        if (const auto* attached = dynamic_cast<const ktAttachedItem*>(&item)) behavior_ = attached->GetBehavior();
    }

    // The measure alone leaves the document (with what rests on it), which frees its name.
    void Remove(const ktItemWeakRef& old) {
        document_->DeselectAll();
        if (const ktItemPtr item = old.lock()) item->SetSelected(true);
        document_->MarkSelectionOutOfDate();
        document_->DeleteSelectedItems();
        // Whoever still holds the old measure, once it has left the document its name
        // goes to the new one.
        const ktItemPtr item = old.lock();
        auto* result = dynamic_cast<ktItemSymbolicResult*>(item.get());
        if (result != nullptr && !document_->GetItemSet()->FindOwner(item.get()))
            result->GetResultGenerator().ReleaseOutputName();
    }

    void Finish(ktQuantity::Kind kind) {
        if (const ktItemLock<ktAttachedItem> made(newMeasure_); made) {
            made->SetDisplayProperties(properties_);
            if (const auto behavior = made->GetBehavior(); behavior && behavior_) {
                behavior->CopyFrom(behavior_);
                made->SetBehavior(behavior);
            }
        }
        // A symbolic measure starts its evaluation; areas and perimeters take even their
        // real value through the symbolic result.
        const bool shape = kind == ktQuantity::kArea || kind == ktQuantity::kPerimeter;
        if (targetMode_ == ktItemSymbolicResult::kSymbolicMode || shape)
            document_->UpdateSymbolicResult(newMeasure_, false);
        document_->Modify(true);
        step_->SetDiscard(false);
        document_->UpdateAllViews();
    }

    ktDoc* document_;
    ktQuantity quantity_;
    const ktQuantityForms* forms_ = nullptr;
    // Members end in reverse order: the hold (which solves) before the step closes.
    std::shared_ptr<CommandScope> step_;
    std::unique_ptr<UpdateLock> hold_;
    ktItemWeakRef newMeasure_;
    int targetMode_ = ktItemSymbolicResult::kSymbolicMode;
    ktResultOptions options_;
    ktDisplayProperties properties_;
    std::shared_ptr<ktAttachedItemBehavior> behavior_;
};

bool ktDoc::ConvertMeasurement(const ktItemWeakRef& measure) {
    ConvertMeasurementVisitor convert(this);
    if (const ktItemPtr locked = measure.lock())
        locked->Accept(convert, measure);
    else
        return false;
    convert.Replace(measure);
    return convert.HasRun();
}

}  // namespace qb
