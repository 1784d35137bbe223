#include "doc/items/point.h"

#include "doc/items/item_visitor.h"

#include <wx/intl.h>

namespace qb {

ktPoint::ktPoint(HBGObject point) : object_(std::move(point)) {}

void ktPoint::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) { visitor.VisitPoint(*this, self); }

bool ktPoint::GetPosition(s_point& position) const {
    if (!object_) return false;
    position = GetPointPosition(object_);
    return true;
}

std::wstring ktPoint::GetKindName() const { return wxGetTranslation(wxS("point")).ToStdWstring(); }

bool ktPoint::IsEquivalentTo(const ktItemWeakRef& other) const {
    const std::shared_ptr<ktItem> locked = other.lock();
    const auto* point = dynamic_cast<const ktPoint*>(locked.get());
    if (point == nullptr || point == this) return false;
    s_point mine;
    s_point theirs;
    if (!GetPosition(mine) || !point->GetPosition(theirs)) return false;
    // Exact: two points a rounding error apart are two points. (The vector length of the
    // numeric kernel counts lengths below 1e-6 as 0, so the coordinates are compared.)
    return mine.x == theirs.x && mine.y == theirs.y;
}

}  // namespace qb
