// Typed values of constraints, conversions between constraints, measures and annotations,
// symbolic and real measures, and the actions on the selection, in a real document with
// the real engine: each change is one undo entry that undo and redo take back and bring
// again (compared as document text); a refused or unchanged value leaves the text and the
// history exactly as they were.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "doc/file/tests/edited_document_support.h"
#include "doc/items/values/angle_annotation.h"
#include "doc/items/values/angle_constraint.h"
#include "doc/items/angle_mode.h"
#include "doc/items/circle.h"
#include "doc/items/values/coordinate.h"
#include "doc/items/values/direction.h"
#include "doc/items/values/equation.h"
#include "doc/items/values/equation_constraint.h"
#include "doc/items/boxes/expression.h"
#include "doc/items/curves/function.h"
#include "doc/items/vector.h"
#include "doc/items/values/vector_coefficient.h"
#include "engine/geometry/sym_point.h"
#include "engine/geometry/sym_vector.h"
#include "engine/notation/layout/mui_string.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/values/distance.h"
#include "doc/items/incidence.h"
#include "doc/items/label.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/model/results/result_manager.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/notation/layout/mui_string.h"
#include "engine/numeric/math_constants.h"

namespace qb {
namespace test_value_edits {

using edited_document::AllOf;

// Fixture for edits of values. An action runs either through Step, which demands one recorded
// change that survives undo and redo, or through NoStep, which demands no trace at all. The
// lookups search the document again on each call, because undo and redo rebuild the items and a
// reference taken earlier may have expired.
class ValueEdits : public edited_document::EditedDocument {
  protected:
    // The action changes the document text in one undo entry named `name`; undo gives the
    // text before back, redo the text after.
    void Step(const wxString& name, const std::function<void()>& action) {
        // Both the text and the entry count are taken before the action, so a test has to prepare
        // the document before it calls Step. Whatever the action returns is checked by the caller
        // inside the lambda.
        const std::string before = Text();
        const std::size_t entries = Entries();
        action();
        const std::string after = Text();
        // These two checks are fatal because an action that recorded nothing would make the Undo
        // below take back some earlier entry and blame the wrong step. A fatal check in a helper
        // ends only the helper; the calling test goes on.
        ASSERT_NE(after, before) << name;
        ASSERT_EQ(Entries(), entries + 1) << name;
        EXPECT_EQ(LastEntry(), name);
        EXPECT_TRUE(document.IsModified());
        ASSERT_TRUE(document.Undo()) << name;
        EXPECT_TRUE(edited_document::SameDocumentText(Text(), before)) << name;
        // The document is left in its redone state, so the lines after a Step see the new value,
        // but on items rebuilt from the history. Fetch items again instead of using references
        // obtained before the call.
        ASSERT_TRUE(document.Redo()) << name;
        EXPECT_TRUE(edited_document::SameDocumentText(Text(), after)) << name;
    }
    // The action leaves the document text and the history as they were.
    void NoStep(const std::string& what, const std::function<void()>& action) {
        // Text and count are compared separately, since each catches what the other misses: a
        // change made outside the history shows only in the text, and an entry recorded for a
        // change of nothing shows only in the count.
        const std::string before = Text();
        const std::size_t entries = Entries();
        action();
        EXPECT_EQ(Text(), before) << what;
        EXPECT_EQ(Entries(), entries) << what;
    }
    // Replaces the selection by exactly these items. Each reference must be live, because the
    // locked pointer is used at once. The flags are set on the items themselves, so the document
    // is told afterwards that its selection is out of date.
    void SelectOnly(const std::vector<ktItemWeakRef>& items) {
        document.DeselectAll();
        for (const ktItemWeakRef& item : items) item.lock()->SetSelected(true);
        document.MarkSelectionOutOfDate();
    }
    // Gives the first distance constraint, or an empty reference when there is none. An empty
    // reference counts as expired, which is how the conversion tests see that the constraint has
    // gone. With several constraints of the kind only the first is found, so a test should keep to
    // one.
    ktItemWeakRef DistanceConstraint() {
        const auto found = AllOf<ktDistanceConstraint>(document);
        return found.empty() ? ktItemWeakRef() : ktItemWeakRef(found.front());
    }
    ktItemWeakRef RadiusConstraint() {
        const auto found = AllOf<ktCircleRadiusConstraint>(document);
        return found.empty() ? ktItemWeakRef() : ktItemWeakRef(found.front());
    }
    ktItemWeakRef AngleConstraint() {
        const auto found = AllOf<ktAngleConstraint>(document);
        return found.empty() ? ktItemWeakRef() : ktItemWeakRef(found.front());
    }
    // Unsigned angle BAC in radians, from 0 to pi, worked out from the positions of the points and
    // not from the constraint. With unit vectors (1, 0) and (0, 1) the dot product is 0 and the
    // result pi/2.
    double AngleAtA() {
        const s_point a = ktItemLock<ktPoint>(PointNamed(L"A"))->GetPositionOrOrigin();
        const s_vector u = (ktItemLock<ktPoint>(PointNamed(L"B"))->GetPositionOrOrigin() - a).Unit();
        const s_vector w = (ktItemLock<ktPoint>(PointNamed(L"C"))->GetPositionOrOrigin() - a).Unit();
        // Rounding can push the dot product of two unit vectors slightly past 1 or -1, where acos
        // gives NaN; the clamp keeps it in the domain.
        return std::acos(std::clamp(Dot(u, w).GetValue(), -1.0, 1.0));
    }
};

// --- Typed values ------------------------------------------------------------------------

TEST_F(ValueEdits, ATypedValueRebuildsTheConstraintInOneUndoEntryAndTheFigureFollows) {
    // The three constraints hold different things, the length AB, the circle's radius and the
    // angle at A, so each can take a new value while the other two stay in force. The cases run on
    // the same document, one after the other.
    DrawFigure();
    ASSERT_TRUE(document.AddDistanceConstraint(PointNamed(L"A"), PointNamed(L"B"), Value(L"2")).lock());
    ASSERT_TRUE(document.AddCircleRadiusConstraint(CircleAbout(L"D"), Value(L"3/2")).lock());
    ASSERT_TRUE(document
                    .AddAngleConstraint(dvAngleQuadrant(true, true), SegmentOf(L"A", L"B"), SegmentOf(L"A", L"C"),
                                        Value(L"pi/3"))
                    .lock());
    // One constraint to retype. The item is a function and not a stored reference, because the
    // constraint is rebuilt by the new value and again by undo and redo. The measured function
    // reads the figure itself, so a constraint that took the value without moving the points would
    // fail.
    struct Case {
        const char* what;
        wxString entry;
        std::function<ktItemWeakRef()> item;
        const wchar_t* typed;
        std::function<double()> measured;
        double expected;
    };
    const Case cases[] = {
        {"distance", wxS("Set Distance Constraint Value"), [this] { return DistanceConstraint(); }, L"5/2",
         [this] { return DistanceOf(L"A", L"B"); }, 2.5},
        {"radius", wxS("Set Circle Radius Constraint Value"), [this] { return RadiusConstraint(); }, L"3",
         [this] { return DistanceOf(L"D", L"A"); }, 3.0},
        {"angle", wxS("Set Angle Constraint Value"), [this] { return AngleConstraint(); }, L"pi/4",
         [this] { return AngleAtA(); }, kPi / 4},
    };
    for (const Case& c : cases) {
        // Kept to show that the constraint gets another engine object: a new value rebuilds the
        // constraint and does not alter the existing object in place.
        const HBGObject old = document.GetEngineObject(c.item());
        Step(c.entry, [&] { EXPECT_TRUE(document.SetItemValue(c.item(), Value(c.typed), false)) << c.what; });
        const ktItemPtr item = c.item().lock();
        ASSERT_TRUE(item) << c.what;
        EXPECT_NE(item->GetEngineObject(), old) << c.what;
        // The radius is read as the distance from D to A, which relies on the circle about D
        // passing through A. For the angle, pi/4 typed must give 45 degrees between AB and AC,
        // down from the 60 degrees of pi/3.
        EXPECT_NEAR(c.measured(), c.expected, 1e-9) << c.what;
        // The same value again, or one whose 15-digit text is the same, stores nothing.
        NoStep(c.what, [&] { document.SetItemValue(c.item(), Value(c.typed), false); });
    }
}

TEST_F(ValueEdits, UnchangedWrongKindAndMeasurementNamingValuesLeaveTextAndHistoryAsTheyWere) {
    DrawFigure();
    ASSERT_TRUE(document.AddDistanceConstraint(PointNamed(L"A"), PointNamed(L"B"), Value(L"2")).lock());
    // A real measure, value mode 1, of a different segment than the constrained one. It serves
    // twice below: its name is typed into a constraint's value, and the measure itself is offered
    // a value.
    const ktItemLock<ktDistanceMeasure> measure(
        document.AddDistanceMeasure(PointNamed(L"B"), PointNamed(L"C"), 1, nullptr, nullptr, false));
    ASSERT_TRUE(measure);
    ktResult measured;
    measure->GetCurrentResult(measured);
    const std::wstring measureName = measured.name.GetText();
    // Without a name the case that types it would offer an empty text and would no longer test a
    // dependence on a measurement.
    ASSERT_FALSE(measureName.empty());

    // The engine object is remembered because text and history alone can't tell an untouched
    // constraint from one that was rebuilt with the same value.
    const HBGObject object = document.GetEngineObject(DistanceConstraint());
    // To 15 significant digits 2.0000000000000001 is 2.00000000000000, the same as the stored 2,
    // so it counts as unchanged and the setter answers false.
    NoStep("equal 15-digit text", [&] {
        EXPECT_FALSE(document.SetDistanceConstraintValue(DistanceConstraint(), Expression(L"2.0000000000000001"), true));
    });
    NoStep("a point is no length", [&] {
        EXPECT_FALSE(document.SetDistanceConstraintValue(DistanceConstraint(), Expression(L"(1, 2)"), true));
    });
    NoStep("an empty value", [&] { EXPECT_FALSE(document.SetItemValue(DistanceConstraint(), ktValuePtr(), true)); });
    // B is an end of both segments, so the measured length BC can change when the constraint on AB
    // moves B. A constraint valued by that measurement would depend on the figure it is itself
    // holding in place.
    NoStep("a constraint must not depend on a measurement", [&] {
        EXPECT_FALSE(document.SetItemValue(DistanceConstraint(), Value(measureName.c_str()), true));
    });
    NoStep("a measure takes no value", [&] {
        EXPECT_FALSE(document.SetItemValue(measure.GetReference(), Value(L"3"), true));
    });
    // The constraint kept its engine object and its value throughout.
    EXPECT_EQ(document.GetEngineObject(DistanceConstraint()), object);
    EXPECT_NEAR(DistanceOf(L"A", L"B"), 2.0, 1e-9);
}

TEST_F(ValueEdits, TypedTextsSetValuesInTheAngleModeAndRenameWhatALabelNames) {
    DrawFigure();
    ASSERT_TRUE(document.AddDistanceConstraint(PointNamed(L"A"), PointNamed(L"B"), Value(L"2")).lock());
    // SetItemText takes the raw text and lets the kind of item decide its meaning: a value for a
    // constraint, a new name for a label. Here 7/2 must be parsed and evaluated to 3.5.
    Step(wxS("Set Distance Constraint Value"),
         [&] { EXPECT_TRUE(document.SetItemText(DistanceConstraint(), wxS("7/2"), false)); });
    EXPECT_NEAR(DistanceOf(L"A", L"B"), 3.5, 1e-9);

    // In degree mode an angle is typed in degrees; the constraint holds the radians.
    ASSERT_TRUE(document
                    .AddAngleConstraint(dvAngleQuadrant(true, true), SegmentOf(L"A", L"B"), SegmentOf(L"A", L"C"),
                                        Value(L"pi/2"))
                    .lock());
    // The angle mode is a default outside the document, so it is switched just for the edit and
    // set back before the next part. Step also runs its undo and redo while degrees are in force,
    // so the history must not convert the angle a second time: 60 stays pi/3.
    SetAngleModeDefault(kDegreesAngleMode);
    Step(wxS("Set Angle Constraint Value"),
         [&] { EXPECT_TRUE(document.SetItemText(AngleConstraint(), wxS("60"), false)); });
    SetAngleModeDefault(kRadiansAngleMode);
    EXPECT_NEAR(AngleAtA(), kPi / 3, 1e-9);

    // So is a direction: 30 typed in degrees turns AB to 30 degrees, not 30 radians.
    ASSERT_FALSE(
        document.AddDirectionConstraint(SegmentOf(L"A", L"B"), ktDirection::kDirectionType, Value(L"0")).expired());
    // Looks up the direction constraint on each call. At least one must exist, because front is
    // taken without a test; the assertion above sees to that.
    const auto direction = [&] { return ktItemWeakRef(AllOf<ktDirectionConstraint>(document).front()); };
    SetAngleModeDefault(kDegreesAngleMode);
    Step(wxS("Set Direction Constraint Value"),
         [&] { EXPECT_TRUE(document.SetItemText(direction(), wxS("30"), false)); });
    SetAngleModeDefault(kRadiansAngleMode);
    const s_vector ab = ktItemLock<ktPoint>(PointNamed(L"B"))->GetPositionOrOrigin() -
                        ktItemLock<ktPoint>(PointNamed(L"A"))->GetPositionOrOrigin();
    // A direction does not say which way along the line B lies, so angles that differ by pi count
    // as equal. If AB points at -5pi/6, subtracting pi/6 gives -pi and the remainder is 0. Had 30
    // been taken as radians, the remainder would be about 1.2 and the check would fail.
    EXPECT_NEAR(std::remainder(std::atan2(ab.y.GetValue(), ab.x.GetValue()) - kPi / 6, kPi), 0.0, 1e-9);
    // The typed number must not turn the direction into a slope: the constraint keeps the type it
    // was added with.
    EXPECT_EQ(ktItemLock<ktDirectionConstraint>(direction())->GetDirectionType(), ktDirection::kDirectionType);

    // A label's text is the new name of its point.
    const auto labels = AllOf<ktLabel>(document);
    // The label is found by the engine object it is attached to, so the search does not depend on
    // the text the label shows. The reference is used inside the action below, before Step's undo
    // can rebuild the label.
    ktItemWeakRef labelOfB;
    for (const auto& label : labels)
        if (label->GetLabelledObject() == document.GetEngineObject(PointNamed(L"B"))) labelOfB = label;
    ASSERT_FALSE(labelOfB.expired());
    Step(wxS("Rename Object"), [&] { EXPECT_TRUE(document.SetItemText(labelOfB, wxS("P"), false)); });
    // Both names are checked, because a rename must leave one point under the new name and none
    // under the old one.
    EXPECT_FALSE(PointNamed(L"P").expired());
    EXPECT_TRUE(PointNamed(L"B").expired());
}

// --- Converting measures and constraints -------------------------------------------------

TEST_F(ValueEdits, ConvertingAMeasureKeepsItsNameAndLeavesTheRestOfTheSelectionAlone) {
    // The measure gets the name d by its options, so the test knows which name has to survive. The
    // name is first confirmed on the fresh measure; otherwise a later mismatch could come from the
    // creation and not from the conversion.
    DrawFigure();
    ktResultOptions named;
    named.name = HBName(L"d");
    ASSERT_TRUE(document.AddDistanceMeasure(PointNamed(L"A"), PointNamed(L"B"), 0, nullptr, &named, false).lock());
    const auto measure = AllOf<ktDistanceMeasure>(document).front();
    {
        ktResult result;
        measure->GetCurrentResult(result);
        ASSERT_EQ(result.name.GetText(), L"d");
    }
    // The measure and a point are selected; only the measure is converted.
    SelectOnly({measure, PointNamed(L"C")});
    Step(wxS("Convert to Real"), [&] {
        // The name is read once here, directly after the conversion, and again after Step has
        // undone and redone it. That separates a name lost by the conversion from one lost when
        // the history restores the measure.
        EXPECT_TRUE(document.ConvertMeasurement(measure));
        ktResult result;
        AllOf<ktDistanceMeasure>(document).front()->GetCurrentResult(result);
        EXPECT_EQ(result.name.GetText(), L"d") << "right after";
    });
    ASSERT_FALSE(PointNamed(L"C").expired());
    const auto converted = AllOf<ktDistanceMeasure>(document);
    ASSERT_EQ(converted.size(), 1u);
    // Value mode 1 is the real form and 0 the symbolic one. The measure was added with mode 0.
    EXPECT_EQ(converted[0]->GetValueMode(), 1);
    ktResult result;
    converted[0]->GetCurrentResult(result);
    EXPECT_EQ(result.name.GetText(), L"d");
    EXPECT_NEAR(converted[0]->GetNumericValue().GetValue(), DistanceOf(L"A", L"B"), 1e-9);

    // The same call goes back the other way: the direction follows from the measure's present
    // mode, and so does the name of the undo entry. The item used here was fetched after the first
    // Step, so it is the rebuilt one.
    Step(wxS("Convert to Symbolic"), [&] { EXPECT_TRUE(document.ConvertMeasurement(converted[0])); });
    EXPECT_EQ(AllOf<ktDistanceMeasure>(document).front()->GetValueMode(), 0);
    NoStep("a point is no measure", [&] { EXPECT_FALSE(document.ConvertMeasurement(PointNamed(L"A"))); });
}

// A chain in which each conversion works on what the last one left: constraint to real measure, to
// symbolic measure, to constraint again, to annotation. After each change of kind the old item
// must be gone, so that one item turns into another and is not joined by it.
TEST_F(ValueEdits, ConstraintsBecomeMeasuresAndAnnotationsAndMeasuresBecomeConstraints) {
    DrawFigure();
    // The value is the variable a and not a number, so there is a name for the measure to ask for.
    ASSERT_TRUE(document.AddDistanceConstraint(PointNamed(L"A"), PointNamed(L"B"), Value(L"a")).lock());
    Step(wxS("Convert Constraint to Measurement"),
         [&] { EXPECT_TRUE(document.ConvertConstraintToMeasurement(DistanceConstraint())); });
    EXPECT_TRUE(DistanceConstraint().expired());
    {
        const auto measures = AllOf<ktDistanceMeasure>(document);
        ASSERT_EQ(measures.size(), 1u);
        EXPECT_EQ(measures[0]->GetValueMode(), 1);
        // It asks for the name of the constraint's variable; the variable keeps the name
        // itself, so the measure takes the name with the first free subscript.
        ktResult result;
        measures[0]->GetCurrentResult(result);
        std::wstring base;
        std::wstring subscript;
        ASSERT_TRUE(result.name.SplitSubscript(base, subscript)) << result.name.GetText();
        EXPECT_EQ(base, L"a");
    }

    // A numeric measure has no symbolic value to become a constraint of.
    NoStep("numeric measure", [&] {
        EXPECT_FALSE(document.ConvertMeasurementToConstraint(AllOf<ktDistanceMeasure>(document).front()));
    });
    // Made symbolic first, since the real form was just refused. This conversion has a test of its
    // own, so it runs without Step and simply adds an entry before the next one is counted.
    ASSERT_TRUE(document.ConvertMeasurement(AllOf<ktDistanceMeasure>(document).front()));
    Step(wxS("Convert Measurement to Constraint"), [&] {
        EXPECT_TRUE(document.ConvertMeasurementToConstraint(AllOf<ktDistanceMeasure>(document).front()));
    });
    EXPECT_TRUE(AllOf<ktDistanceMeasure>(document).empty());
    const ktItemLock<ktDistanceConstraint> constraint(DistanceConstraint());
    ASSERT_TRUE(constraint);
    // Valued by a fresh distance variable.
    const SymExpression value = constraint->GetValue().GetExpression();
    ASSERT_TRUE(value.IsScalar());
    // A plain variable leaves the length free: the constraint names the distance without fixing it
    // to the number that was measured.
    EXPECT_TRUE(value.AsScalar()->IsPlainVariable());

    // The annotation sits where the constraint's label sat.
    const s_point placed = constraint->GetAttachedPosition(false);
    // The label position had to be read before this, while the constraint still exists. The
    // annotation's position is compared after undo and redo, so it must also have been stored with
    // the document.
    Step(wxS("Convert Constraint to Annotation"),
         [&] { EXPECT_TRUE(document.ConvertConstraintToAnnotation(DistanceConstraint())); });
    const auto annotations = AllOf<ktDistanceAnnotation>(document);
    ASSERT_EQ(annotations.size(), 1u);
    EXPECT_NEAR((annotations[0]->GetAttachedPosition(false) - placed).Length().GetValue(), 0.0, 1e-9);
    EXPECT_TRUE(DistanceConstraint().expired());
}

TEST_F(ValueEdits, CoordinatesDirectionsCoefficientsAndEquationsConvertBothWays) {
    DrawFigure();
    struct Case {
        const char* what;
        // Adds a symbolic measure, mode 0, of the kind under test; a real one would be refused as
        // a source for a constraint.
        std::function<ktItemWeakRef()> addMeasure;
        // These two count the items of the case's own kind. Each case leaves its measure behind,
        // and counting by kind keeps those leftovers from disturbing the next case.
        std::function<std::size_t()> constraints;
        std::function<std::size_t()> measures;
        // The new constraint's fresh value: a pair of variables (2), one variable (1) or an
        // equation (0).
        int freshVariables;
        // Whether the new constraint can become an annotation. The circle equation is the one case
        // here that cannot.
        bool annotationForm;
    };
    ASSERT_FALSE(document.AddVector(PointNamed(L"C"), PointNamed(L"D")).expired());
    // Undo and redo rebuild the items: each case looks its items up afresh.
    const auto vector = [&] { return ktItemWeakRef(AllOf<ktVector>(document).front()); };
    const Case cases[] = {
        {"coordinates", [&] { return document.AddCoordinateMeasure(PointNamed(L"B"), 0, nullptr, nullptr, false); },
         [&] { return AllOf<ktCoordinateConstraint>(document).size(); },
         [&] { return AllOf<ktCoordinateMeasure>(document).size(); }, 2, true},
        {"direction", [&] { return document.AddDirectionMeasure(SegmentOf(L"A", L"B"), true, 0, nullptr, nullptr, false); },
         [&] { return AllOf<ktDirectionConstraint>(document).size(); },
         [&] { return AllOf<ktDirectionMeasure>(document).size(); }, 1, true},
        {"vector coefficients", [&] { return document.AddCoefficientMeasure(vector(), 0, nullptr, nullptr, false); },
         [&] { return AllOf<ktVectorCoefficientConstraint>(document).size(); },
         [&] { return AllOf<ktVectorCoefficientMeasure>(document).size(); }, 2, true},
        {"circle equation",
         [&] {
             return document.AddEquationMeasure(CircleAbout(L"D"), ktEquation::kImplicitForm, 0, nullptr, nullptr, 0,
                                                false);
         },
         [&] { return AllOf<ktEquationConstraint>(document).size(); },
         [&] { return AllOf<ktEquationMeasure>(document).size(); }, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ktItemWeakRef measure = c.addMeasure();
        ASSERT_FALSE(measure.expired());
        // The weak reference is good for this one call: the conversion removes the measure, and
        // undo then builds another.
        Step(wxS("Convert Measurement to Constraint"),
             [&] { EXPECT_TRUE(document.ConvertMeasurementToConstraint(measure)); });
        ASSERT_EQ(c.constraints(), 1u);
        EXPECT_EQ(c.measures(), 0u);

        // The constraint holds the figure at a value of fresh variables.
        ktItemWeakRef constraint;
        // The constraint is found by being a value constraint and not by its type, so one loop
        // serves the four kinds. It keeps the last match in drawing order, which is unambiguous
        // because each case turns its constraint back into a measure before the next begins.
        for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
            if (item && item->IsValueConstraint()) constraint = item;
        ASSERT_FALSE(constraint.expired());
        SymExpression value;
        ktItemLock<ktItem>(constraint)->GetValueExpression(value, 0);
        if (c.freshVariables == 2) {
            // Coordinates and vector coefficients both hold their value as a pair. A scalar in its
            // place gives a null pointer here, and the fatal check stops before the components are
            // read.
            const auto* pair = dynamic_cast<const SymVector*>(value.Object());
            ASSERT_NE(pair, nullptr);
            EXPECT_TRUE(pair->X()->IsPlainVariable());
            EXPECT_TRUE(pair->Y()->IsPlainVariable());
        } else if (c.freshVariables == 1) {
            ASSERT_TRUE(value.IsScalar());
            EXPECT_TRUE(value.AsScalar()->IsPlainVariable());
        } else {
            EXPECT_FALSE(value.IsEmpty());
        }
        EXPECT_EQ(document.CanConvertConstraintToAnnotation(constraint), c.annotationForm);

        // The reference was found after the previous Step had finished, so it is the current item.
        // The counts below then show the case back where it started, with one measure and no
        // constraint.
        Step(wxS("Convert Constraint to Measurement"),
             [&] { EXPECT_TRUE(document.ConvertConstraintToMeasurement(constraint)); });
        EXPECT_EQ(c.constraints(), 0u);
        EXPECT_EQ(c.measures(), 1u);
    }
}

// The setters that belong to one kind of constraint are called directly, with values built as
// expressions and not typed as text. What is checked is the shape of the value, a pair or a
// scalar, and that the figure follows it.
TEST_F(ValueEdits, PointAndVectorValuedConstraintsAndDirectionsTakeNewValues) {
    DrawFigure();
    ASSERT_FALSE(document.AddVector(PointNamed(L"C"), PointNamed(L"D")).expired());
    const auto point = [](double x, double y) {
        return SymExpression(SymPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y))));
    };
    const auto scalar = [](double v) { return SymExpression(SymScalar(HBReal(v))); };
    // Finds the point by name on every call, so it stays usable across the undo and redo inside
    // Step.
    const auto position = [&](const wchar_t* name) { return ktItemLock<ktPoint>(PointNamed(name))->GetPositionOrOrigin(); };

