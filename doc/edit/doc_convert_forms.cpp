// ktDoc: turning a constraint into a measure or an annotation of the same quantity, a
// measure into a constraint, and giving up ("relaxing") constraints of an
// over-constrained figure. Each removes the old item (with what rests on it) and adds
// the new one in one undoable step: the old item leaves first, so the equivalence
// search of the add cannot find it, and it stays readable through the action's lock.
// Which kinds convert, and with which adds, is the quantity table (quantity_forms.h).

#include "doc/edit/quantity_forms.h"
#include "doc/items/angle_mode.h"
#include "doc/items/attached_item.h"
#include "doc/items/item_visitor.h"
#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_expression.h"

#include <wx/intl.h>

namespace qb {

namespace {

// The user's deletion of the item alone: it becomes the whole selection, and it goes with
// whatever rests on it.
void RemoveItemAlone(ktDoc& document, ktItem& item) {
    document.DeselectAll();
    item.SetSelected(true);
    document.MarkSelectionOutOfDate();
    document.DeleteSelectedItems();
}

// The typeset value an annotation shows: its conditions beside it, radian functions kept,
// seven digits.
MUIRef ValueNotation(const ktValuePtr& value) { return ktAnnotation::TypesetValue(value.GetExpression(GetAngleMode())); }

// The output name a measurement replacing a constraint asks for: the constraint's value
// when that is a plain variable (a constraint a = ... becomes the measurement a); empty
// (a fresh name) for any other value.
HBName ValueVariableName(const ktValuePtr& value) {
    const SymExpression expression = value.GetExpression(ktValueObject::kRadianForm);
    if (!expression.IsScalar()) return HBName();
    const SymScalar scalar = expression.AsScalar();
    // A plain variable is written as its name.
    if (scalar.IsEmpty() || !scalar->IsPlainVariable()) return HBName();
    return HBName(scalar.ToText(15));
}

}  // namespace

// --- The visitors that add the equivalent item -------------------------------------------

class ktDoc::AddEquivalentAnnotationVisitor : public ktItemVisitor {
public:
    explicit AddEquivalentAnnotationVisitor(ktDoc* document) : document_(document) {}

    void Visit(ktItem& item, const ktItemWeakRef& self) override {
        if (document_ == nullptr) return;
        const ktQuantity quantity = DescribeQuantity(item, self);
        const ktQuantityForms* forms = FindQuantityForms(quantity.kind);
        if (quantity.form != ktQuantity::kConstraint || forms == nullptr || !forms->addAnnotation) return;
        const ktItemWeakRef made = forms->addAnnotation(*document_, quantity, ValueNotation(quantity.value));
        CopyPlacement(self, made);
        converted_ = true;
    }

    // The new annotation sits where the old item's label sat.
    static void CopyPlacement(const ktItemWeakRef& from, const ktItemWeakRef& to) {
        const ktItemLock<ktAttachedItem> source(from);
        const ktItemLock<ktAttachedItem> target(to);
        if (!source || !target) return;
        const auto behavior = target->GetBehavior();
        if (!behavior) return;
        behavior->CopyFrom(source->GetBehavior());
        target->SetBehavior(behavior);
    }

    bool IsConverted() const { return converted_; }

private:
    ktDoc* document_;
    bool converted_ = false;
};

class ktDoc::AddEquivalentMeasurementVisitor : public ktItemVisitor {
public:
    AddEquivalentMeasurementVisitor(ktDoc* document, int valueMode) : document_(document), valueMode_(valueMode) {}

    void Visit(ktItem& item, const ktItemWeakRef& self) override {
        if (document_ == nullptr) return;
        const ktQuantity quantity = DescribeQuantity(item, self);
        const ktQuantityForms* forms = FindQuantityForms(quantity.kind);
        if (quantity.form != ktQuantity::kConstraint || forms == nullptr || !forms->addMeasure) return;
        const ktItemWeakRef made = forms->addMeasure(*document_, quantity, valueMode_, MakeResultOptions(quantity.value));
        if (const ktItemPtr measure = made.lock()) measure->CopyDisplayPropertiesFrom(self.lock());
        document_->UpdateSymbolicResult(made, false);
        converted_ = true;
    }

    // The measurement shows its value on the canvas with its name, which is the
    // constraint's value variable when there is one.
    static ktResultOptions MakeResultOptions(const ktValuePtr& value) {
        ktResultOptions options;
        options.name = ValueVariableName(value);
        options.ShowInDiagram = true;
        options.ShowName = true;
        options.SetShowInOutput(false);
        return options;
    }

    bool IsConverted() const { return converted_; }

private:
    ktDoc* document_;
    int valueMode_;
    bool converted_ = false;
};

class ktDoc::AddEquivalentConstraintVisitor : public ktItemVisitor {
public:
    explicit AddEquivalentConstraintVisitor(ktDoc* document) : document_(document) {}

