// ktDoc: the polygon that the engine gathers from the selected boundary objects -- the
// polygon tool's form, which selects the sides it drew and asks whether they close.

#include "doc/edit/item_add_steps.h"
#include "doc/items/polygon.h"
#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"

#include <wx/intl.h>

namespace qb {

ktItemWeakRef ktDoc::AddPolygon(const std::vector<ktItemWeakRef>& parents) {
    if (itemSet_ == nullptr) return {};
    CommandScope step(this, wxGetTranslation(wxS("Add Polygon")));
    UpdateLock hold(this);
    bool accepted = false;
    const HBGObject polygon = GetEngine()->AddCurvilinearPolygon(accepted, 0);
    if (!accepted || !polygon) return {};
    std::vector<ktItemPtr> alive;
    for (const ktItemWeakRef& parent : parents)
        if (ktItemPtr item = parent.lock()) alive.push_back(std::move(item));
    return EnterNewItem(*this, step, std::make_shared<ktPolygon>(polygon), alive);
}

}  // namespace qb