    // Coordinates: B held at (3, 0.4), then moved to (2, -1) by a new value.
    ASSERT_FALSE(document.AddCoordinateConstraint(PointNamed(L"B"), ktValuePtr(point(3, 0.4))).expired());
    const auto coordinates = [&] { return ktItemWeakRef(AllOf<ktCoordinateConstraint>(document).front()); };
    NoStep("a scalar is no coordinate pair",
           [&] { EXPECT_FALSE(document.SetCoordinateConstraintValue(coordinates(), scalar(2), false)); });
    NoStep("the same pair", [&] { EXPECT_FALSE(document.SetCoordinateConstraintValue(coordinates(), point(3, 0.4), false)); });
    Step(wxS("Set Coordinate Constraint Value"),
         [&] { EXPECT_TRUE(document.SetCoordinateConstraintValue(coordinates(), point(2, -1), false)); });
    EXPECT_NEAR(position(L"B").x.GetValue(), 2.0, 1e-9);
    EXPECT_NEAR(position(L"B").y.GetValue(), -1.0, 1e-9);

    // A vector's coefficients: D follows C by the new components.
    const s_vector before = position(L"D") - position(L"C");
    // The constraint starts from the components the vector has now, so adding it moves nothing.
    // The move from there to (1, 2) is then the work of the setter alone.
    ASSERT_FALSE(document
                     .AddCoefficientConstraint(ktItemWeakRef(AllOf<ktVector>(document).front()),
                                               ktValuePtr(SymExpression(SymVector(SymScalar(before.x), SymScalar(before.y), false))))
                     .expired());
    const auto coefficients = [&] { return ktItemWeakRef(AllOf<ktVectorCoefficientConstraint>(document).front()); };
    Step(wxS("Set Coefficient Value"), [&] {
        EXPECT_TRUE(document.SetCoefficientValue(
            coefficients(), SymExpression(SymVector(SymScalar(HBReal(1.0)), SymScalar(HBReal(2.0)), false)), false));
    });
    const s_vector after = position(L"D") - position(L"C");
    // The difference D - C is compared and not the place of D, because the coefficients fix the
    // vector and leave open where its start lies.
    EXPECT_NEAR(after.x.GetValue(), 1.0, 1e-9);
    EXPECT_NEAR(after.y.GetValue(), 2.0, 1e-9);

