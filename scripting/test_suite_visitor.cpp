// The test-suite runner's record and compare passes: see test_suite.h.

#include <exception>

#include <wx/intl.h>

#include "doc/items/boxes/expression.h"
#include "doc/items/circle.h"
#include "doc/items/symbolic_result.h"
#include "doc/items/values/angle_measure.h"
#include "doc/items/values/area_measure.h"
#include "doc/items/values/coordinate.h"
#include "doc/items/values/direction.h"
#include "doc/items/values/distance.h"
#include "doc/items/values/equation.h"
#include "doc/items/values/perimeter_measure.h"
#include "doc/items/values/vector_coefficient.h"
#include "engine/algebra/special_morphers.h"
#include "engine/expr/sym_expression.h"
#include "scripting/test_suite.h"

namespace qb {

namespace {

// The item's result as it shows it now.
ktResult CurrentResult(ktItemSymbolicResult& item) {
    // The reference is filled by the item itself, and the copy returned stays as it is when the
    // item is evaluated again later.
    ktResult result;
    item.GetCurrentResult(result);
    return result;
}

bool IsVectorOrPoint(const SymExpression& value) {
    return value.Kind() == kSymExpressionVector || value.Kind() == kSymExpressionPoint;
}

// The x and y components of a vector or point; false for any other value.
bool Components(const SymExpression& value, SymScalar& x, SymScalar& y) {
    const SymGeometryValueFactory* factory = RegisteredSymGeometryValueFactory();
    // The order of the tests matters: the object is dereferenced only once the kind is known to be
    // a vector or point, and the callback is called only once both the factory and its pointer are
    // known to be set. Without a registered factory even a real vector gives false, and x and y
    // stay as the caller made them.
    return IsVectorOrPoint(value) && factory != nullptr && factory->coordinates != nullptr &&
           factory->coordinates(*value.Object(), x, y);
}

// The value as the log writes it, with 6 significant digits; a vector or point as
// "(x,y)".
wxString ValueText(const SymExpression& value) {
    SymScalar x(nullptr);
    SymScalar y(nullptr);
    // A vector or point whose components cannot be had falls through to the plain text of the
    // whole value.
    if (Components(value, x, y)) return wxS("(") + wxString(x.ToText(6)) + wxS(",") + wxString(y.ToText(6)) + wxS(")");
    return wxString(value.ToText(6));
}

// Whether the two scalars simplify to the same value; a comparison the algebra cannot
// finish counts as a difference.
bool SameScalar(const SymScalar& recorded, const SymScalar& recomputed) {
    try {
        // The test is algebraic and not textual, so two differently written forms of one value can
        // agree.
        return SimplifyExpressionComparison().Equal(recorded, recomputed);
    } catch (const std::exception&) {
        return false;
    }
}

// A copy of the record whose value is the one given.
ktResult WithValue(const ktResult& record, const SymScalar& value) {
    // Everything but the value is carried over from the record, so both parts of a split equation
    // keep its state and a change of state still shows in each.
    ktResult part = record;
    part.value.Assign(SymExpression(value));
    return part;
}

}  // namespace

// Entering kRecord empties both maps, so results of an earlier figure cannot answer for this one.
// Any other mode leaves them alone, because the comparing visits read what the recording visits
// stored. Recording therefore has to come first.
void ktTestSuite::TestSuiteVisitor::SetMode(int mode) {
    mode_ = mode;
    if (mode == kRecord) {
        first_.clear();
        second_.clear();
    }
}

// Every visit ends here, and the mode alone decides whether the record is stored or checked. The
// label is used only when a check fails.
void ktTestSuite::TestSuiteVisitor::Take(const ktItemWeakRef& item, const ktResult& record, Part part,
                                         const wxString& label) {
    if (mode_ == kRecord) {
        RecordResult(item, record, part);
        return;
    }
    wxString message;
    wxString oldText;
    wxString newText;
    if (!CompareResult(item, record, part, message, oldText, newText)) LogMismatch(label, message, oldText, newText);
}

// A measure with a single result uses the kFirst slot alone; only an equation fills kSecond as
// well.
void ktTestSuite::TestSuiteVisitor::VisitAngleMeasure(ktAngleMeasure& item, const ktItemWeakRef& self) {
    Take(self, CurrentResult(item), Part::kFirst, wxS("Angle measure"));
}

void ktTestSuite::TestSuiteVisitor::VisitAreaMeasure(ktAreaMeasure& item, const ktItemWeakRef& self) {
    Take(self, CurrentResult(item), Part::kFirst, wxS("Area measure"));
}

void ktTestSuite::TestSuiteVisitor::VisitCircleRadiusMeasure(ktCircleRadiusMeasure& item, const ktItemWeakRef& self) {
    Take(self, CurrentResult(item), Part::kFirst, wxS("Circle radius measure"));
}

void ktTestSuite::TestSuiteVisitor::VisitCoordinateMeasure(ktCoordinateMeasure& item, const ktItemWeakRef& self) {
    // The label as the logs of earlier runs spell it, so that logs stay comparable.
    Take(self, CurrentResult(item), Part::kFirst, wxS("Coorindate measure"));
}

void ktTestSuite::TestSuiteVisitor::VisitDirectionMeasure(ktDirectionMeasure& item, const ktItemWeakRef& self) {
    Take(self, CurrentResult(item), Part::kFirst, wxS("Direction measure"));
}

void ktTestSuite::TestSuiteVisitor::VisitDistanceMeasure(ktDistanceMeasure& item, const ktItemWeakRef& self) {
    Take(self, CurrentResult(item), Part::kFirst, wxS("Distance measure"));
}

void ktTestSuite::TestSuiteVisitor::VisitExpression(ktExpression& item, const ktItemWeakRef& self) {
    Take(self, CurrentResult(static_cast<ktItemSymbolicResult&>(item)), Part::kFirst, wxS("Expression"));
}

void ktTestSuite::TestSuiteVisitor::VisitEquationMeasure(ktEquationMeasure& item, const ktItemWeakRef& self) {
    // An equation given as a vector or point is compared by its parts; any other value
    // whole, with an empty y part.
    const ktResult record = CurrentResult(item);
    SymScalar x(nullptr);
    SymScalar y(nullptr);
    const bool split = Components(record.GetValue().GetExpression(), x, y);
    // For (3,4) the first slot gets 3 and the second 4; for a scalar 7 the first gets 7 and the
    // second a record in kStateNone. That filler exposes a change of form: if (3,4) becomes the
    // scalar 3, the x parts agree, but the y part reports a status mismatch, provided the
    // equation's own state is not kStateNone.
    const ktResult yPart = split ? WithValue(record, y) : ktResult(ktResult::kStateNone);
    Take(self, split ? WithValue(record, x) : record, Part::kFirst, wxS("Equation X measure"));
    Take(self, yPart, Part::kSecond, wxS("Equation Y measure"));
}

void ktTestSuite::TestSuiteVisitor::VisitPerimeterMeasure(ktPerimeterMeasure& item, const ktItemWeakRef& self) {
    Take(self, CurrentResult(item), Part::kFirst, wxS("Perimeter measure"));
}

void ktTestSuite::TestSuiteVisitor::VisitVectorCoefficientMeasure(ktVectorCoefficientMeasure& item,
                                                                  const ktItemWeakRef& self) {
    Take(self, CurrentResult(item), Part::kFirst, wxS("Vector Coefficient measure"));
}

// The key is the item's address, so a later comparison finds the record only if it visits the same
// live object. Recording an item again replaces its earlier record, and an item already gone is
// skipped.
void ktTestSuite::TestSuiteVisitor::RecordResult(const ktItemWeakRef& item, const ktResult& record, Part part) {
    const std::shared_ptr<ktItem> locked = item.lock();
    if (!locked) return;
    (part == Part::kFirst ? first_ : second_)[locked.get()] = record;
}

bool ktTestSuite::TestSuiteVisitor::CompareResult(const ktItemWeakRef& item, const ktResult& record, Part part,
                                                  wxString& message, wxString& oldText, wxString& newText) const {
    const std::shared_ptr<ktItem> locked = item.lock();
    if (!locked) return false;
    const auto& recorded = part == Part::kFirst ? first_ : second_;
    // The lookup uses find because indexing would add an empty record for an unknown item and hide
    // that nothing was recorded. A missing entry leaves both value texts empty.
    const auto found = recorded.find(locked.get());
    if (found == recorded.end()) {
        message = wxS("Missing result");
        return false;
    }
    return CompareRecords(record, found->second, message, oldText, newText);
}

// The checks run from coarse to fine: state, presence of a value, kind, then the numbers. The
// first difference sets the message and ends the comparison, so one call reports at most one
// reason.
bool ktTestSuite::TestSuiteVisitor::CompareRecords(const ktResult& newRecord, const ktResult& recorded,
                                                   wxString& message, wxString& oldText, wxString& newText) {
    if (newRecord.state != recorded.state) {
        message = wxS("Status mismatch");
        oldText = StateName(recorded.state);
        newText = StateName(newRecord.state);
        return false;
    }
    // The states are equal by now, so testing one is enough, and whatever values the two records
    // hold are not looked at.
    if (recorded.state == ktResult::kStateNone) return true;
    const SymExpression oldValue = recorded.GetValue().GetExpression();
    const SymExpression newValue = newRecord.GetValue().GetExpression();
    // Two records that carry no value have nothing to tell apart.
    if (oldValue.IsEmpty() && newValue.IsEmpty()) return true;
    // Both texts are set before the remaining checks so that each later failure can show them.
    // They are rounded while the comparison is not, so a mismatch beyond the sixth digit can log
    // the same text as old and new. On success the caller ignores them.
    oldText = ValueText(oldValue);
    newText = ValueText(newValue);
    // From here on both values are of one kind, which is why the tests below ask only the old one.
    // A vector and a point with the same components already count as different.
    if (oldValue.Kind() != newValue.Kind()) {
        message = wxS("Expression type mismatch");
        return false;
    }
    if (oldValue.IsScalar()) {
        if (SameScalar(oldValue.AsScalar(), newValue.AsScalar())) return true;
        message = wxS("Scalar expression mismatch");
        return false;
    }
    SymScalar oldX(nullptr);
    SymScalar oldY(nullptr);
    SymScalar newX(nullptr);
    SymScalar newY(nullptr);
    // This also catches vectors and points whose components could not be read, for instance
    // because no factory is registered.
    if (!Components(oldValue, oldX, oldY) || !Components(newValue, newX, newY)) {
        message = wxS("Unknown expression type");
        return false;
    }
    // With (3,4) recorded and (5,6) recomputed only the x mismatch is reported, though the logged
    // texts show both pairs in full.
    if (!SameScalar(oldX, newX)) {
        message = wxS("Vector expression x mismatch");
        return false;
    }
    if (!SameScalar(oldY, newY)) {
        message = wxS("Vector expression y mismatch");
        return false;
    }
    return true;
}

void ktTestSuite::TestSuiteVisitor::LogMismatch(const wxString& label, const wxString& message,
                                                const wxString& oldText, const wxString& newText) const {
    // Without an owner there is neither a counter nor a log to write to, so the mismatch is
    // dropped.
    if (owner_ == nullptr) return;
    owner_->CountMismatch();
    owner_->WriteLogLine(wxString::Format(wxS("\t\tERROR: [%s] %s"), label, message));
    // An empty text means there is no value to show, so a missing result logs just its ERROR line,
    // while a status mismatch shows the two state names here.
    if (!oldText.empty()) owner_->WriteLogLine(wxString::Format(wxS("\t\t\tOld: %s"), oldText));
    if (!newText.empty()) owner_->WriteLogLine(wxString::Format(wxS("\t\t\tNew: %s"), newText));
}

}  // namespace qb
