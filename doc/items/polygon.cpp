#include "doc/items/polygon.h"

#include <wx/intl.h>

#include <utility>

#include "doc/items/item_visitor.h"

namespace qb {

ktPolygon::ktPolygon(HBGObject polygon) : polygon_(std::move(polygon)) {}

void ktPolygon::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitPolygon(*this, self);
}

int ktPolygon::GetDisplayKind() const { return 2; /* "Polygon" */ }

int ktPolygon::GetCategory() const { return ktItemCategory::kShape; }

HBGObject ktPolygon::GetEngineObject() const { return polygon_; }

std::wstring ktPolygon::GetKindName() const { return wxGetTranslation(L"polygon").ToStdWstring(); }

}  // namespace qb
