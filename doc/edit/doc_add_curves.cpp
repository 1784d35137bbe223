// ktDoc: adding the items drawn along other curves: arcs between two points of a curve,
// the loci an object traces while a variable runs over a range, the traces of items over
// such a range, and the equations of curves. Each follows the frame of every add: one undoable step and an update hold, the engine
// object first, then the item.

#include "doc/edit/item_add_steps.h"
#include "doc/items/arc.h"
#include "doc/items/curves/envelope.h"
#include "doc/items/values/equation.h"
#include "doc/items/curves/function.h"
#include "doc/items/values/function_equation_measure.h"
#include "doc/items/curves/locus.h"
#include "doc/items/variables.h"
#include "doc/edit/equivalence_search.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/constraint/constraint_engine.h"

#include <wx/intl.h>

#include <set>

namespace qb {

namespace {
// The item's engine object when the item is alive and has one.
HBGObject CurveAddObjectOf(const ktItemWeakRef& item) {
    const ktItemPtr locked = item.lock();
    return locked ? locked->GetEngineObject() : HBGObject();
}

// The envelope over the same variable that traces the same items. The items are compared
// as sets: a list that names an item twice is not the trace of that item and one more.
class FindEquivalentEnvelopeVisitor final : public ktItemVisitor {
  public:
    FindEquivalentEnvelopeVisitor(const SymScalar& parameter, const ktItemWeakList& items)
        : parameterText_(parameter.IsEmpty() ? std::wstring() : parameter.ToText(15)), items_(ItemSet(items)) {}

    void VisitEnvelope(ktEnvelope& item, const ktItemWeakRef& self) override {
        if (!found_.expired()) return;
        const ktEnvelope::Range range = item.GetRange();
        const std::wstring text = range.parameter.IsEmpty() ? std::wstring() : range.parameter.ToText(15);
        if (text == parameterText_ && ItemSet(item.GetSources()) == items_) found_ = self;
    }
    const ktItemWeakRef& GetResult() const { return found_; }

  private:
    static std::set<const ktItem*> ItemSet(const ktItemWeakList& items) {
        std::set<const ktItem*> set;
        for (const ktItemWeakRef& item : items) set.insert(item.lock().get());
        return set;
    }