    // A slope stays a slope: side AC takes the slope 2.
    ASSERT_FALSE(document.AddDirectionConstraint(SegmentOf(L"A", L"C"), 0, ktValuePtr(scalar(4))).expired());
    // The constraint was added with type 0, which the check below reads back as kSlopeType. So 4
    // and 2 are ratios of rise to run, not angles.
    const auto slope = [&] { return ktItemWeakRef(AllOf<ktDirectionConstraint>(document).front()); };
    Step(wxS("Set Direction Constraint Value"),
         [&] { EXPECT_TRUE(document.SetDirectionConstraintValue(slope(), scalar(2), false)); });
    const s_vector side = position(L"C") - position(L"A");
    // The quotient is the same whichever way the side points: (1, 2) and (-1, -2) both give 2.
    EXPECT_NEAR((side.y / side.x).GetValue(), 2.0, 1e-9);
    EXPECT_EQ(ktItemLock<ktDirectionConstraint>(slope())->GetDirectionType(), ktDirection::kSlopeType);

    // Typed through the item-value router as well.
    EXPECT_TRUE(document.SetItemValue(coordinates(), ktValuePtr(point(1, 1)), false));
    // B goes from (2, -1) to (1, 1), so the changed x shows that SetItemValue passed the pair on
    // to the coordinate constraint.
    EXPECT_NEAR(position(L"B").x.GetValue(), 1.0, 1e-9);
}

