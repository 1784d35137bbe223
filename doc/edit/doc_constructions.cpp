// ktDoc: constructing a perpendicular line through a point and the bisector of an angle
// between two lines. Each is one undoable step that adds an infinite line and ties it with
// a relation constraint; the solve at the end of the step turns the line into place. When
// the constraint is not made the new line goes again, so nothing is left behind.

#include <cmath>
#include <set>

#include <wx/intl.h>

#include "doc/edit/construction_support.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/items/variables.h"
#include "engine/expr/sym_scalar.h"
#include "engine/numeric/line_constructions.h"

namespace qb {

namespace {

// The normal made unit; false for a normal too short to have a direction.
bool UnitBisectorNormal(const s_vector& normal, s_vector& unit) {
    const double length = std::hypot(normal.x.GetValue(), normal.y.GetValue());
    if (!(length > 1e-12) || !std::isfinite(length)) return false;
    unit = s_vector(HBReal(normal.x.GetValue() / length), HBReal(normal.y.GetValue() / length));
    return true;
}

// The document's variable of the parameter's text takes the slider range from the
// smaller to the larger end (start wins a tie) and goes to the engine with it. Nothing
// when the parameter names no variable of the document.
void SetTraceVariableRange(ktDoc& document, const SymScalar& parameter, HBReal start, HBReal end) {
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

ktItemWeakRef ktDoc::AddTrace(const ktItemWeakList& items, const SymScalar& parameter, HBReal start, HBReal end,
                              HBReal steps, LocusRange range) {
    if (range != LocusRange::kSetVariableRange || itemSet_ == nullptr)
        return AddTrace(items, parameter, start, end, steps);
    // One step for the envelope and the range: undo takes both back.
    CommandScope step(this, wxGetTranslation(wxS("Add Trace")));
    const std::size_t before = itemSet_->Size();
    std::set<const ktItem*> hidden;
    for (const ktItemPtr& item : itemSet_->DrawOrder().Items())
        if (!item->GetDisplayProperties().GetVisible(item->GetDisplayKind())) hidden.insert(item.get());
    const ktItemWeakRef envelope = AddTrace(items, parameter, start, end, steps);
    const ktItemPtr made = envelope.lock();
    if (!made) return envelope;
    // An equivalent envelope was found (nothing entered the item set): the variable stays,
    // and the step records only that the envelope was shown again.
    if (itemSet_->Size() == before) {
        if (hidden.count(made.get()) != 0) step.SetDiscard(false);
        return envelope;
    }
    SetTraceVariableRange(*this, parameter, start, end);
    step.SetDiscard(false);
    return envelope;
}

ktItemWeakRef ktDoc::AddTraceOfSelection(const SymScalar& parameter, HBReal start, HBReal end, HBReal steps,
                                         LocusRange range) {
    ktItemWeakList items;
    if (!CopySelectedItems(items)) return {};
    return AddTrace(items, parameter, start, end, steps, range);
}

ktItemWeakRef ktDoc::AddPerpendicularLine(const ktItemWeakRef& line, const ktItemWeakRef& point) {
    ktSymbolicHoldScope symbolicHold(*this);
    const ktItemLock<ktLine> given(line);
    const ktItemLock<ktPoint> through(point);
    CommandScope step(this, wxGetTranslation(wxS("Add Perpendicular Line")));
    UpdateLock hold(this);
    if (!given || !through) return {};

    // The new line's normal runs along the given line, so the two are perpendicular.
    const s_point position = through->GetPositionOrOrigin();
    const s_line numeric(given->GetNumericLine().n.UnitNormal(), position);
    const ktItemWeakRef perpendicular = AddLineInfinite(numeric, {});
    if (perpendicular.expired()) return {};
    AddIncidence(point, perpendicular);
    const ktItemWeakRef constraint = ShowEquivalent(AddPerpendicularConstraint(line, perpendicular));
    if (constraint.expired()) {
        RemoveItemsMadeForRefusedAdd({perpendicular});
        return {};
    }
    step.SetDiscard(false);
    return constraint;
}

ktItemWeakRef ktDoc::AddAngleBisector(const ktItemWeakRef& first, const ktItemWeakRef& second,
                                      const dvAngleQuadrant& quadrant) {
    ktSymbolicHoldScope symbolicHold(*this);
    const wxString action = wxGetTranslation(wxS("Add Angle Bisector"));
    CommandScope step(this, action);
    UpdateLock hold(this);
    const ktItemLock<ktLine> a(first);
    const ktItemLock<ktLine> b(second);
    if (!a || !b) return {};

    // Parallel lines make no angle: a bisector started from a line without a direction
    // would hand the solver a figure it cannot satisfy.
    const s_line lineA = a->GetNumericLine();
    const s_line lineB = b->GetNumericLine();
    s_vector normalA;
    s_vector normalB;
    int status = 0;
    s_point crossing;
    if (SameItem(first, second) || !UnitBisectorNormal(lineA.n, normalA) || !UnitBisectorNormal(lineB.n, normalB) ||
        (crossing = qb::IntersectLines(lineA, lineB, status, lineA.BasePoint()), status != 0) ||
        std::fabs((normalA.x * normalB.y - normalA.y * normalB.x).GetValue()) < kParallelNormalsTolerance) {
        ReportConstructionRefusal(*this, action,
                                  wxGetTranslation(wxS("The lines are parallel: they have no angle to bisect.")));
        return {};
    }
    const HBReal signA(quadrant.GetFirstFlag() ? 1.0 : -1.0);
    const HBReal signB(quadrant.GetSecondFlag() ? 1.0 : -1.0);
    s_vector normal;
    if (!UnitBisectorNormal(s_vector(normalA.x * signA + normalB.x * signB, normalA.y * signA + normalB.y * signB),
                            normal))
        return {};
    const ktItemWeakRef bisector = AddLineInfinite(s_line(normal, crossing), {a.GetShared(), b.GetShared()});
    if (bisector.expired()) return {};
    const ktItemWeakRef constraint = AddAngleBisectorConstraint(first, second, bisector, quadrant);
    if (constraint.expired()) {
        RemoveItemsMadeForRefusedAdd({bisector});
        return {};
    }
    step.SetDiscard(false);
    return constraint;
}

}  // namespace qb
