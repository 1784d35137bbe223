#include "doc/items/polygon.h"

#include <wx/intl.h>

#include <utility>
#include <vector>

#include "doc/items/item_visitor.h"
#include "engine/graph/curvilinear_polygons.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/polygon_measures.h"

namespace qb {

ktPolygon::ktPolygon(HBGObject polygon) : polygon_(std::move(polygon)) {}

void ktPolygon::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitPolygon(*this, self);
}

int ktPolygon::GetDisplayKind() const { return 2; /* "Polygon" */ }

int ktPolygon::GetCategory() const { return ktItemCategory::kShape; }

HBGObject ktPolygon::GetEngineObject() const { return polygon_; }

bool ktPolygon::GetPosition(s_point& position) const {
    if (!polygon_ || polygon_->type_code() != gtype::kCurvilinearPolygon) return false;
    std::vector<gobject*> vertices;
    side_first_ends(static_cast<gcurvilinear_polygon&>(*polygon_), vertices);
    double x = 0.0;
    double y = 0.0;
    int count = 0;
    for (const gobject* vertex : vertices) {
        // Only vertices the engine has removed are left out. The removal mark is the
        // selection bit as well: skipping marked vertices would move the centre (and every
        // label attached to it) whenever the user selects the polygon's corners.
        if (vertex == nullptr || vertex->is_removed()) continue;
        const s_point p = vertex->as_point();
        x += p.x.GetValue();
        y += p.y.GetValue();
        ++count;
    }
    if (count == 0) return false;
    position = s_point(HBReal(x / count), HBReal(y / count));
    return true;
}

std::wstring ktPolygon::GetKindName() const { return wxGetTranslation(L"polygon").ToStdWstring(); }

}  // namespace qb
