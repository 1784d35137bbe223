// ktDoc: adding ellipses, hyperbolas and parabolas from the points that define them. Each
// is one step; an equivalent conic (same kind through the same points in the same roles)
// is shown and returned instead of a second one.

#include <wx/intl.h>

#include "doc/edit/item_add_steps.h"
#include "doc/items/conic.h"
#include "doc/model/doc.h"
#include "doc/model/selection_type.h"
#include "engine/constraint/constraint_engine.h"

namespace qb {

namespace {

// The first conic of the kind by the three objects (a parabola: focus, vertex).
class FindEquivalentConicSearch final : public ktItemVisitor {
  public:
    FindEquivalentConicSearch(HBGObject first, HBGObject second, HBGObject third, int kind)
        : first_(std::move(first)), second_(std::move(second)), third_(std::move(third)), kind_(kind) {}

    void VisitConic(ktConic& conic, const ktItemWeakRef& self) override {
        // The visit has no return value to end the walk with, so once a match is held the
        // remaining conics are passed over here; the first match wins.
        if (!found.expired() || conic.GetStoredConicType() != kind_) return;
        // A parabola is compared by two objects only, and third_ is not read for it.
        const bool same = kind_ == ktConic::kParabola ? conic.IsParabolaDefinedBy(first_, second_)
                                                      : conic.IsDefinedBy(first_, second_, third_);
        if (same) found = self;
    }

    ktItemWeakRef found;

  private:
    HBGObject first_;
    HBGObject second_;
    HBGObject third_;
    int kind_;
};

}  // namespace

ktItemWeakRef ktDoc::FindEquivalentConic(const HBGObject& first, const HBGObject& second, const HBGObject& third,
                                         int kind) {
    // The search keeps its own copies of the three handles, so they stay valid for the whole walk.
    FindEquivalentConicSearch search(first, second, third, kind);
    VisitItems(search);
    return search.found;
}

ktItemWeakRef ktDoc::AddEllipseOrHyperbola(const ktItemWeakRef& first, const ktItemWeakRef& second,
                                           const ktItemWeakRef& third, int kind) {
    // Parabolas are turned away here because they are defined by two points and go through
    // AddParabola.
    if (kind != ktConic::kEllipse && kind != ktConic::kHyperbola) return {};
    const ktItemPtr a = first.lock();
    const ktItemPtr b = second.lock();
    const ktItemPtr c = third.lock();
    if (!a || !b || !c || itemSet_ == nullptr) return {};
    // Both the equivalence search and the engine call work on engine objects, so an item without
    // one ends the add before anything is changed.
    const HBGObject objectA = a->GetEngineObject();
    const HBGObject objectB = b->GetEngineObject();
    const HBGObject objectC = c->GetEngineObject();
    if (!objectA || !objectB || !objectC) return {};
    // Three points, or two points and a segment.
    if (!FindSelectionType(first, second, third).Contains(16)) return {};
    // The lookup comes before the step is opened, so returning an existing conic opens no step
    // here.
    const ktItemWeakRef existing = ShowEquivalent(FindEquivalentConic(objectA, objectB, objectC, kind));
    if (!existing.expired()) return existing;

    CommandScope step(this, kind == ktConic::kEllipse ? wxGetTranslation(wxS("Add Ellipse"))
                                                      : wxGetTranslation(wxS("Add Hyperbola")));
    // Declared after step and therefore destroyed before it: the hold ends while the step is still
    // open. Swapping the two declarations would reverse that.
    UpdateLock hold(this);
    const HBGObject conic = GetEngine()->AddCentralConic(objectA, objectB, objectC, kind, false);
    // When the engine gives no conic, the function leaves before a ktConic is made, so no item is
    // entered without an engine object behind it.
    if (!conic) return {};
    // The locked pointers a, b and c have kept the defining items alive since the first checks and
    // are handed over together with the new item.
    return EnterNewItem(*this, step, std::make_shared<ktConic>(conic), {a, b, c});
}

ktItemWeakRef ktDoc::AddParabola(const ktItemWeakRef& focus, const ktItemWeakRef& vertex) {
    const ktItemPtr f = focus.lock();
    const ktItemPtr v = vertex.lock();
    if (!f || !v || itemSet_ == nullptr) return {};
    const HBGObject focusObject = f->GetEngineObject();
    const HBGObject vertexObject = v->GetEngineObject();
    if (!focusObject || !vertexObject) return {};
    // Two points.
    if (!FindSelectionType(focus, vertex).Contains(11)) return {};
    // The empty third object is harmless, since the parabola comparison uses just focus and
    // vertex, in that order; the search must receive them in the same roles as the engine call
    // below.
    const ktItemWeakRef existing =
        ShowEquivalent(FindEquivalentConic(focusObject, vertexObject, HBGObject(), ktConic::kParabola));
    if (!existing.expired()) return existing;

    CommandScope step(this, wxGetTranslation(wxS("Add Parabola")));
    // The same order as in AddEllipseOrHyperbola: the step first, then the hold, so that the hold
    // is released first on every return.
    UpdateLock hold(this);
    const HBGObject conic = GetEngine()->AddCentralConic(focusObject, vertexObject, false);
    if (!conic) return {};
    return EnterNewItem(*this, step, std::make_shared<ktConic>(conic), {f, v});
}

}  // namespace qb