    std::wstring parameterText_;
    std::set<const ktItem*> items_;
    ktItemWeakRef found_;
};

// The document's variable of the parameter's text gets the slider range from the smaller
// to the larger end (start wins a tie); the engine's variable node takes the range too,
// so the solver keeps the variable inside it. Nothing when the parameter names no
// variable of the document.
void SetLocusVariableRange(ktDoc& document, const SymScalar& parameter, HBReal start, HBReal end) {
    if (parameter.IsEmpty()) return;
    const std::wstring name = parameter.ToText(15);
    ktVariableContainer& variables = document.GetVariables();
    // The record follows the engine first, so that only its slider range changes.
    variables.Refresh();
    const auto found = variables.GetVariables().find(name);
    if (found == variables.GetVariables().end()) return;
    const bool ordered = start.GetValue() <= end.GetValue();
    found->second.SetMinimum(ordered ? start : end);
    found->second.SetMaximum(ordered ? end : start);
    variables.ApplyVariable(name);
}
}  // namespace

ktItemWeakRef ktDoc::AddLocus(const ktItemWeakRef& traced, const SymScalar& parameter, HBReal start, HBReal end,
                              LocusRange range) {
    const ktItemPtr tracedItem = traced.lock();
    const HBGObject object = tracedItem ? tracedItem->GetEngineObject() : HBGObject();
    // A circle's branches, and an equivalent locus found, leave the variable as it is.
    bool setRange = range == LocusRange::kSetVariableRange && object && object->type_code() != gtype::kCircle &&
                    IsTraceableObject(object);
    if (setRange) {
        FindEquivalentLocusVisitor search(object, parameter, ktLocus::kNotCircleEnvelope);
        VisitItems(search, false);
        setRange = search.GetResult().expired();
    }
    if (!setRange) return AddLocus(traced, parameter, start, end);
    // One step for the locus and the range: undo takes both back.
    CommandScope step(this, wxGetTranslation(wxS("Add Locus")));
    const ktItemWeakRef locus = AddLocus(traced, parameter, start, end);
    if (locus.expired()) return locus;
    SetLocusVariableRange(*this, parameter, start, end);
    step.SetDiscard(false);
    return locus;
}

ktItemWeakRef ktDoc::AddArc(const ktItemWeakRef& curve, HBReal startValue, HBReal endValue, ktItemWeakRef& point1,
                            ktItemWeakRef& point2) {
    const ktItemPtr curveItem = curve.lock();
    if (!curveItem || itemSet_ == nullptr) return {};
    const HBGObject curveObject = curveItem->GetEngineObject();
    if (!curveObject) return {};

    CommandScope step(this, wxGetTranslation(wxS("Add Arc")));
    UpdateLock hold(this);
    constraint_engine* engine = GetEngine();
    // What this action adds before the engine makes the arc; taken back when it refuses.
    ktItemWeakList madeHere;
    // An end without a point gets a new one on the curve at that end's parameter.
    if (!CurveAddObjectOf(point1)) {
        point1 = AddPoint(curveObject->point_at_parameter(startValue), HBReal(0.0));
        madeHere.push_back(point1);
    }
    if (!CurveAddObjectOf(point2)) {
        point2 = AddPoint(curveObject->point_at_parameter(endValue), HBReal(0.0));
        madeHere.push_back(point2);
    }
    // Both ends lie on the curve; tying them to it leaves the curve shown or hidden as it was.
    const int curveKind = curveItem->GetDisplayKind();
    const bool curveVisible = curveItem->GetDisplayProperties().GetVisible(curveKind);
    for (const ktItemWeakRef* end : {&point1, &point2}) {
        const std::size_t before = itemSet_->Size();
        const ktItemWeakRef incidence = AddIncidence(*end, curve);
        if (itemSet_->Size() > before && !incidence.expired()) madeHere.push_back(incidence);
    }
    if (curveItem->GetDisplayProperties().GetVisible(curveKind) != curveVisible) SetItemHidden(curve, !curveVisible);

    bool accepted = false;
    const HBGObject arc = engine->AddCurveApproximation(curveObject, accepted);
    if (!arc || !accepted) {
        RemoveItemsMadeForRefusedAdd(madeHere);
        return {};
    }
    const HBGObject first = CurveAddObjectOf(point1);
    const HBGObject second = CurveAddObjectOf(point2);
    if (first && second) {
        engine->AddCurveApproximationPoint(first, arc, 0);
        engine->AddCurveApproximationPoint(second, arc, 1);
    }
    auto item = std::make_shared<ktArc>(arc, curve, point1, point2);
    itemSet_->Insert(item);
    // The end points stay clickable above the arc.
    ktItemWeakList ends{point1};
    itemSet_->Reorder(ends, 0);
    ends = {point2};
    itemSet_->Reorder(ends, 0);
    Modify(true);
    step.SetDiscard(false);
    return item;
}

void ktDoc::RemoveItemsMadeForRefusedAdd(const ktItemWeakList& items) {
    // The engine deletes each object with what rests on it (a point's incidences) and
    // tells the document, whose removal takes the items (and a point's label) away.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (const HBGObject object = CurveAddObjectOf(*it)) GetEngine()->DeleteObject(object, this, false);
    }
}