    void Visit(ktItem& item, const ktItemWeakRef& self) override {
        if (document_ == nullptr) return;
        const ktQuantity quantity = DescribeQuantity(item, self);
        const ktQuantityForms* forms = FindQuantityForms(quantity.kind);
        if (quantity.form != ktQuantity::kMeasure || forms == nullptr || !forms->addConstraint) return;
        // A fresh variable of the quantity's kind values the constraint: the figure keeps
        // its shape, and the user gives the variable a value afterwards.
        ktValuePtr value;
        if (forms->freshValue) {
            value = forms->freshValue(*document_, quantity);
        } else {
            HBName name;
            if (!document_->GetEngine()->NextName(name, forms->freshNameKind, true)) return;
            value = ktValuePtr(SymExpression(SymScalar(name, HBReal(0.0))), GetAngleMode());
        }
        if (!value) return;
        result_ = forms->addConstraint(*document_, quantity, value);
        if (const ktItemPtr constraint = result_.lock()) constraint->CopyDisplayPropertiesFrom(self.lock());
    }

    const ktItemWeakRef& GetResult() const { return result_; }

private:
    ktDoc* document_;
    ktItemWeakRef result_;
};

// --- The actions -------------------------------------------------------------------------

bool ktDoc::CanConvertConstraintToAnnotation(const ktItemWeakRef& item) {
    const ktItemPtr locked = item.lock();
    if (!locked) return false;
    const ktQuantity quantity = DescribeQuantity(*locked, item);
    const ktQuantityForms* forms = FindQuantityForms(quantity.kind);
    return quantity.form == ktQuantity::kConstraint && forms != nullptr && static_cast<bool>(forms->addAnnotation);
}

bool ktDoc::ConvertConstraintToAnnotation(const ktItemWeakRef& item) {
    const ktItemPtr locked = item.lock();
    if (!locked || !CanConvertConstraintToAnnotation(item)) return false;
    CommandScope step(this, wxGetTranslation(wxS("Convert Constraint to Annotation")));
    UpdateLock hold(this);
    RemoveItemAlone(*this, *locked);
    AddEquivalentAnnotationVisitor annotate(this);
    locked->Accept(annotate, item);
    Modify(true);
    step.SetDiscard(false);
    return true;
}

bool ktDoc::ConvertConstraintToMeasurement(const ktItemWeakRef& item) {
    const ktItemPtr locked = item.lock();
    if (!locked || !locked->IsValueConstraint()) return false;
    CommandScope step(this, wxGetTranslation(wxS("Convert Constraint to Measurement")));
    UpdateLock hold(this);
    RemoveItemAlone(*this, *locked);
    AddEquivalentMeasurementVisitor measure(this, ktItemSymbolicResult::kRealMode);
    locked->Accept(measure, item);
    Modify(true);
    step.SetDiscard(false);
    return true;
}

bool ktDoc::ConvertMeasurementToConstraint(const ktItemWeakRef& item) {
    const ktItemPtr locked = item.lock();
    if (!locked || !locked->IsMeasurement() || !locked->CanConvertToConstraint()) return false;
    ConstraintScope scope(this, wxS("Convert Measurement to Constraint"));
    RemoveItemAlone(*this, *locked);
    // The measure is gone whatever the add does: the step records that much even when no
    // constraint results (the engine refused it), so undo brings the measure back.
    Modify(true);
    scope.GetCommandScope().SetDiscard(false);
    AddEquivalentConstraintVisitor constrain(this);
    locked->Accept(constrain, item);
    if (!constrain.GetResult().expired()) scope.SetItem(constrain.GetResult());
    return true;
}

void ktDoc::RelaxItem(const ktItemWeakRef& item) {
    const ktItemPtr locked = item.lock();
    if (!locked) return;
    CommandScope step(this, wxGetTranslation(wxS("Relax item")));
    UpdateLock hold(this);
    RemoveItemAlone(*this, *locked);
    // A relaxed value constraint leaves a numeric measurement of what it fixed.
    if (locked->IsValueConstraint()) {
        AddEquivalentMeasurementVisitor measure(this, ktItemSymbolicResult::kRealMode);
        locked->Accept(measure, item);
    }
    Modify(true);
    step.SetDiscard(false);
}

void ktDoc::RelaxItems(ktItemWeakList items) {
    CommandScope step(this, wxGetTranslation(wxS("Relax item")));
    {
        UpdateLock hold(this);
        bool relaxed = false;
        for (const ktItemWeakRef& item : items) {
            relaxed = relaxed || !item.expired();
            RelaxItem(item);
        }
        // Inside the conflict resolution's step this one is nested and the enclosing step
        // records the change; called on its own it must record it itself, or undo would
        // skip past the relaxation.
        if (relaxed) step.SetDiscard(false);
    }
    items.clear();
}

}  // namespace qb
