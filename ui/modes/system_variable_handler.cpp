#include "ui/modes/system_variable_handler.h"

#include "doc/items/circle.h"
#include "doc/items/item.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/items/values/coordinate.h"
#include "doc/items/values/direction.h"
#include "doc/items/values/distance.h"
#include "doc/items/values/point_proportional.h"
#include "doc/model/doc.h"
#include "doc/model/results/result_options.h"
#include "engine/expr/sym_expression.h"
#include "engine/graph/animation_edge.h"
#include "engine/graph/gobject.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/drawview/draw_view.h"
#include "ui/modes/system_variable_equivalents.h"

namespace qb {

namespace {

// Runs the visitor over the document's items and answers whether it found a measurement.
template <class Visitor>
bool Measured(ktDoc& document, Visitor visitor) {
    document.VisitItems(visitor);
    return visitor.Found();
}

}  // namespace

void ktSystemVariableHandler::Clear() {
    items_.clear();
    parents_.clear();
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

template <class Item, class... Arguments>
std::shared_ptr<Item> ktSystemVariableHandler::MakeParent(Arguments&&... arguments) {
    auto parent = std::make_shared<Item>(std::forward<Arguments>(arguments)...);
    parents_.push_back(parent);
    return parent;
}

void ktSystemVariableHandler::AddDistance(const HBGObject& a, const HBGObject& b, const SymScalar& value) {
    if (!CanReport() || !a || !b) return;
    if (Measured(*view_->GetDoc(), FindEquivalentDistanceMeasureVisitor(GetPointPosition(a), GetPointPosition(b))))
        return;
    const auto pa = MakeParent<ktPoint>(a);
    const auto pb = MakeParent<ktPoint>(b);
    Add(L"distance", {value, a, b, std::nullopt, std::make_shared<ktSystemVariableDistance>(pa, pb, value), nullptr});
}

void ktSystemVariableHandler::AddDirectionBetweenPoints(const HBGObject& a, const HBGObject& b,
                                                        const SymScalar& value) {
    if (!a || !b || a->type_code() != gtype::kPoint || b->type_code() != gtype::kPoint) return;
    if (!CanReport()) return;
    // The line from a to b as a segment of the document would have it (never added to
    // the engine's graph).
    const HBGObject line(new gsegment(a.get(), b.get()));
    if (Measured(*view_->GetDoc(), FindEquivalentDirectionMeasureVisitor(line->as_line()))) return;
    const auto segment = MakeParent<ktSystemVariableLine>(line);
    Add(L"angle", {value, a, b, std::nullopt, std::make_shared<ktSystemVariableDirection>(segment, value), segment});
}

void ktSystemVariableHandler::AddRadius(const HBGObject& circle, const SymScalar& value) {
    if (!CanReport() || !circle) return;
    if (Measured(*view_->GetDoc(), FindEquivalentRadiusMeasureVisitor(circle))) return;
    const auto item = MakeParent<ktCircle>(circle);
    Add(L"radius", {value, circle, HBGObject(), std::nullopt, std::make_shared<ktSystemVariableCircleRadius>(item, value),
                    nullptr});
}

void ktSystemVariableHandler::AddCoordinates(const HBGObject& point, const SymVector& position) {
    if (!CanReport() || !point) return;
    if (Measured(*view_->GetDoc(), FindEquivalentCoordinateMeasureVisitor(GetPointPosition(point)))) return;
    const auto item = MakeParent<ktPoint>(point);
    Add(L"coordinate", {position.X(), point, HBGObject(), position,
                        std::make_shared<ktSystemVariableCoordinate>(item, position), nullptr});
}

void ktSystemVariableHandler::AddAnimation(const HBGObject& a, const HBGObject& b, const SymScalar& value) {
    if (!CanReport() || !a || !b) return;
    // The point that moves along the other object, whichever end the engine named first.
    const bool firstIsPoint = a->type_code() == gtype::kPoint;
    if (!firstIsPoint && b->type_code() != gtype::kPoint) return;
    const HBGObject& point = firstIsPoint ? a : b;
    const HBGObject& path = firstIsPoint ? b : a;
    // The point's place along the path as the engine's animation of it would hold it
    // (never added to the engine's graph); the label takes the variable from it.
    const HBGObject animation(new SymAnimation(point.get(), path.get(), value));
    const auto parent = MakeParent<ktPoint>(point);
    const auto label = std::make_shared<ktSystemVariablePointProportional>(animation, parent, point, path,
                                                                           ktValuePtr(SymExpression(value)));
    Add(L"point_proportional", {value, point, path, std::nullopt, label, nullptr});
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
            DrawLabel(dc, transform, category, item);
            drawn = true;
        }
    }
    return drawn;
}

void ktSystemVariableHandler::DrawLabel(dvDC& dc, const ViewTransform& transform, const wchar_t* category,
                                        const DisplayItem& item) const {
    if (!item.label) return;
    const std::wstring kind = category;
    const ktItemImage* image = nullptr;
    if (kind == L"coordinate") image = &coordinateImage_;
    if (kind == L"distance") image = &distanceImage_;
    if (kind == L"radius") image = &radiusImage_;
    if (kind == L"point_proportional") image = &proportionalImage_;
    if (kind == L"angle") image = &directionImage_;
    if (image) image->Draw(&dc, &transform, item.label);
    if (item.line) lineImage_.Draw(&dc, &transform, item.line);
}

}  // namespace qb