ktItemWeakRef ktDoc::AddLocus(const ktItemWeakRef& traced, const SymScalar& parameter, HBReal start, HBReal end) {
    const ktItemPtr tracedItem = traced.lock();
    if (!tracedItem || itemSet_ == nullptr) return {};
    const HBGObject object = tracedItem->GetEngineObject();
    if (!object) return {};
    if (object->type_code() == gtype::kCircle) {
        // A circle's envelope has two branch curves, one locus each.
        CommandScope step(this, wxGetTranslation(wxS("Add Locus")));
        UpdateLock hold(this);
        // When both branches exist already, both take the new variable and range.
        FindEquivalentLocusVisitor search(object, parameter, ktLocus::kPositiveSide);
        VisitItems(search, false);
        const bool bothBranches = !search.GetResult().expired() && search.OtherSideFound();
        const ktItemWeakRef first = AddLocusBranch(traced, parameter, ktLocus::kPositiveSide, start, end, bothBranches);
        const ktItemWeakRef second = AddLocusBranch(traced, parameter, ktLocus::kNegativeSide, start, end, bothBranches);
        if (!first.expired() || !second.expired()) step.SetDiscard(false);
        return second.expired() ? first : second;
    }
    if (!IsTraceableObject(object)) return {};

    FindEquivalentLocusVisitor search(object, parameter, ktLocus::kNotCircleEnvelope);
    const ktItemWeakRef existing = FindAndShowEquivalent(search);
    if (!existing.expired()) return UpdateEquivalentLocus(existing, parameter, start, end);

    CommandScope step(this, wxGetTranslation(wxS("Add Locus")));
    UpdateLock hold(this);
    // A point traces a locus; a line (or segment, or vector) an envelope.
    const HBGObject locus = object->type_code() == gtype::kPoint ? GetEngine()->AddLocus(object, parameter, start, end)
                                                                 : GetEngine()->AddEnvelope(object, parameter, start, end);
    if (!locus) return {};
    auto item = std::make_shared<ktLocus>(locus, start, end);
    itemSet_->Insert(item, tracedItem);
    item->UpdateParametric(GetEngine());
    Modify(true);
    step.SetDiscard(false);
    return item;
}

ktItemWeakRef ktDoc::AddLocus(const ktItemWeakRef& traced, const SymScalar& parameter, HBReal start, HBReal end,
                              int side) {
    if (side == ktLocus::kNotCircleEnvelope) return AddLocus(traced, parameter, start, end);
    return AddLocusBranch(traced, parameter, side, start, end, false);
}

ktItemWeakRef ktDoc::AddEquationMeasure(const ktItemWeakRef& curve, int form, int valueMode,
                                        const ktValuePtr* initialValue, const ktResultOptions* options, int lineStyle,
                                        bool stale) {
    const ktItemPtr curveItem = curve.lock();
    if (!curveItem || itemSet_ == nullptr) return {};
    // Lines, circles and conics take the plain measure; the curves drawn from a parameter
    // (function graphs, polar and parametric curves, loci) one that hangs from a point of
    // the curve. Nothing else has an equation.
    const int kind = GetItemCurveKind(curve);
    if (kind == ktCurveKind::kNone) return {};
    const bool onFunction = kind == ktCurveKind::kOtherCurve;
    if (onFunction && !ktItemLock<ktFunction>(curve)) return {};

    CommandScope step(this, wxGetTranslation(wxS("Add Equation Measure")));
    UpdateLock hold(this);
    const ktItemSymbolicResult::Record record = MakeResultRecord(options != nullptr ? *options : ktResultOptions());
    const ktValuePtr stored = StoredValueOrNone(initialValue);
    std::shared_ptr<ktEquationMeasure> measure;
    if (onFunction)
        measure = std::make_shared<ktFunctionEquationMeasure>(record, curve, form, valueMode, stored, lineStyle);
    else
        measure = std::make_shared<ktEquationMeasure>(record, curve, form, valueMode, stored, lineStyle);
    return EnterNewMeasure(*this, step, measure, stale);
}

ktItemWeakRef ktDoc::AddTrace(const ktItemWeakList& items, const SymScalar& parameter, HBReal start, HBReal end,
                              HBReal steps) {
    if (itemSet_ == nullptr) return {};
    FindEquivalentEnvelopeVisitor search(parameter, items);
    const ktItemWeakRef existing = FindAndShowEquivalent(search);
    if (!existing.expired()) return existing;

    CommandScope step(this, wxGetTranslation(wxS("Add Trace")));
    auto envelope = std::make_shared<ktEnvelope>(parameter, start, end, steps, items);
    std::vector<ktItemPtr> parents;
    for (const ktItemWeakRef& item : items)
        if (ktItemPtr alive = item.lock()) parents.push_back(std::move(alive));
    itemSet_->InsertWithParents(envelope, parents);
    Modify(true);
    step.SetDiscard(false);
    return envelope;
}

}  // namespace qb