TEST_F(ValueEdits, ACircleTakesANewEquationOfACircleOnly) {
    DrawFigure();
    // The first equation puts the centre at (2, 2.5) with radius 2. Both the centre and the radius
    // differ in the equation typed later, which has centre (1, 1) and radius 3, so the new one
    // cannot pass unnoticed.
    ASSERT_FALSE(document.AddEquationConstraint(CircleAbout(L"D"), ktEquation::kImplicitForm,
                                                Value(L"(X-2)^2+(Y-2.5)^2=2^2"))
                     .expired());
    const auto equation = [&] { return ktItemWeakRef(AllOf<ktEquationConstraint>(document).front()); };
    // An equation of the first degree describes no circle. It must be refused before anything is
    // rebuilt, since the constraint it would replace holds a circle.
    NoStep("a line's equation", [&] {
        EXPECT_FALSE(document.SetEquationConstraintValue(equation(), Expression(L"Y=2*X+1"), false));
    });
    Step(wxS("Set Equation Constraint Value"), [&] {
        EXPECT_TRUE(document.SetEquationConstraintValue(equation(), Expression(L"(X-1)^2+(Y-1)^2=3^2"), false));
    });
    // The centre follows the new equation.
    const s_point centre = ktItemLock<ktPoint>(PointNamed(L"D"))->GetPositionOrOrigin();
    EXPECT_NEAR(centre.x.GetValue(), 1.0, 1e-9);
    EXPECT_NEAR(centre.y.GetValue(), 1.0, 1e-9);
}

