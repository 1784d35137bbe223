// The document writer's figure elements: points, segments, vectors, infinite lines, axes
// and polygons. A figure refers to the points it is drawn through by their ids, so the
// points come first (pass 1), the lines next (pass 2) and the polygons, which may run
// along other figures, later (pass 7).

#include "doc/file/doc_xml_output_visitor.h"

#include <array>
#include <charconv>
#include <cmath>

#include "doc/file/xml_output_stream.h"
#include "doc/items/circle.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/items/polygon.h"
#include "doc/items/vector.h"
#include "doc/model/doc.h"
#include "engine/graph/curve_approximations.h"
#include "engine/graph/curvilinear_polygons.h"
#include "engine/graph/gobject.h"
#include "engine/graph/graph_type_codes.h"

namespace qb {

namespace {

// The number a reader gets back from a coordinate written with the file's ten decimals.
double FigureNumberAsWritten(double value) {
    std::array<char, 400> digits;
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed, 10);
    double read = value;
    if (written.ec != std::errc() || std::from_chars(digits.data(), written.ptr, read).ec != std::errc()) return value;
    return read;
}

// The constant to write beside a line's unit normal. The normal comes back from its ten
// decimals a little longer or shorter than 1, and a reader divides the whole equation by
// that length; written as it is, c would come back divided too, and every open and save
// would move the line by up to |c| * 1e-10. Scaled by the written normal's length, the
// stored equation is the line the figure shows.
double LineConstantForWrittenNormal(const s_line& line) {
    const double length = std::hypot(FigureNumberAsWritten(line.n.x.GetValue()),
                                     FigureNumberAsWritten(line.n.y.GetValue()));
    const double c = line.c.GetValue();
    return std::isfinite(length) && length > 0.0 ? c * length : c;
}

}  // namespace

// --- Selection copies ----------------------------------------------------------------------

void ktDocXmlOutputVisitor::IncludeLabelOf(const ktItemWeakRef& point) {
    if (document_ == nullptr) return;
    SetIncluded(document_->FindLabelForPoint(point), true, true);
}

void ktDocXmlOutputVisitor::IncludeObjectWithLabel(gobject* object) {
    if (document_ == nullptr || object == nullptr) return;
    const ktItemWeakRef item = document_->FindItemForObject(HBGObject(object), false);
    SetIncluded(item, true, true);
    IncludeLabelOf(item);
}

std::uint32_t ktDocXmlOutputVisitor::GetObjectItemId(gobject* object) {
    if (document_ == nullptr || object == nullptr) return 0;
    return GetItemId(document_->FindItemForObject(HBGObject(object), false));
}

// --- Points ----------------------------------------------------------------------------------

void ktDocXmlOutputVisitor::VisitPoint(ktPoint& item, const ktItemWeakRef& self) {
    if (pass_ == 0) {
        if (CheckIncluded(item, self) && selectionOnly_) IncludeLabelOf(self);
        return;
    }
    if (!IsWritePass(self, kPointsPass)) return;
    const HBGObject object = item.GetEngineObject();
    const s_point position = item.GetPositionOrOrigin();
    stream_->StartElement(wxS("point"));
    stream_->WriteAttribute(wxS("name"), wxString(object.GetNameText()));
    stream_->WriteAttribute(wxS("id"), GetItemId(self));
    stream_->WriteAttribute(wxS("index"), static_cast<std::int32_t>(GetObjectIndex(self)));
    stream_->WriteAttribute(wxS("x"), position.x.GetValue());
    stream_->WriteAttribute(wxS("y"), position.y.GetValue());
    stream_->WriteAttribute(wxS("draw_index"), static_cast<std::int32_t>(GetDrawIndex(self)));
    EndItemElement(item);
}

// --- Segments and vectors --------------------------------------------------------------------

void ktDocXmlOutputVisitor::WriteEndPoints(const ktLineSegment& item) {
    // An end is named only when the line has one; the reader then finds no point.
    if (gobject* start = item.GetStartPointObject())
        stream_->WriteAttribute(wxS("pt1"), GetObjectItemId(start));
    if (gobject* end = item.GetEndPointObject()) stream_->WriteAttribute(wxS("pt2"), GetObjectItemId(end));
}

void ktDocXmlOutputVisitor::VisitLineSegment(ktLineSegment& item, const ktItemWeakRef& self) {
    if (!ShouldWrite(item, self, kLinesPass,
                     {item.GetStartPointObject(), item.GetEndPointObject()})) {
        return;
    }
    stream_->StartElement(wxS("line_segment"));
    if (document_ != nullptr) {
        stream_->WriteAttribute(wxS("id"), GetItemId(self));
        stream_->WriteAttribute(wxS("index"), static_cast<std::int32_t>(GetObjectIndex(self)));
        WriteEndPoints(item);
    }
    stream_->WriteAttribute(wxS("draw_index"), static_cast<std::int32_t>(GetDrawIndex(self)));
    EndItemElement(item);
}

void ktDocXmlOutputVisitor::VisitVector(ktVector& item, const ktItemWeakRef& self) {
    if (!ShouldWrite(item, self, kLinesPass,
                     {item.GetStartPointObject(), item.GetEndPointObject()})) {
        return;
    }
    stream_->StartElement(wxS("vector"));
    // Unlike a segment, a vector places its drawing order before its engine index.
    if (document_ != nullptr) {
        WriteItemNumbers(self);
        WriteEndPoints(item);
    }
    EndItemElement(item);
}

