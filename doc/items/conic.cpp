/*
 * Classifies a conic and works out where its position, axes and anchor lie. Most answers start
 * from GetConicType, which needs both a point-defined engine conic and a numeric value; the type
 * then decides how the numeric conic is read. The stored type and the defining objects come
 * straight from the engine conic instead, so they do not depend on a numeric value. No numeric
 * result is kept between calls, so the answers follow the figure as it moves.
 */
#include "doc/items/conic.h"

#include <wx/intl.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/item_visitor.h"
#include "engine/graph/gellipse.h"
#include "engine/graph/graph_type_codes.h"

namespace qb {

namespace {

// A handle that holds a point equal to the object.
bool ConicHandleIsPoint(const HBGObject& handle, const gobject* object) {
    // Identity is compared, not coordinates: another point object lying at the same place does not
    // match. A definer that is null matches nothing.
    return object != nullptr && handle && handle->type_code() == gtype::kPoint && handle.get() == object;
}

s_point ConicPointOf(const gobject* object) {
    // A missing point reads as the origin, so the caller cannot tell it from a real point at (0,
    // 0).
    return object != nullptr ? object->as_point() : s_point(HBReal(0), HBReal(0));
}

}  // namespace

void ktConic::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) { visitor.VisitConic(*this, self); }

int ktConic::GetDisplayKind() const {
    // The offsets do not follow the type numbers: hyperbola is type 1 but base + 2, parabola is
    // type 2 but base + 1. Adding the type to the base would swap the two. Types 3, 4 and 5 share
    // the line's kind.
    switch (GetConicType()) {
        case kEllipse:
            return kConicDisplayKind;
        case kHyperbola:
            return kConicDisplayKind + 2;
        case kParabola:
            return kConicDisplayKind + 1;
        default:
            return kLineDisplayKind;
    }
}

int ktConic::GetCategory() const { return ktItemCategory::kShape; }

int ktConic::GetDrawCategory() const { return ktItemCategory::kCurve; }

std::wstring ktConic::GetKindName() const { return wxGetTranslation(L"conic").ToStdWstring(); }

const gcentral_conic* ktConic::CentralConic() const {
    // The empty-handle test has to stand before the type code is read through the handle.
    if (!object_ || object_->type_code() != gtype::kCentralConic) return nullptr;
    return dynamic_cast<const gcentral_conic*>(object_.get());
}

bool ktConic::NumericConic(s_ellipse& conic) const { return object_ && object_->numeric_conic(conic); }

int ktConic::GetConicType() const {
    s_ellipse conic;
    // Both conditions count: an engine object that has a numeric conic but is not a point-defined
    // one is still type 5 here, although GetCenterPosition can answer for it.
    if (CentralConic() == nullptr || !NumericConic(conic)) return kNoConic;
    const int kind = static_cast<int>(conic.kind);
    // A kind outside 0 to 4 becomes 4, so 7 or -1 both give 4. Type 5 thus keeps its single
    // meaning of no conic.
    return kind >= 0 && kind <= 4 ? kind : 4;
}

int ktConic::GetStoredConicType() const {
    const gcentral_conic* conic = CentralConic();
    return conic != nullptr ? conic->kind() : kNoConic;
}

gobject* ktConic::GetFirstDefiningObject() const {
    const gcentral_conic* conic = CentralConic();
    return conic != nullptr ? conic->first_definer() : nullptr;
}

gobject* ktConic::GetSecondDefiningObject() const {
    const gcentral_conic* conic = CentralConic();
    return conic != nullptr ? conic->second_definer() : nullptr;
}

gobject* ktConic::GetThirdDefiningObject() const {
    const gcentral_conic* conic = CentralConic();
    return conic != nullptr ? conic->third_definer() : nullptr;
}

s_point ktConic::GetCenterPosition() const {
    // The type is not consulted, so any engine object with a numeric conic gives its centre.
    s_ellipse conic;
    return NumericConic(conic) ? conic.Center() : s_point(HBReal(0), HBReal(0));
}

s_point ktConic::GetFirstDefiningPosition() const { return ConicPointOf(GetFirstDefiningObject()); }

s_point ktConic::GetThirdDefiningPosition() const { return ConicPointOf(GetThirdDefiningObject()); }

bool ktConic::IsDefinedBy(const HBGObject& a, const HBGObject& b, const HBGObject& c) const {
    const int type = GetConicType();
    if (type != kEllipse && type != kHyperbola) return false;
    // The order is part of the test: the same two foci given the other way round answer false,
    // though the curve would be the same.
    return ConicHandleIsPoint(a, GetFirstDefiningObject()) && ConicHandleIsPoint(b, GetSecondDefiningObject()) &&
           ConicHandleIsPoint(c, GetThirdDefiningObject());
}