TEST_F(ValueEdits, OnlyValueConstraintsConvertToAnnotations) {
    DrawFigure();
    // One item for each answer: a radius constraint has a value to show, an incidence is a
    // constraint without one, and a distance measure has a value but constrains nothing. The empty
    // reference further down must give false as well.
    ASSERT_TRUE(document.AddCircleRadiusConstraint(CircleAbout(L"D"), Value(L"2")).lock());
    ASSERT_TRUE(document.AddIncidence(PointNamed(L"D"), SegmentOf(L"B", L"C")).lock());
    ASSERT_TRUE(document.AddDistanceMeasure(PointNamed(L"A"), PointNamed(L"C"), 1, nullptr, nullptr, false).lock());
    EXPECT_TRUE(document.CanConvertConstraintToAnnotation(RadiusConstraint()));
    EXPECT_FALSE(document.CanConvertConstraintToAnnotation(AllOf<ktIncidence>(document).front()));
    EXPECT_FALSE(document.CanConvertConstraintToAnnotation(AllOf<ktDistanceMeasure>(document).front()));
    EXPECT_FALSE(document.CanConvertConstraintToAnnotation(ktItemWeakRef()));
    // The conversion refuses by itself too, so a caller that skips the question beforehand still
    // leaves the document unchanged.
    NoStep("incidence", [&] {
        EXPECT_FALSE(document.ConvertConstraintToAnnotation(AllOf<ktIncidence>(document).front()));
    });
}

TEST_F(ValueEdits, RelaxingOnItsOwnIsOneUndoEntryAndLeavesMeasuresOfTheValues) {
    DrawFigure();
    ASSERT_TRUE(document.AddCircleRadiusConstraint(CircleAbout(L"D"), Value(L"2")).lock());
    ASSERT_TRUE(document.AddIncidence(PointNamed(L"D"), SegmentOf(L"B", L"C")).lock());
    // No step is open: the relaxation must record itself, or undo would skip past it.
    Step(wxS("Relax item"), [&] {
        document.RelaxItems({RadiusConstraint(), ktItemWeakRef(AllOf<ktIncidence>(document).front())});
    });
    // The two constraints leave different things behind. The radius had a value and becomes a real
    // measure of it, mode 1; the incidence had none and simply goes. Both changes share the single
    // entry.
    EXPECT_TRUE(RadiusConstraint().expired());
    EXPECT_TRUE(AllOf<ktIncidence>(document).empty());
    const auto measures = AllOf<ktCircleRadiusMeasure>(document);
    ASSERT_EQ(measures.size(), 1u);
    EXPECT_EQ(measures[0]->GetValueMode(), 1);
}