// --- Infinite lines and axes -----------------------------------------------------------------

void ktDocXmlOutputVisitor::VisitLineInfinite(ktLineInfinite& item, const ktItemWeakRef& self) {
    if (!ShouldWrite(item, self, kLinesPass)) return;
    stream_->StartElement(wxS("line_infinite"));
    if (document_ != nullptr) {
        const s_line line = item.GetNumericLine();
        WriteItemNumbers(self);
        s_line read;
        if (item.NumbersReadStillHold(read)) {
            stream_->WriteAttribute(wxS("a"), read.n.x.GetValue());
            stream_->WriteAttribute(wxS("b"), read.n.y.GetValue());
            stream_->WriteAttribute(wxS("c"), read.c.GetValue());
        } else {
            stream_->WriteAttribute(wxS("a"), line.n.x.GetValue());
            stream_->WriteAttribute(wxS("b"), line.n.y.GetValue());
            stream_->WriteAttribute(wxS("c"), LineConstantForWrittenNormal(line));
        }
    }
    EndItemElement(item);
}

void ktDocXmlOutputVisitor::VisitLineAxis(ktLineAxis& item, const ktItemWeakRef& self) {
    if (!ShouldWrite(item, self, kLinesPass)) return;
    stream_->StartElement(wxS("line_axis"));
    if (document_ != nullptr) {
        WriteItemNumbers(self);
        stream_->WriteAttribute(wxS("type"), static_cast<std::int32_t>(item.GetAxisType()));
    }
    WriteAxisProperties(item.GetDisplayProperties(), item.GetDisplayKind());
    EndItemElement(item);
}

// --- Circles ---------------------------------------------------------------------------------

void ktDocXmlOutputVisitor::VisitCircle(ktCircle& item, const ktItemWeakRef& self) {
    if (!ShouldWrite(item, self, kLinesPass,
                     {item.GetCenterObject(), item.GetRadiusPointObject()})) {
        return;
    }
    stream_->StartElement(wxS("circle"));
    if (document_ != nullptr) {
        WriteItemNumbers(self);
        // A circle of another kind than by centre and point names neither; the reader
        // then rebuilds nothing.
        if (gobject* centre = item.GetCenterObject())
            stream_->WriteAttribute(wxS("center"), GetObjectItemId(centre));
        if (gobject* point = item.GetRadiusPointObject())
            stream_->WriteAttribute(wxS("radius"), GetObjectItemId(point));
    }
    EndItemElement(item);
}

// --- Polygons --------------------------------------------------------------------------------

void ktDocXmlOutputVisitor::WritePolygonSides(const HBGObject& polygon) {
    if (!polygon || polygon->type_code() != gtype::kCurvilinearPolygon) return;
    for (gobject* piece : static_cast<const gcurvilinear_polygon&>(*polygon).pieces()) {
        auto* side = dynamic_cast<gpolygon_segment*>(piece);
        if (side == nullptr) continue;
        gobject* along = nullptr;
        wxString type = wxS("segment");
        if (side->type_code() == gtype::kCurveApproximationPolygonSegment) {
            along = static_cast<SymGCurveApproximationPolygonSegment*>(side)->approximation();
            const auto* approximation = dynamic_cast<const gcurve_approximation*>(along);
            type = approximation != nullptr && approximation->exact() ? wxS("arc") : wxS("curve");
        } else if (side->type_code() == gtype::kNgonPolygonSegment) {
            along = static_cast<SymGNgonPolygonSegment*>(side)->ngon();
            // A side along an n-gon without an item is read back as a straight side.
            if (GetObjectItemId(along) != 0) type = wxS("ngon");
        }
        stream_->StartElement(wxS("polygon_segment"));
        stream_->WriteAttribute(wxS("pt1"), GetObjectItemId(side->first_end()));
        stream_->WriteAttribute(wxS("pt2"), GetObjectItemId(side->second_end()));
        stream_->WriteAttribute(wxS("segment_object"), GetObjectItemId(along));
        stream_->WriteAttribute(wxS("type"), type);
        stream_->EndElement();
    }
}

void ktDocXmlOutputVisitor::VisitPolygon(ktPolygon& item, const ktItemWeakRef& self) {
    if (pass_ == 0) {
        const HBGObject polygon = item.GetEngineObject();
        if (!CheckIncluded(item, self) || !selectionOnly_ || !polygon ||
            polygon->type_code() != gtype::kCurvilinearPolygon)
            return;
        // What the sides name: their end points and the figures they run along.
        for (gobject* piece : static_cast<const gcurvilinear_polygon&>(*polygon).pieces().live()) {
            auto* side = dynamic_cast<gpolygon_segment*>(piece);
            if (side == nullptr) continue;
            IncludeObjectWithLabel(side->first_end());
            IncludeObjectWithLabel(side->second_end());
        }
        return;
    }
    if (!IsWritePass(self, kPolygonsPass)) return;
    // No engine index: a polygon is rebuilt side by side and keeps the place it gets.
    stream_->StartElement(wxS("polygon"));
    stream_->WriteAttribute(wxS("id"), GetItemId(self));
    stream_->WriteAttribute(wxS("draw_index"), static_cast<std::int32_t>(GetDrawIndex(self)));
    WritePolygonSides(item.GetEngineObject());
    EndItemElement(item);
}

}  // namespace qb
