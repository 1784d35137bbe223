// ktDrawView: envelopes. An envelope shows the family its members trace while one
// variable, its parameter, runs from a start value to an end value in a number of steps:
// every member is drawn once for every value. The members are drawn in their own colours
// mixed with white by the envelope's transparency, so the family looks as see-through as
// the envelope asks, and their shapes are recorded as the envelope's, so that the whole
// family is picked and highlighted as one item.

#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <wx/colour.h>

#include "doc/items/display/display_properties.h"
#include "doc/items/curves/envelope.h"
#include "doc/items/curves/function.h"
#include "doc/items/gui/display_toolkit.h"
#include "doc/model/doc.h"
#include "ui/draw/dv_dc.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/envelope_buffers.h"
#include "ui/drawview/figure_visitors.h"
#include "ui/drawview/item_shape_cache.h"
#include "ui/views/curve_images.h"
#include "ui/views/item_image.h"
#include "ui/widgets/image_ops.h"

namespace qb {

namespace {

// A hidden envelope in the hide and show mode is seen through 60 percent more.
constexpr int kHiddenEnvelopeTransparency = 60;

ktColour BlendWithWhite(int alpha, const ktColour& colour) {
    if (!colour.IsOk()) return colour;
    return FromWxColour(BlendColours(static_cast<unsigned char>(alpha), ToWxColour(colour), *wxWHITE));
}

// The members' own display blocks, put back after the family is drawn (also when the
// drawing throws).
class MemberColoursRestorer {
public:
    MemberColoursRestorer() = default;
    ~MemberColoursRestorer() {
        for (auto& [member, block] : saved_) {
            if (const ktItemPtr item = member.lock()) item->SetDisplayProperties(block);
        }
    }
    MemberColoursRestorer(const MemberColoursRestorer&) = delete;
    MemberColoursRestorer& operator=(const MemberColoursRestorer&) = delete;