// --- The selection and hidden items ------------------------------------------------------

TEST_F(ValueEdits, HidingTheSelectionShowingHiddenItemsAndHidingTheAxes) {
    DrawFigure();
    // C is hidden beforehand, so the selection mixes visible and hidden items. The count of 3
    // below then means that C stayed hidden and was not toggled, and showing must bring back C
    // together with the two hidden later.
    ASSERT_TRUE(document.SetItemHidden(PointNamed(L"C"), true));
    SelectOnly({PointNamed(L"A"), PointNamed(L"B"), PointNamed(L"C")});
    Step(wxS("Hide Selected Items"), [&] { EXPECT_TRUE(document.SetSelectedItemsHidden(true)); });
    EXPECT_EQ(document.GetSelectionCount(), 0);
    EXPECT_EQ(document.CountHiddenItems(), 3);
    Step(wxS("Show Hidden Items"), [&] { EXPECT_TRUE(document.ShowHiddenItems()); });
    EXPECT_EQ(document.CountHiddenItems(), 0);
    NoStep("nothing hidden", [&] { EXPECT_FALSE(document.ShowHiddenItems()); });

    // The axes belong to the view of the figure: hiding them is no step and leaves the
    // modified flag alone.
    document.AddAxes();
    // The flag is cleared after the axes are added, because that or the edits before it may have
    // set it. From here on a set flag could come only from HideAxes.
    document.Modify(false);
    const std::size_t entries = Entries();
    document.HideAxes(true);
    EXPECT_EQ(Entries(), entries);
    EXPECT_FALSE(document.IsModified());
    ktItemWeakRef first;
    ktItemWeakRef second;
    document.GetAxes(first, second);
    for (const ktItemWeakRef& axis : {first, second}) {
        const ktItemPtr locked = axis.lock();
        ASSERT_TRUE(locked);
        // The axes are judged by their display properties, where visibility is kept for each
        // display kind, so the question is asked for the kind the axis itself reports.
        EXPECT_FALSE(locked->GetDisplayProperties().GetVisible(locked->GetDisplayKind()));
    }
}

TEST_F(ValueEdits, EngineObjectsBehindTheSelectionAndTheResultSizeSteps) {
    DrawFigure();
    HBGObject a;
    HBGObject b;
    HBGObject c;
    SelectOnly({PointNamed(L"A")});
    ASSERT_TRUE(document.GetSelectedEngineObject(a));
    EXPECT_EQ(a, document.GetEngineObject(PointNamed(L"A")));
    // With a single item selected the call for two objects fails and also empties its first
    // output, which still held A from the call before. A caller therefore cannot go on with an
    // object left over from an earlier selection.
    EXPECT_FALSE(document.GetTwoSelectedEngineObjects(a, b));
    EXPECT_FALSE(a);
    SelectOnly({PointNamed(L"B"), SegmentOf(L"A", L"C")});
    // The outputs are told apart by kind: the point goes to the first and the segment to the
    // second.
    ASSERT_TRUE(document.GetPointAndOtherEngineObjects(a, b));
    EXPECT_EQ(a, document.GetEngineObject(PointNamed(L"B")));
    EXPECT_EQ(b, document.GetEngineObject(SegmentOf(L"A", L"C")));
    SelectOnly({PointNamed(L"A"), PointNamed(L"B"), PointNamed(L"C")});
    EXPECT_TRUE(document.GetThreeSelectedEngineObjects(a, b, c));

    // A point has no result: the steps change nothing.
    SelectOnly({PointNamed(L"A")});
    // Set to true on purpose, so that false afterwards proves that the call wrote it.
    bool found = true;
    EXPECT_EQ(document.GetSelectedResultSize(found), 0);
    EXPECT_FALSE(found);
    EXPECT_FALSE(document.StepResultSizeLevel(true));

    // A symbolic distance's exact value: stepping down puts it off the canvas (the
    // highest level whose limit is below its size), stepping up back on.
    const ktItemWeakRef measure =
        document.AddDistanceMeasure(PointNamed(L"A"), PointNamed(L"B"), 0, nullptr, nullptr, false);
    ASSERT_TRUE(measure.lock());
    Text();
    SelectOnly({measure});
    const int size = document.GetSelectedResultSize(found);
    ASSERT_TRUE(found);
    ASSERT_GT(size, 0);
    ASSERT_LE(size, 256);
    // The starting level is set explicitly, since the level is not tied to this document and could
    // otherwise come from another test.
    document.SetResultSizeLevel(6);
    ASSERT_TRUE(document.StepResultSizeLevel(true));
    const int below = document.GetResultSizeLevel();
    // Together these two lines pin the level exactly: its limit is too small for the value and the
    // next one is large enough. With made-up limits of 50, 100 and 200 and a size of 120, stepping
    // down must land on the level with limit 100, and stepping up on the one with 200.
    EXPECT_LT(ktResultManager::MaxDiagramWeightForLevel(below), size);
    EXPECT_GE(ktResultManager::MaxDiagramWeightForLevel(below + 1), size);
    ASSERT_TRUE(document.StepResultSizeLevel(false));
    EXPECT_EQ(document.GetResultSizeLevel(), below + 1);
    // Stepping up when it fits already changes nothing.
    ASSERT_TRUE(document.StepResultSizeLevel(false));
    EXPECT_EQ(document.GetResultSizeLevel(), below + 1);
    // Puts the shared level back, so tests that run later do not inherit the one chosen here.
    ktDoc::ResetResultSizeLevelForTesting();
}

// --- Equation templates ---------------------------------------------------------------------

