// ktDoc: a value or text the user typed for an item, routed to the one setter that
// knows the item's kind. The in-place editors and the value dialogs call these; the
// setters are undoable steps of their own (doc_set_values.cpp).
//
// An expression item takes a typed value as its new definition, in a step of its own
// ("Edit Expression", nested in the in-place editor's step when there is one).

#include "doc/items/values/angle_constraint.h"
#include "doc/items/angle_mode.h"
#include "doc/items/circle.h"
#include "doc/items/values/coordinate.h"
#include "doc/items/curve_approximation.h"
#include "doc/items/values/direction.h"
#include "doc/items/values/equation_constraint.h"
#include "doc/items/boxes/expression.h"
#include "doc/items/ngon.h"
#include "doc/items/values/vector_coefficient.h"
#include "doc/items/values/distance.h"
#include "doc/items/item_visitor.h"
#include "doc/items/label.h"
#include "doc/items/ngon.h"
#include "doc/items/values/point_proportional.h"
#include "doc/items/transforms.h"
#include "doc/model/doc.h"
#include "doc/model/results/expression_rename.h"
#include "engine/expr/sym_expression.h"

#include <wx/intl.h>

#include <exception>

namespace qb {

class ktDoc::SetItemValueVisitor : public ktItemVisitor {
public:
    SetItemValueVisitor(ktDoc* document, const ktValuePtr& value, bool updateViews)
        : document_(document), value_(value), updateViews_(updateViews) {}

    // Every other kind takes no value.
    void Visit(ktItem& /*item*/, const ktItemWeakRef& /*self*/) override {}

    void VisitAngleConstraint(ktAngleConstraint& item, const ktItemWeakRef& self) override {
        if (document_ == nullptr) return;
        // Typed in the document's angle mode: the first form is the value in radians.
        value_.SetAngleFlag(true);
        document_->SetAngleConstraintValue(self, value_.GetExpression(ktValueObject::kRadianForm),
                                           item.GetAngleQuadrant(), updateViews_);
        taken_ = true;
    }
    void VisitCircleRadiusConstraint(ktCircleRadiusConstraint& /*item*/, const ktItemWeakRef& self) override {
        Take([&](const SymExpression& value) { document_->SetCircleRadiusConstraintValue(self, value, updateViews_); });
    }
    void VisitDistanceConstraint(ktDistanceConstraint& /*item*/, const ktItemWeakRef& self) override {
        Take([&](const SymExpression& value) { document_->SetDistanceConstraintValue(self, value, updateViews_); });
    }
    void VisitPointProportional(ktPointProportional& /*item*/, const ktItemWeakRef& self) override {
        Take([&](const SymExpression& value) { document_->SetPointProportionalValue(self, value, updateViews_); });
    }
    void VisitCoordinateConstraint(ktCoordinateConstraint& /*item*/, const ktItemWeakRef& self) override {
        Take([&](const SymExpression& value) { document_->SetCoordinateConstraintValue(self, value, updateViews_); });
    }
    // A direction given as an angle is typed in the document's angle mode, as an angle
    // constraint's value is, and reaches the engine in radians: read as a plain number, 30
    // typed in degrees turned the line by 30 radians. A slope is a plain ratio.
    void VisitDirectionConstraint(ktDirectionConstraint& item, const ktItemWeakRef& self) override {
        if (document_ == nullptr) return;
        value_.SetAngleFlag(item.GetDirectionType() == ktDirection::kDirectionType);
        document_->SetDirectionConstraintValue(self, value_.GetExpression(ktValueObject::kRadianForm), updateViews_);
        taken_ = true;
    }
    void VisitEquationConstraint(ktEquationConstraint& /*item*/, const ktItemWeakRef& self) override {
        Take([&](const SymExpression& value) { document_->SetEquationConstraintValue(self, value, updateViews_); });
    }
    // The formula of a function graph, polar or parametric curve, in the form the curve has.
    void VisitFunctionEquationConstraint(ktFunctionEquationConstraint& item, const ktItemWeakRef& self) override {
        const int form = item.GetFunctionKind();
        Take([&](const SymExpression& value) {
            document_->SetFunctionEquationConstraintValue(self, value, form, updateViews_);
        });
    }
    void VisitVectorCoefficientConstraint(ktVectorCoefficientConstraint& /*item*/, const ktItemWeakRef& self) override {
        Take([&](const SymExpression& value) { document_->SetCoefficientValue(self, value, updateViews_); });
    }
    // A rotation's angle is typed in the document's angle mode and reaches the engine in
    // radians; a dilation's factor is no angle.
    void VisitRotation(ktRotation& /*item*/, const ktItemWeakRef& self) override {
        if (document_ == nullptr) return;
        value_.SetAngleFlag(true);
        document_->SetTransformValue(self, value_.GetExpression(ktValueObject::kRadianForm), updateViews_);
        taken_ = true;
    }
    void VisitDilation(ktDilation& /*item*/, const ktItemWeakRef& self) override {
        Take([&](const SymExpression& value) { document_->SetTransformValue(self, value, updateViews_); });
    }
    void VisitNgon(ktNgon& item, const ktItemWeakRef& self) override {
        TakeCount(item, [&](const SymExpression& value) { document_->SetNGonValue(self, value, updateViews_); });
    }
    void VisitCurveApproximation(ktCurveApproximation& item, const ktItemWeakRef& self) override {
        TakeCount(item, [&](const SymExpression& value) {
            document_->SetCurveApproximationValue(self, value, updateViews_);
        });
    }