    // The member takes its colours mixed with white at the alpha, opaque.
    void Blend(const ktItemPtr& member, int alpha) {
        const int kind = member->GetDisplayKind();
        const ktDisplayProperties own = member->GetDisplayProperties();
        saved_.emplace_back(member, own);
        ktDisplayProperties blended(own, kind);
        blended.SetFillColor(BlendWithWhite(alpha, own.GetFillColor(kind)));
        blended.SetTextColor(BlendWithWhite(alpha, own.GetTextColor(kind)));
        blended.SetLineColor(BlendWithWhite(alpha, own.GetLineColor(kind)));
        blended.SetPointColor(BlendWithWhite(alpha, own.GetPointColor(kind)));
        member->SetDisplayProperties(blended);
    }

private:
    std::vector<std::pair<ktItemWeakRef, ktDisplayProperties>> saved_;
};

// The parameter values an envelope is drawn at: count values from start, step apart.
struct EnvelopeSamples {
    double start = 0.0;
    double step = 0.0;
    int count = 0;
};

// The trace dialog offers at most this many steps; a document may carry any number.
constexpr int kMostEnvelopeValues = 200;

// A whole number of values from the step count, the last at the end. A step that is not a
// positive number never reaches the end: the start alone. A count beyond the dialog's
// largest keeps both ends and takes the largest count between them.
EnvelopeSamples SampleEnvelope(const ktEnvelope::Range& range, const HBReal& stepSize) {
    EnvelopeSamples samples;
    samples.start = range.start.GetValue();
    if (!std::isfinite(samples.start)) return samples;
    samples.count = 1;
    const double end = range.end.GetValue();
    const double steps = range.steps.GetValue();
    const double step = stepSize.GetValue();
    if (!std::isfinite(end) || !std::isfinite(step) || !(step > 0.0) || !(steps >= 2.0)) return samples;
    // A step count a rounding below a whole number still means that number.
    const double whole = std::floor(steps + 1e-9);
    if (whole > kMostEnvelopeValues) {
        samples.count = kMostEnvelopeValues;
        samples.step = (end - samples.start) / (kMostEnvelopeValues - 1);
    } else {
        samples.count = static_cast<int>(whole);
        samples.step = step;
    }
    return samples;
}

// Whether the parameter names one of the engine's variables. A trace over a name the
// figure no longer has (its variable went with the constraint that made it) would draw
// every member at the same place, as often as it has steps.
bool RunsOverEngineVariable(ktDoc& doc, const SymScalar& parameter) {
    if (parameter.IsEmpty()) return false;
    const std::wstring name = parameter.ToText(15);
    VariableValueArray variables;
    doc.GetEngineVariableValues(variables);
    for (const SymScalar& variable : variables.variables)
        if (!variable.IsEmpty() && variable.ToText(15) == name) return true;
    return false;
}

}  // namespace

// --- The draw visitor's envelope visit ------------------------------------------------------------

void ktDrawView::DrawVisitor::VisitEnvelope(ktEnvelope& item, const ktItemWeakRef& self) {
    if (!view_ || !lookup_ || !transform_ || !dc_) return;
    if (selectedOnly_ && !item.IsSelected()) return;
    if (!item.IsShown(*lookup_, false) && !hideShow_) return;
    if (RecordsNow(self)) view_->RecordItem(dc_, self);
    if (view_->DrawBufferedEnvelope(*dc_, item, self, record_, hideShow_)) return;
    // Drawn directly, the highlight comes first here as for any item.
    if (!record_) {
        view_->DrawItemHighlights(dc_, self, view_->GetItemImages().GetItemImage(self).get());
    }
    view_->DrawEnvelope(*dc_, item, self, record_, hideShow_);
}

void ktDrawView::DrawEnvelope(dvDC& dc, ktEnvelope& envelope, const ktItemWeakRef& self, bool record,
                              bool hideShow) {
    if (!GetDoc()) return;
    // The members are drawn from their exact values at each value of the parameter: a
    // figure just read has them built first.
    GetDoc()->CompleteExactValues();
    const ktEnvelope::Range range = envelope.GetRange();
    if (!RunsOverEngineVariable(*GetDoc(), range.parameter)) return;

    const int kind = envelope.GetDisplayKind();
    const ktDisplayProperties& own = envelope.GetDisplayProperties();
    double transparency = own.GetTransparency(kind);
    if (hideShow && !own.GetVisible(kind)) {
        transparency = 100.0 - (100.0 - transparency) * (100.0 - kHiddenEnvelopeTransparency) / 100.0;
    }
    const int alpha = TransparencyToAlpha(static_cast<int>(transparency));

    MemberColoursRestorer colours;
    ktItemWeakList members;
    for (const ktItemWeakRef& source : envelope.GetSources()) {
        if (const ktItemPtr member = source.lock()) {
            colours.Blend(member, alpha);
            members.push_back(source);
        }
    }

    const ShapeRecorder recorder(&dc, this, self, record, 0);
    const EnvelopeSamples samples = SampleEnvelope(range, envelope.GetStepSize());
    for (int i = 0; i < samples.count; ++i) {
        // Each value from the start, not by adding steps: added steps drift and can pass
        // the end just before reaching it.
        const double value = samples.start + i * samples.step;
        DrawEnvelopeVisitor painter(this, &dc, record, range.parameter, HBReal(value));
        for (const ktItemWeakRef& member : members) {
            if (const ktItemPtr item = member.lock()) item->Accept(painter, member);
        }
    }
}

// --- Kept images of envelopes ---------------------------------------------------------------------

namespace {

unsigned long ColourKey(const ktColour& colour) {
    return colour.IsOk() ? static_cast<unsigned long>(ToWxColour(colour).GetRGBA()) : 0UL;
}

// Everything an envelope's drawing comes from besides the view: the figure (every solve may
// move the members), the variables, the range and the members' looks. Two drawings from the
// same source over the same view are the same picture.
std::wstring DescribeEnvelopeSource(ktDoc& doc, const ktEnvelope& envelope, bool hideShow) {
    std::wostringstream out;
    out.precision(17);
    const ktEnvelope::Range range = envelope.GetRange();
    const int kind = envelope.GetDisplayKind();
    const ktDisplayProperties& own = envelope.GetDisplayProperties();
    out << doc.GetSolveCount() << L'|' << hideShow << L'|' << own.GetTransparency(kind) << L'|'
        << own.GetVisible(kind) << L'|' << (range.parameter.IsEmpty() ? std::wstring() : range.parameter.ToText(15))
        << L'|' << range.start.GetValue() << L'|' << range.end.GetValue() << L'|' << range.steps.GetValue();
    for (const ktItemWeakRef& source : envelope.GetSources()) {
        const ktItemPtr member = source.lock();
        if (!member) continue;
        const int memberKind = member->GetDisplayKind();
        const ktDisplayProperties& looks = member->GetDisplayProperties();
        out << L'|' << static_cast<const void*>(member.get()) << L':' << ColourKey(looks.GetFillColor(memberKind))
            << L',' << ColourKey(looks.GetTextColor(memberKind)) << L',' << ColourKey(looks.GetLineColor(memberKind))
            << L',' << ColourKey(looks.GetPointColor(memberKind)) << L',' << looks.GetLineWidth(memberKind) << L','
            << looks.GetLineStyle(memberKind) << L',' << looks.GetVisible(memberKind);
    }
    VariableValueArray variables;
    doc.GetEngineVariableValues(variables);
    for (const SymScalar& variable : variables.variables) {
        if (variable.IsEmpty()) continue;
        out << L'|' << variable.ToText(15) << L'=' << variable.Value().GetValue();
    }
    return out.str();
}

// The transform's visible area is widened while an image is drawn and then put back.
class VisibleAreaRestorer {
public:
    VisibleAreaRestorer(ViewTransform& transform, const wxRect& visible) : transform_(transform), visible_(visible) {}
    ~VisibleAreaRestorer() {
        if (transform_.GetOwner()) transform_.UpdateRegion();
        else transform_.SetVisibleDeviceRect(visible_);
    }
    VisibleAreaRestorer(const VisibleAreaRestorer&) = delete;
    VisibleAreaRestorer& operator=(const VisibleAreaRestorer&) = delete;

private:
    ViewTransform& transform_;
    wxRect visible_;
};

// Room around the recorded shapes for the anti-aliased rim of the ink.
constexpr int kImageMargin = 2;

}  // namespace

void ktDrawView::DiscardEnvelopeBuffer(const ktItemWeakRef& envelope) {
    if (ktCanvas* canvas = GetCanvas()) canvas->DiscardEnvelopeBuffer(envelope);
}

bool ktDrawView::DrawBufferedEnvelope(dvDC& dc, ktEnvelope& envelope, const ktItemWeakRef& self, bool record,
                                      bool hideShow) {
    ktEnvelopeBufferSet* buffers = dc.GetEnvelopeBufferSet().get();
    ViewTransform* transform = GetTransform();
    ktDoc* doc = GetDoc();
    // A drag changes the figure at every step: an image would be drawn for one paint only.
    if (!dc.AreEnvelopeBuffersEnabled() || !buffers || !transform || !doc || envelopesHiddenForDrag_) return false;

    const std::wstring source = DescribeEnvelopeSource(*doc, envelope, hideShow);
    auto image = std::dynamic_pointer_cast<ktEnvelopeImageBuffer>(buffers->Find(self));
    if (!image || !image->Shows(transform->GetRegion(), source)) {
        image = RenderEnvelopeImage(envelope, self, hideShow);
        image->source = source;
        buffers->Store(image, self);
    }

    image->PlaceAt(transform->WorldToDevicePoint(image->anchor));
    if (record) {
        shapeCache_->Store(self, image->shapes);
        return true;
    }
    DrawItemHighlights(&dc, self, GetItemImages().GetItemImage(self).get());
    image->BlitTo(&dc, image->deviceRect.x, image->deviceRect.y, wxCOPY);
    return true;
}

std::shared_ptr<ktEnvelopeImageBuffer> ktDrawView::RenderEnvelopeImage(ktEnvelope& envelope, const ktItemWeakRef& self,
                                                                        bool hideShow) {
    ViewTransform& transform = *GetTransform();
    const wxRect visible = transform.WorldToDeviceRect(transform.GetRegion());
    // Twice the visible size about the same centre: pans of up to half the window in any
    // direction keep the image.
    wxRect around = visible;
    around.Inflate(visible.width / 2, visible.height / 2);

    auto image = std::make_shared<ktEnvelopeImageBuffer>();
    const VisibleAreaRestorer restorer(transform, visible);
    transform.SetVisibleDeviceRect(around);

    // First the shapes alone, to learn the area the drawing covers; the image then needs
    // no pixel more.
    wxRect area;
    {
        dvDC& measure = image->BeginOpaque(wxSize(1, 1), wxWHITE_BRUSH);
        measure.SetViewRect(around);
        measure.SetDrawingEnabled(false);
        measure.BeginRecording(0);
        DrawEnvelope(measure, envelope, self, false, hideShow);
        measure.EndRecording();
        area = measure.GetShapeSet().GetBounds();
        // The same context draws the image next.
        measure.GetShapeSet() = dvShapeSet();
        measure.SetDrawingEnabled(true);
    }
    if (!area.IsEmpty()) area = area.Inflate(kImageMargin, kImageMargin).Intersect(around);

    if (area.IsEmpty()) {
        // Nothing within reach of the window: an empty image, shown until it goes stale.
        image->BeginInkOnWhite(wxSize(1, 1));
        image->Render();
        image->deviceRect = wxRect(0, 0, 1, 1);
    } else {
        dvDC& paint = image->BeginInkOnWhite(area.GetSize());
        paint.SetDeviceOrigin(-area.x, -area.y);
        paint.SetViewRect(around);
        paint.BeginRecording(0);
        DrawEnvelope(paint, envelope, self, false, hideShow);
        paint.EndRecording();
        image->shapes = paint.GetShapeSet();
        image->shapes.Offset(-area.x, -area.y);
        paint.SetDeviceOrigin(0, 0);
        image->Render();
        image->deviceRect = wxRect(wxPoint(0, 0), area.GetSize());
    }
    image->anchor = transform.DeviceToWorld(area.GetTopLeft());
    image->worldRegion = transform.DeviceToWorldRect(around);
    return image;
}

// --- DrawEnvelopeVisitor --------------------------------------------------------------------------

ktDrawView::DrawEnvelopeVisitor::DrawEnvelopeVisitor(ktDrawView* view, dvDC* dc, bool record, SymScalar parameter,
                                                     HBReal value)
    : ImageVisitor(view), parameter_(std::move(parameter)), value_(value), record_(record), dc_(dc) {
    if (view) {
        transform_ = view->GetTransform();
        lookup_ = view->GetItemLookup();
    }
}

void ktDrawView::DrawEnvelopeVisitor::VisitImage(const ktItemWeakRef& item, ktItemImage* image) {
    DrawMember(item, image, HBReal(0.0), HBReal(0.0));
}

void ktDrawView::DrawEnvelopeVisitor::VisitFunction(ktFunction&, const ktItemWeakRef& self) { VisitCurve(self); }
void ktDrawView::DrawEnvelopeVisitor::VisitCartesianFunction(ktCartesianFunction&, const ktItemWeakRef& self) {
    VisitCurve(self);
}
void ktDrawView::DrawEnvelopeVisitor::VisitLocus(ktLocus&, const ktItemWeakRef& self) { VisitCurve(self); }
void ktDrawView::DrawEnvelopeVisitor::VisitParametricCurve(ktParametricCurve&, const ktItemWeakRef& self) {
    VisitCurve(self);
}
void ktDrawView::DrawEnvelopeVisitor::VisitPolarFunction(ktPolarFunction&, const ktItemWeakRef& self) {
    VisitCurve(self);
}

void ktDrawView::DrawEnvelopeVisitor::VisitCurve(const ktItemWeakRef& self) {
    if (!view_ || !lookup_) return;
    const ktItemLock<ktFunction> curve(self);
    if (!curve) return;
    const ktFunction::Range domain = curve->GetDomain();
    // Every curve kind is drawn with the function image here.
    ktItemImage* image = view_->GetItemImages().GetImage(ktImageClass::kFunction).get();
    if (!curve->IsCacheValid() && image && transform_ && dc_) ktFunctionImage::UpdateCache(dc_, transform_, self);
    if (curve->IsShown(*lookup_, true)) DrawMember(self, image, domain.first, domain.second);
}

void ktDrawView::DrawEnvelopeVisitor::DrawMember(const ktItemWeakRef& reference, ktItemImage* image,
                                                 const HBReal& start, const HBReal& end) {
    if (!view_ || !lookup_ || !transform_ || !image || !dc_) return;
    const ktItemPtr item = reference.lock();
    if (!item || !item->IsShown(*lookup_, true)) return;
    const ShapeRecorder recorder(dc_, view_, reference, record_, 0);
    if (auto* curves = dynamic_cast<ktLineCacheItemImage*>(image)) {
        curves->DrawRangeAtValue(dc_, transform_, reference, parameter_, value_, start, end);
    } else {
        image->DrawDragged(dc_, transform_, reference, lookup_.get(), parameter_, value_);
    }
}

}  // namespace qb
