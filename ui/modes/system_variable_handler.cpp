#include "ui/modes/system_variable_handler.h"

#include <wx/string.h>

#include "doc/items/circle.h"
#include "doc/items/item.h"
#include "doc/model/doc.h"
#include "doc/model/results/result_options.h"
#include "engine/graph/gobject.h"
#include "engine/graph/graph_type_codes.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "engine/graph/gsegment.h"
#include "ui/drawview/draw_view.h"
#include "ui/modes/system_variable_equivalents.h"

namespace qb {

namespace {

// Where a variable's name is written: the middle of what it measures.
s_point SystemVariablePlace(const ktSystemVariableHandler::DisplayItem& item) {
    if (!item.second) {
        if (item.first && item.first->type_code() == gtype::kPoint) return GetPointPosition(item.first);
        return ktCircle(item.first).GetCenterPosition();
    }
    const s_point a = GetPointPosition(item.first);
    const s_point b = GetPointPosition(item.second);
    return s_point(HBReal(0.5) * (a + b));
}

wxString SystemVariableText(const ktSystemVariableHandler::DisplayItem& item) {
    if (item.coordinates) {
        return wxString(L"(") + wxString(item.coordinates->X().ToText()) + L", " +
               wxString(item.coordinates->Y().ToText()) + L")";
    }
    return wxString(item.variable.ToText());
}

// Runs the visitor over the document's items and answers whether it found a measurement.
template <class Visitor>
bool Measured(ktDoc& document, Visitor visitor) {
    document.VisitItems(visitor);
    return visitor.Found();
}

}  // namespace

void ktSystemVariableHandler::Clear() {
    items_.clear();
    SetWatched(OrderedSymScalarList());
}

void ktSystemVariableHandler::SetVariables(SymScalar expression) {
    OrderedSymScalarList variables;
    expression.VarList(variables);
    SetWatched(variables);
}

bool ktSystemVariableHandler::CanReport() const { return view_ && view_->GetDoc(); }

void ktSystemVariableHandler::Add(const wchar_t* category, DisplayItem item) {
    if (!CanReport()) return;
    items_[category].push_back(std::move(item));
}

void ktSystemVariableHandler::AddDistance(const HBGObject& a, const HBGObject& b, const SymScalar& value) {
    if (!CanReport() || !a || !b) return;
    if (Measured(*view_->GetDoc(), FindEquivalentDistanceMeasureVisitor(GetPointPosition(a), GetPointPosition(b))))
        return;
    Add(L"distance", {value, a, b, std::nullopt});
}

void ktSystemVariableHandler::AddDirectionBetweenPoints(const HBGObject& a, const HBGObject& b,
                                                        const SymScalar& value) {
    if (!a || !b || a->type_code() != gtype::kPoint || b->type_code() != gtype::kPoint) return;
    if (!CanReport()) return;
    // The line from a to b as a segment of the document would have it (never added to
    // the engine's graph).
    const HBGObject line(new gsegment(a.get(), b.get()));
    if (Measured(*view_->GetDoc(), FindEquivalentDirectionMeasureVisitor(line->as_line()))) return;
    Add(L"angle", {value, a, b, std::nullopt});
}

void ktSystemVariableHandler::AddRadius(const HBGObject& circle, const SymScalar& value) {
    if (!CanReport() || !circle) return;
    if (Measured(*view_->GetDoc(), FindEquivalentRadiusMeasureVisitor(circle))) return;
    Add(L"radius", {value, circle, HBGObject(), std::nullopt});
}

void ktSystemVariableHandler::AddCoordinates(const HBGObject& point, const SymVector& position) {
    if (!CanReport() || !point) return;
    if (Measured(*view_->GetDoc(), FindEquivalentCoordinateMeasureVisitor(GetPointPosition(point)))) return;
    Add(L"coordinate", {position.X(), point, HBGObject(), position});
}

void ktSystemVariableHandler::AddAnimation(const HBGObject& a, const HBGObject& b, const SymScalar& value) {
    Add(L"point_proportional", {value, a, b, std::nullopt});
}

bool ktSystemVariableHandler::Draw(dvDC& dc, const ViewTransform& transform) const {
    // The user's result setting decides whether the engine's own names are shown at all.
    if (!ktResultOptions::GetDefaults().ShowSystem) return false;
    bool drawn = false;
    // Points first, then what lies between them, the circles, the places along paths, and
    // the directions last, whatever order the engine reported them in.
    for (const wchar_t* category : {L"coordinate", L"distance", L"radius", L"point_proportional", L"angle"}) {
        const auto found = items_.find(category);
        if (found == items_.end()) continue;
        for (const DisplayItem& item : found->second) {
            const wxPoint at = transform.WorldToDevicePoint(SystemVariablePlace(item));
            dc.DrawText(SystemVariableText(item), at.x + 4, at.y + 4);
            drawn = true;
        }
    }
    return drawn;
}

}  // namespace qb