    // The value as typed (its angle flag unchanged) becomes the expression's definition.
    // Changing a definition changes the document: one undoable step that marks it modified,
    // and every symbolic result is brought up to date, since other expressions may name
    // this one. A definition of the same 15-digit text changes nothing.
    void VisitExpression(ktExpression& item, const ktItemWeakRef& /*self*/) override {
        if (document_ == nullptr) return;
        taken_ = true;
        CommandScope step(document_, wxGetTranslation(wxS("Edit Expression")));
        const SymExpression typed = value_.GetExpression(ktValueObject::kRadianForm);
        const SymExpression current = item.GetDefinition().GetExpression(ktValueObject::kRadianForm);
        if (!SameDefinition(typed, current)) {
            UpdateLock hold(document_);
            item.SetExpression(value_);
            document_->MarkSymbolicResultsPending();
            document_->Modify(true);
            step.SetDiscard(false);
        }
        if (updateViews_) document_->UpdateAllViews();
    }

    // Whether a visit handed the value to a setter (whether or not the setter changed
    // anything).
    bool IsTaken() const { return taken_; }

private:
    // Definitions compare by their 15-digit texts, scalars also in the normal form a
    // definition read back from the file has ("x^2+1" comes back as 1+x^2).
    static bool SameDefinition(const SymExpression& a, const SymExpression& b) {
        if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() == b.IsEmpty();
        if (a.ToText(15) == b.ToText(15)) return true;
        if (!a.IsScalar() || !b.IsScalar()) return false;
        try {
            return a.AsScalar().NormalizeAndSimplify().ToText(15) == b.AsScalar().NormalizeAndSimplify().ToText(15);
        } catch (const std::exception&) {
            // A definition the algebra cannot bring into normal form counts as a new one.
            return false;
        }
    }

    // A length, radius or proportion is no angle: its first form is the value as typed.
    template <class Setter>
    void Take(const Setter& setter) {
        if (document_ == nullptr) return;
        value_.SetAngleFlag(false);
        setter(value_.GetExpression(ktValueObject::kRadianForm));
        taken_ = true;
    }