TEST_F(ValueEdits, EquationTemplatesAreGeneralEquationsOfTheCurveKindInFreshCoefficients) {
    DrawFigure();
    // The line template follows the default line-equation style: the defaults must exist.
    CreateDefaultDisplayProperties();
    // The style is read, set and restored under this same output kind; with another one the
    // templates would not see the styles set in the loop.
    const int outputKind = 4;
    // Saved because the cases overwrite a default that is shared beyond this test. It also serves
    // as the style for the kinds that are not the line.
    const int style = ktDisplayProperties().GetLineEquationStyle(outputKind);
    struct Case {
        int curveKind;
        int lineStyle;
        // Pieces that have to occur somewhere in the text. Their order and the layout of the terms
        // are left open, but capital and small letters differ: A, B, C belong to one template and
        // a, b, c to another.
        std::vector<std::wstring> present;
    };
    // Kind 2 comes twice because its template depends on the style: style 1 gives the form with m
    // and b solved for Y, style 0 the general form in A, B and C.
    const Case cases[] = {
        {1, style, {L"X", L"Y", L"d", L"e", L"f", L"="}},
        {2, 1, {L"Y", L"m", L"b", L"="}},
        {2, 0, {L"X", L"Y", L"A", L"B", L"C", L"="}},
        {3, style, {L"X", L"Y", L"a", L"b", L"c", L"d", L"e", L"f", L"="}},
    };
    for (const Case& c : cases) {
        ktDisplayProperties::SetDefaultLineEquationStyle(c.lineStyle, outputKind);
        const std::wstring text = document.MakeEquationTemplate(c.curveKind).ToText(15);
        for (const std::wstring& part : c.present)
            EXPECT_NE(text.find(part), std::wstring::npos) << c.curveKind << ": " << part << " in " << text;
    }
    ktDisplayProperties::SetDefaultLineEquationStyle(style, outputKind);
    // Any other curve kind gives the integer 0.
    EXPECT_EQ(document.MakeEquationTemplate(4).ToText(15), L"0");
    // Matches the creation at the start of the test. The checks in between are not fatal, so a
    // failed one still reaches this line and the restoring of the style above it.
    DestroyDefaultDisplayProperties();
}

// --- Expressions -----------------------------------------------------------------------------

TEST_F(ValueEdits, AnExpressionTakesATypedDefinitionInOneUndoEntryButNoMeasurementName) {
    DrawFigure();
    const ktItemLock<ktDistanceMeasure> measure(
        document.AddDistanceMeasure(PointNamed(L"A"), PointNamed(L"B"), 1, nullptr, nullptr, false));
    ASSERT_TRUE(measure);
    ktResult measured;
    measure->GetCurrentResult(measured);
    const std::wstring measureName = measured.name.GetText();
    ASSERT_FALSE(measureName.empty());
    // Two expressions that show their definitions (value mode 1).
    const MUIRef seven(new MUIString(L"7"));
    // This expression stays as it is throughout. Its name has two uses: it tells the two
    // expressions apart, and it later appears in the definition of the other one.
    const ktItemLock<ktExpression> other(document.AddExpression(s_point(), seven, 1, nullptr, nullptr, 0));
    ASSERT_TRUE(other);
    const std::wstring otherName = other->GetOutputNameText();
    ASSERT_FALSE(otherName.empty());
    const MUIRef sum(new MUIString(L"2+3"));
    ASSERT_FALSE(document.AddExpression(s_point(HBReal(1.0), HBReal(1.0)), sum, 1, nullptr, nullptr, 0).expired());
    // Finds the edited expression as the one that does not bear the other's name. A name survives
    // undo and redo, while a reference to the item might not.
    const auto edited = [&] {
        for (const auto& expression : AllOf<ktExpression>(document))
            if (expression->GetOutputNameText() != otherName) return ktItemWeakRef(expression);
        return ktItemWeakRef();
    };
    // In normal form: the definition read back by undo and redo is normalised.
    const auto definition = [&] {
        return ktItemLock<ktExpression>(edited())->GetDefinition().GetExpression().AsScalar().NormalizeAndSimplify().ToText(15);
    };
    // Sends the expected text through the same parsing and normalising as the stored definition,
    // so terms written in another order, such as 1+x^2 for x^2+1, do not count as a difference.
    const auto normal = [&](const std::wstring& text) {
        return Expression(text.c_str()).AsScalar().NormalizeAndSimplify().ToText(15);
    };

    Step(wxS("Edit Expression"), [&] { EXPECT_TRUE(document.SetItemValue(edited(), Value(L"x^2+1"), false)); });
    EXPECT_EQ(definition(), normal(L"x^2+1"));
    // Unlike the constraint setters, this one answers true for a value it already has, yet it
    // still records nothing.
    NoStep("the same definition", [&] { EXPECT_TRUE(document.SetItemValue(edited(), Value(L"x^2+1"), false)); });
    // The measurement's name stands inside a larger expression, so the refusal must come from
    // looking through the whole definition and not from comparing it with the name.
    NoStep("a measurement's name", [&] {
        EXPECT_FALSE(document.SetItemValue(edited(), Value((measureName + L"+1").c_str()), false));
    });
    // Another expression's name is fine.
    const std::wstring namingOther = otherName + L"*2";
    Step(wxS("Edit Expression"), [&] { EXPECT_TRUE(document.SetItemValue(edited(), Value(namingOther.c_str()), false)); });
    EXPECT_EQ(definition(), normal(namingOther));
}

// --- Function equations --------------------------------------------------------------------

class FunctionEquationEdits : public ValueEdits {
  protected:
    // A curve of the kind through "Add Function" with its defining formula fixed by a
    // function-equation constraint; the constraint's reference.
    ktItemWeakRef ConstrainedCurve(int kind, const wchar_t* first, const wchar_t* second, const wchar_t* fixed) {
        // The first formula carries a free coefficient, and the constraint then settles it: a*x^2
        // held at x^2 means a = 1, and b*t held at 2*t means b = 2. The second formula is null for
        // a graph, which has one component. The range from -2 to 2 contains the parameters the
        // tests evaluate.
        ktDoc::FunctionDefinition definition;
        definition.kind = kind;
        definition.variable = Expression(kind == ktDoc::FunctionDefinition::kGraph ? L"x" : L"t").AsScalar();
        definition.first = Expression(first).AsScalar();
        if (second != nullptr) definition.second = Expression(second).AsScalar();
        definition.start = HBReal(-2.0);
        definition.end = HBReal(2.0);
        const ktItemWeakRef curve = document.AddFunction(definition);
        ktValuePtr value = Value(fixed);
        document.AddFunctionEquationConstraint(curve, value, kind);
        // The constraint is looked up in the document, so a constraint that was not added gives an
        // empty reference; callers test for that before going on.
        return Equation();
    }
    // Found again each time: undo and redo rebuild the items.
    ktItemWeakRef Curve() {
        const auto found = AllOf<ktFunction>(document);
        return found.empty() ? ktItemWeakRef() : ktItemWeakRef(found.front());
    }
    ktItemWeakRef Equation() {
        const auto found = AllOf<ktFunctionEquationConstraint>(document);
        return found.empty() ? ktItemWeakRef() : ktItemWeakRef(found.front());
    }
    // Needs an existing constraint, as the locked item is used directly.
    std::wstring FormulaText() { return ktItemLock<ktFunctionEquationConstraint>(Equation())->GetValueText(); }
    // The curve's point at the parameter, from the engine.
    s_point CurvePoint(double parameter) {
        // Asks the engine's curve and not the drawn one. For a graph the parameter is x itself, so
        // parameter 2 on x^2 gives the point (2, 4).
        return document.GetEngineObject(Curve())->point_at_parameter(HBReal(parameter));
    }
};