bool ktConic::IsParabolaDefinedBy(const HBGObject& focus, const HBGObject& vertex) const {
    if (GetConicType() != kParabola) return false;
    // The engine conic keeps a parabola's vertex first and its focus second, while the arguments
    // come focus first; hence the crossed pairs.
    return ConicHandleIsPoint(focus, GetSecondDefiningObject()) && ConicHandleIsPoint(vertex, GetFirstDefiningObject());
}

s_region ktConic::GetFilledRegion() const {
    s_region region;
    // The type test comes first because kEllipse implies a held engine object, which `object_->`
    // needs. When the box fails, a new region is returned so that nothing partly written to
    // `region` gets out.
    if (GetConicType() != kEllipse || !object_->bounding_box(region)) return s_region();
    return region;
}

bool ktConic::GetPosition(s_point& position) const {
    s_ellipse conic;
    const int type = GetConicType();
    // The type does not hand over the numeric conic it was derived from, so it is fetched again
    // here.
    if (type == kNoConic || !NumericConic(conic)) return false;
    switch (type) {
        case kEllipse:
        case kHyperbola:
        case 3:
            position = conic.Center();
            return true;
        case kParabola: {
            // Between the vertex and the focus; false, but readers of the point alone
            // still receive it.
            s_vector vertex;
            s_vector focus;
            conic.Foci(vertex, focus);
            const s_point centre = conic.Center();
            // With the vertex at (0, 0) and the focus at (0, 2) this gives (0, 1).
            position = s_point((focus.x + centre.x) / HBReal(2), (focus.y + centre.y) / HBReal(2));
            return false;
        }
        default:
            return false;
    }
}

bool ktConic::GetAxisPoints(s_point& centre, s_point& first, s_point& second) const {
    s_ellipse conic;
    const int type = GetConicType();
    if (type == kNoConic || !NumericConic(conic)) return false;
    switch (type) {
        case kEllipse:
        case kHyperbola: {
            s_vector u;
            s_vector v;
            // The two axes are offsets from the centre, not positions, although they are handed
            // out as points; a caller adds them to `centre` to reach the curve's axis ends.
            conic.AxisVectors(u, v);
            centre = conic.Center();
            first = s_point(u.x, u.y);
            second = s_point(v.x, v.y);
            return true;
        }
        case kParabola: {
            // p is the focus and q the vertex: the axes sit at the vertex, the second
            // pointing to the focus.
            s_vector p;
            s_vector q;
            conic.GetDefiningPoints(p, q);
            centre = s_point(q.x, q.y);
            second = s_point(p.x - q.x, p.y - q.y);
            // With the vertex at (0, 0) and the focus at (0, 2), `second` is (0, 2) and `first` is
            // (2, 0): both are as long as the distance from vertex to focus.
            first = s_point(second.y, -second.x);
            return true;
        }
        case 3:
            centre = conic.Center();
            // Fixed unit axes along x and y, not derived from the conic.
            first = s_point(HBReal(1), HBReal(0));
            second = s_point(HBReal(0), HBReal(1));
            return true;
        default:
            return false;
    }
}

bool ktConic::GetAnchorPoint(s_point& anchor) const {
    // An anchor that was set wins before the conic is evaluated, so it is returned even while the
    // conic has no numeric value.
    if (IsAnchorSet()) {
        anchor = GetAnchor();
        return true;
    }
    s_ellipse conic;
    const int type = GetConicType();
    if (type == kNoConic || !NumericConic(conic)) return false;
    switch (type) {
        case kParabola: {
            s_vector p;
            s_vector q;
            conic.GetDefiningPoints(p, q);
            anchor = s_point(q.x, q.y);
            return true;
        }
        case kEllipse:
        case kHyperbola: {
            s_vector u;
            s_vector v;
            conic.AxisVectors(u, v);
            const s_point centre = conic.Center();
            // A centre of (1, 1) with a second axis of (0, 2) puts the anchor at (1, -1), the far
            // end of that axis.
            anchor = s_point(centre.x - v.x, centre.y - v.y);
            return true;
        }
        case 3:
            // The centre is written but the answer is false, whereas GetPosition answers true for
            // this same type.
            anchor = conic.Center();
            return false;
        default:
            return false;
    }
}

}  // namespace qb