    // A number of sides or pieces: a single scalar only. A plain variable typed as the
    // count starts at the count the figure has now, so that naming the count does not
    // change the figure.
    template <class Setter>
    void TakeCount(const ktPolyLineCollection& collection, const Setter& setter) {
        if (document_ == nullptr) return;
        value_.SetAngleFlag(false);
        SymExpression value = value_.GetExpression(ktValueObject::kRadianForm);
        if (!value.IsScalar()) return;
        SymScalar count = value.AsScalar();
        if (!count.IsEmpty() && count->IsPlainVariable()) {
            count.SetValue(collection.GetCountValue());
            value = SymExpression(count);
        }
        setter(value);
        taken_ = true;
    }

    ktDoc* document_;
    ktValuePtr value_;
    bool updateViews_;
    bool taken_ = false;
};

class ktDoc::SetItemTextVisitor : public ktItemVisitor {
public:
    SetItemTextVisitor(ktDoc* document, const wxString& text, bool updateViews)
        : document_(document), text_(text), updateViews_(updateViews) {}

    void Visit(ktItem& /*item*/, const ktItemWeakRef& self) override {
        if (document_ == nullptr) return;
        // The text is read in the angle convention the user sees.
        const int form =
            GetAngleMode() == kDegreesAngleMode ? ktValueObject::kDegreeForm : ktValueObject::kRadianForm;
        taken_ = document_->SetItemValue(self, ktValuePtr(text_.ToStdWstring(), form), updateViews_);
    }
    void VisitLabel(ktLabel& item, const ktItemWeakRef& /*self*/) override {
        if (document_ == nullptr) return;
        // A label shows the name of what it labels: its text is that object's new name.
        // The rename is a step of its own, so that undo can take it back.
        CommandScope step(document_, wxGetTranslation(wxS("Rename Object")));
        taken_ = document_->RenameObject(item.GetLabelledObject(), text_, false);
        if (taken_) {
            document_->Modify(true);
            step.SetDiscard(false);
        }
        if (updateViews_) document_->UpdateAllViews();
    }

    bool IsTaken() const { return taken_; }

private:
    ktDoc* document_;
    wxString text_;
    bool updateViews_;
    bool taken_ = false;
};

bool ktDoc::SetItemValue(const ktItemWeakRef& item, const ktValuePtr& value, bool updateViews) {
    const ktItemPtr locked = item.lock();
    if (!locked || !value.HasExpression()) return false;
    // Constraints must not depend on what the figure measures: a value naming a measurement
    // or an expression would tie the constraint to its own outcome.
    const int kind = locked->GetConstraintKind();
    if (kind != ktConstraintKind::kNone && UsesResultNames(value.GetExpression(ktValueObject::kRadianForm)))
        return false;
    // An expression may name other expressions, but not a measurement.
    if (dynamic_cast<ktExpression*>(locked.get()) != nullptr && NamesMeasurement(value)) return false;
    SetItemValueVisitor setter(this, value, updateViews);
    const int refusals = constraintValueRefusals_;
    locked->Accept(setter, item);
    // A value the figure cannot be drawn with was refused, not taken.
    return setter.IsTaken() && constraintValueRefusals_ == refusals;
}

bool ktDoc::NamesMeasurement(const ktValuePtr& value) {
    ktResultMap measures;
    ktResultMap expressions;
    GetMeasurementsAndExpressions(measures, expressions);
    for (const auto& entry : measures)
        if (ValueRefersToName(value, entry.second.name)) return true;
    return false;
}

bool ktDoc::SetItemText(const ktItemWeakRef& item, const wxString& text, bool updateViews) {
    const ktItemPtr locked = item.lock();
    if (!locked) return false;
    SetItemTextVisitor setter(this, text, updateViews);
    locked->Accept(setter, item);
    return setter.IsTaken();
}

wxString ktDoc::OutcomeText(int code) {
    switch (code) {
    case 0: return wxGetTranslation(wxS("No error"));
    case 1: return wxGetTranslation(wxS("Object not found"));
    case 2: return wxGetTranslation(wxS("Over constrained"));
    case 3: return wxGetTranslation(wxS("Wrong object type"));
    default: return wxString();
    }
}

}  // namespace qb