TEST_F(FunctionEquationEdits, ATypedFormulaRedefinesTheCurveInItsOwnVariableInOneUndoEntry) {
    struct Case {
        const char* what;
        int kind;
        const wchar_t* first;
        const wchar_t* second;
        const wchar_t* fixed;
        const wchar_t* typed;
        // The place where the old and the new curve are compared, followed by the point expected
        // there: x^3+1 at 2 gives 9, 2*X at 1.5 gives 3, and (t, T^3) at 2 gives (2, 8), which
        // holds only if t and T are one variable.
        double parameter;
        double x;
        double y;
    };
    // Typed in the lower-case name or in the capital one the engine keeps: both are the
    // curve's own variable, so the new curve runs over it (a new user variable of the same
    // name would make the graph a constant).
    const Case cases[] = {
        {"graph", ktDoc::FunctionDefinition::kGraph, L"a*x^2", nullptr, L"x^2", L"x^3+1", 2, 2, 9},
        {"graph in X", ktDoc::FunctionDefinition::kGraph, L"a*x^2", nullptr, L"x^2", L"2*X", 1.5, 1.5, 3},
        {"parametric", ktDoc::FunctionDefinition::kParametric, L"b*t", L"t^2", L"(2*t, t^2)", L"(t, T^3)", 2, 2, 8},
    };
    for (const Case& c : cases) {
        // Emptied for each case, because the lookups return the first curve and the first equation
        // in the document.
        document.Clear();
        ASSERT_FALSE(ConstrainedCurve(c.kind, c.first, c.second, c.fixed).expired()) << c.what;
        const HBGObject old = document.GetEngineObject(Equation());
        const std::wstring oldFormula = FormulaText();
        const s_point oldPoint = CurvePoint(c.parameter);
        // The entry is counted here without Step, whose comparison of the whole text would include
        // the place of the label. The points of the curve stand in for the text.
        const std::size_t entries = Entries();
        EXPECT_TRUE(document.SetItemValue(Equation(), Value(c.typed), false)) << c.what;
        ASSERT_EQ(Entries(), entries + 1) << c.what;
        EXPECT_EQ(LastEntry(), wxS("Set Function Equation Constraint Value"));
        EXPECT_TRUE(document.IsModified());
        EXPECT_NE(document.GetEngineObject(Equation()), old) << c.what;
        const std::wstring newFormula = FormulaText();
        EXPECT_NE(newFormula, oldFormula) << c.what;
        // Evaluates the curve afresh on each call, so one helper serves for the edit, the undo and
        // the redo. The extra text tells which of them failed.
        const auto expectPoint = [&](const s_point& expected, const char* when) {
            const s_point point = CurvePoint(c.parameter);
            EXPECT_NEAR(point.x.GetValue(), expected.x.GetValue(), 1e-9) << c.what << when;
            EXPECT_NEAR(point.y.GetValue(), expected.y.GetValue(), 1e-9) << c.what << when;
        };
        expectPoint(s_point(HBReal(c.x), HBReal(c.y)), "");
        // Undo gives the old curve back, redo the new one. (The label's place is left out:
        // reading places it before the curve takes its equation.)
        ASSERT_TRUE(document.Undo()) << c.what;
        expectPoint(oldPoint, " after undo");
        ASSERT_TRUE(document.Redo()) << c.what;
        expectPoint(s_point(HBReal(c.x), HBReal(c.y)), " after redo");
        // The same formula again, in either spelling of the variable, stores nothing.
        NoStep(c.what, [&] { document.SetItemValue(Equation(), Value(c.typed), false); });
        // The constraint's own text is handed back as a typed value. Reading a formula and
        // confirming it unchanged must not count as an edit, so what is shown has to parse to the
        // formula that is stored.
        const std::wstring shown = ktItemLock<ktFunctionEquationConstraint>(Equation())->GetValueText();
        NoStep(c.what, [&] { document.SetItemValue(Equation(), Value(shown.c_str()), false); });
    }
}

TEST_F(FunctionEquationEdits, AFormulaOfTheWrongKindOrTheWrongFormLeavesTextAndHistoryAsTheyWere) {
    const ktItemWeakRef graphEquation = ConstrainedCurve(ktDoc::FunctionDefinition::kGraph, L"a*x^2", nullptr, L"x^2");
    ASSERT_FALSE(graphEquation.expired());
    const HBGObject old = document.GetEngineObject(graphEquation);
    // A graph is defined by one scalar, so a pair does not fit even though the form passed, 0, is
    // the right one. The next case turns this round: form 2 goes with a pair, but not with an
    // equation that belongs to a graph.
    NoStep("a pair for a graph", [&] {
        EXPECT_FALSE(document.SetFunctionEquationConstraintValue(graphEquation, Expression(L"(x, x^2)"), 0, false));
    });
    NoStep("the parametric form for a graph's equation", [&] {
        EXPECT_FALSE(document.SetFunctionEquationConstraintValue(graphEquation, Expression(L"(x, x^3)"), 2, false));
    });
    NoStep("an empty value", [&] {
        EXPECT_FALSE(document.SetFunctionEquationConstraintValue(graphEquation, SymExpression(), 0, false));
    });
    // The item passed is the curve and not its equation. The setter must check the kind of item
    // before it looks at the formula, which would be a valid one for this graph.
    NoStep("no function equation", [&] {
        EXPECT_FALSE(document.SetFunctionEquationConstraintValue(Curve(), Expression(L"x^3"), 0, false));
    });
    // The reference from the start is still good, since NoStep neither undoes nor redoes anything.
    // The curve is still x^2, with the value 4 at 2.
    EXPECT_EQ(document.GetEngineObject(graphEquation), old);
    EXPECT_NEAR(CurvePoint(2).y.GetValue(), 4.0, 1e-9);

    // Starts over with a parametric curve, whose items replace those of the graph; the earlier
    // reference is not used again.
    document.Clear();
    const ktItemWeakRef pairEquation =
        ConstrainedCurve(ktDoc::FunctionDefinition::kParametric, L"b*t", L"t^2", L"(2*t, t^2)");
    ASSERT_FALSE(pairEquation.expired());
    // The mirror image of the pair for a graph: the form is right, but a single scalar cannot give
    // two components. The curve keeps (2*t, t^2), so x at 2 is still 4.
    NoStep("a scalar for a parametric curve", [&] {
        EXPECT_FALSE(document.SetFunctionEquationConstraintValue(pairEquation, Expression(L"t^3"), 2, false));
    });
    EXPECT_NEAR(CurvePoint(2).x.GetValue(), 4.0, 1e-9);
}

}  // namespace test_value_edits
}  // namespace qb
