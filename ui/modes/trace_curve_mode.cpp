// Tracing a piece of a curve: the choice of the curve under the first press, the traced
// point that follows the pointer along it, the direction of travel round closed curves,
// the highlighted piece, and the hand-over of the finished piece to the tool.

#include "ui/modes/trace_curve_mode.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <wx/intl.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/gui/display_toolkit.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "engine/graph/gellipse.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/numeric/math_constants.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/modes/drawing_geometry.h"
#include "ui/views/item_target.h"

namespace qb {

namespace {

// A jump of the parameter by more than half a turn between two pointer events is the
// pointer running past the parameter's seam, not a turn back: a fast pointer moves the
// parameter of a small curve by far more than a few tenths in one event.
constexpr double kHalfTurn = kPi;
// The highlighted piece is this much wider than the curve.
constexpr int kPieceExtraWidth = 6;
// Straight pieces per traced piece: smooth at any size the canvas shows.
constexpr int kPieceSamples = 128;

HBGObject EngineObjectOf(const ktItemWeakRef& item) {
    const ktItemPtr locked = item.lock();
    return locked ? locked->GetEngineObject() : HBGObject();
}

bool IsClosedClass(int curveClass) {
    return curveClass == ktDrawView::TraceCurveMode::kCircleClass ||
           curveClass == ktDrawView::TraceCurveMode::kEllipseClass;
}

}  // namespace

int ktDrawView::TraceCurveMode::ClassOfCurve(const HBGObject& object) {
    if (!object) return kNotTraceable;
    switch (object->type_code()) {
        case gtype::kCircle: return kCircleClass;
        case gtype::kFunction: return kFunctionClass;
        case gtype::kPolarFunction:
        case gtype::kLocus:
        case gtype::kEnvelope:
        case gtype::kCircleEnvelope:
        case gtype::kParametricCurve:
        case gtype::kDraggableParametricCurve: return kParametricClass;
        case gtype::kCentralConic: {
            const auto* conic = dynamic_cast<const gellipse*>(object.get());
            if (!conic) return kNotTraceable;
            switch (conic->conic_kind()) {
                case 0: return kEllipseClass;
                case 1: return kHyperbolaClass;
                case 2: return kParabolaClass;
                default: return kNotTraceable;
            }
        }
        default: return kNotTraceable;
    }
}

ktDrawView::TraceCurveMode::TraceCurveMode(ktDrawView* view) : DrawPointMode(view) {}

wxString ktDrawView::TraceCurveMode::GetStatusText() { return wxGetTranslation(wxS("Tracing Curve")); }

void ktDrawView::TraceCurveMode::OnUndo(wxCommandEvent& event) {
    if (tracePoint_) Cancel();
    else event.Skip();
}

void ktDrawView::TraceCurveMode::Cancel() {
    tracePoint_.reset();
    previewPoint_.reset();
    finishing_ = false;
    curve_.reset();
    curveClass_ = kNotTraceable;
    candidates_.clear();
    start_ = HBReal(0.0);
    end_ = HBReal(0.0);
    reversed_ = false;
    snapMask_ = kFigureSnapMask;
    finishRequested_ = false;
    if (!view_) return;
    view_->OnUpdate(nullptr);
    view_->ReleaseMouse(false);
    if (ktDoc* doc = view_->GetDoc()) doc->DeselectAll();
}

void ktDrawView::TraceCurveMode::OnMouseEvent(wxMouseEvent& event) {
    if (!view_ || !view_->GetTransform()) return;
    bool firstPress = false;
    if (event.LeftIsDown()) {
        // A drag along the curve ends the trace at the release.
        if (tracePoint_) finishRequested_ = true;
        else if (event.LeftDown()) firstPress = BeginTrace(event);
    }
    ChooseTracedCurve(event.GetPosition());
    if (firstPress) {
        // The piece starts empty where the trace began on the curve.
        end_ = start_;
        return;
    }
    if (tracePoint_ && !finishing_ && !curve_.expired()) FollowPointer(event);
    if (!finishing_) DrawPointMode::OnMouseEvent(event);
}

bool ktDrawView::TraceCurveMode::BeginTrace(wxMouseEvent& event) {
    ktDoc* doc = view_->GetDoc();
    const ViewTransform* t = view_->GetTransform();
    if (!doc || !t) return false;
    const s_point world = t->DeviceToWorld(event.GetPosition());
    const s_point snapped = view_->PlacePointNear(world, t->PickBox(world, kDrawingPickPixels));
    // Every curve under the press counts, also one drawn under a point.
    candidates_.clear();
    for (const auto& target : view_->PickClosestTargets(t->WorldToDevicePoint(snapped), kDrawingPickPixels,
                                                        kPickHiddenItems)) {
        const ktItemWeakRef item = target ? target->GetItem() : ktItemWeakRef();
        if (ClassOfCurve(EngineObjectOf(item)) == kNotTraceable) continue;
        const ktItemPtr locked = item.lock();
        const bool known = std::any_of(candidates_.begin(), candidates_.end(),
                                       [&](const ktItemWeakRef& c) { return c.lock() == locked; });
        if (!known) candidates_.push_back(item);
    }
    if (candidates_.empty()) return false;
    view_->CaptureMouse(false);
    // The point tool's handling calls OnPress, which starts the trace point.
    DrawPointMode::OnMouseEvent(event);
    doc->DeselectAll();
    if (!tracePoint_) {
        candidates_.clear();
        view_->ReleaseMouse(false);
        return false;
    }
    // From here on only existing points are highlighted: they can end the piece.
    snapMask_ = kSnapPoints;
    return true;
}

void ktDrawView::TraceCurveMode::ChooseTracedCurve(const wxPoint& device) {
    if (candidates_.empty()) return;
    if (curve_.expired()) {
        for (const ktItemWeakRef& candidate : candidates_) {
            if (candidate.expired()) continue;
            TakeCurve(candidate);
            break;
        }
    }
    if (candidates_.size() < 2) return;
    // Where two curves cross at the start, moving onto the other one traces that one.
    const ktItemPtr current = curve_.lock();
    std::vector<ktItemPtr> under;
    for (const auto& target : view_->PickClosestTargets(device, kDrawingPickPixels, 0))
        if (target) under.push_back(target->GetItem().lock());
    if (std::find(under.begin(), under.end(), current) != under.end()) return;
    for (const ktItemPtr& item : under) {
        if (!item || item == current) continue;
        const bool candidate = std::any_of(candidates_.begin(), candidates_.end(),
                                           [&](const ktItemWeakRef& c) { return c.lock() == item; });
        if (!candidate) continue;
        TakeCurve(item);
        return;
    }
}

void ktDrawView::TraceCurveMode::TakeCurve(const ktItemWeakRef& curve) {
    curve_ = curve;
    curveClass_ = ClassOfCurve(EngineObjectOf(curve));
    ProjectOntoCurve(tracePosition_, start_);
}

bool ktDrawView::TraceCurveMode::ProjectOntoCurve(s_point& world, HBReal& parameter) const {
    const HBGObject object = EngineObjectOf(curve_);
    if (ClassOfCurve(object) == kNotTraceable) return false;
    s_point foot;
    object->project_point(foot, world, parameter);
    world = foot;
    return true;
}

void ktDrawView::TraceCurveMode::FollowPointer(wxMouseEvent& event) {
    const ViewTransform* t = view_->GetTransform();
    const HBReal previous = end_;
    s_point world = t->DeviceToWorld(event.GetPosition());
    if (!ProjectOntoCurve(world, end_)) return;
    if (IsClosedClass(curveClass_)) {
        // Running past the seam of the parameter shows as a jump of more than half a turn;
        // the side of the start the pointer is on then tells the direction of travel.
        const HBReal threshold(kHalfTurn);
        const bool forwardWrap = previous - end_ > threshold;
        const bool backwardWrap = end_ - previous > threshold;
        if (previous >= start_ && (start_ > end_ || backwardWrap) && !forwardWrap) reversed_ = true;
        else if (previous <= start_ && (start_ < end_ || forwardWrap) && !backwardWrap) reversed_ = false;
    }
    // Back at the start: the piece closes.
    if (t->PickBox(tracePosition_, kDrawingPickPixels).Contains(world)) {
        world = tracePosition_;
        end_ = start_;
    }
    event.SetPosition(t->WorldToDevicePoint(world));
}

ktItemWeakRef ktDrawView::TraceCurveMode::PointUnder(const wxPoint& device) {
    ktItemWeakRef point;
    for (const auto& target : view_->PickClosestTargets(device, kDrawingPickPixels, 0)) {
        const ktItemWeakRef item = target ? target->GetItem() : ktItemWeakRef();
        const ktItemPtr locked = item.lock();
        if (locked && dynamic_cast<ktPoint*>(locked.get())) point = item;
    }
    return point;
}

void ktDrawView::TraceCurveMode::OnPress(wxMouseEvent& event) {
    const ViewTransform* t = view_ ? view_->GetTransform() : nullptr;
    if (!t) return;
    if (tracePoint_) {
        endPointItem_ = PointUnder(event.GetPosition());
        view_->ReleaseMouse(false);
        FinishTrace();
        return;
    }
    // Only a press on a curve starts a trace.
    if (!previewPoint_.AsPoint() || candidates_.empty()) return;
    startPointItem_ = PointUnder(event.GetPosition());
    tracePoint_ = HBGObject(new gpoint(s_point()));
    previewPoint_ = tracePoint_;
    tracePosition_ = t->DeviceToWorld(event.GetPosition());
}

void ktDrawView::TraceCurveMode::OnRelease(wxMouseEvent& event) {
    if (!view_) return;
    view_->ReleaseMouse(false);
    if (tracePoint_ && finishRequested_) {
        endPointItem_ = PointUnder(event.GetPosition());
        FinishTrace();
    }
    finishRequested_ = false;
}

void ktDrawView::TraceCurveMode::FinishTrace() {
    finishing_ = true;
    const bool closed = start_ == end_;
    const ktItemWeakRef curve = curve_;
    lastItem_.reset();
    if (curve.expired() || (closed && !IsClosedClass(curveClass_))) {
        // Nothing to make of an empty piece of an open curve.
        Cancel();
        return;
    }
    HBReal start = start_;
    HBReal end = end_;
    ktItemWeakRef startPoint = startPointItem_;
    ktItemWeakRef endPoint = endPointItem_;
    if (IsClosedClass(curveClass_)) {
        // The piece runs forward from its start round the curve; a trace that went
        // backwards is the same piece from its far end.
        if (curveClass_ == kEllipseClass && closed) {
            end = end + HBReal(2.0 * kPi);
        } else {
            if (reversed_) {
                std::swap(start, end);
                std::swap(startPoint, endPoint);
            }
            if (start >= end) end = end + HBReal(2.0 * kPi);
        }
    } else if (start >= end) {
        std::swap(start, end);
        std::swap(startPoint, endPoint);
    }
    lastItem_ = CreateTracedItem(curve, start, end, closed, startPoint, endPoint);
    Cancel();
}

void ktDrawView::TraceCurveMode::DrawFeedback(dvDC& dc, ViewTransform* transform) {
    if (tracePoint_ && transform && !curve_.expired()) {
        DrawTracedPiece(dc, *transform);
        DrawPreviewPoint(dc, tracePoint_, true);
    }
    DrawPointMode::DrawFeedback(dc, transform);
}

void ktDrawView::TraceCurveMode::DrawTracedPiece(dvDC& dc, const ViewTransform& transform) {
    const ktItemPtr curve = curve_.lock();
    const HBGObject object = curve ? curve->GetEngineObject() : HBGObject();
    if (!object) return;
    HBReal from = start_;
    HBReal to = end_;
    if (IsClosedClass(curveClass_)) {
        // Circles and ellipses show even a closed piece: the whole curve.
        if (reversed_) std::swap(from, to);
        if (from >= to) to = to + HBReal(2.0 * kPi);
    } else {
        if (from == to) return;
        if (from > to) std::swap(from, to);
    }
    // The polyline is drawn in device units.
    std::vector<s_point> piece;
    piece.reserve(kPieceSamples + 1);
    const HBReal step = (to - from) / HBReal(static_cast<double>(kPieceSamples));
    for (int i = 0; i <= kPieceSamples; ++i)
        piece.push_back(transform.WorldToDevice(object->point_at_parameter(from + step * HBReal(static_cast<double>(i)))));

    // The curve's own line, wider, in the colour of the selection.
    const int kind = curve->GetDisplayKind();
    const ktDisplayProperties* selection = GetDefaultDisplayProperties(kSelectionDisplayKind);
    wxColour colour = selection ? ToWxColour(selection->GetLineColor(kSelectionDisplayKind)) : *wxBLUE;
    if (selection && colour.IsOk()) {
        const int opaque = 100 - std::clamp(selection->GetTransparency(kSelectionDisplayKind), 0, 100);
        colour = wxColour(colour.Red(), colour.Green(), colour.Blue(), static_cast<unsigned char>(opaque * 255 / 100));
    }
    const int width = curve->GetDisplayProperties().GetLineWidth(kind) + kPieceExtraWidth;
    dc.SetPen(wxPen(colour, width, wxPENSTYLE_SOLID));
    dc.DrawClippedPolyline(piece);
}

}  // namespace qb
