#include "doc/model/transform_manager.h"

#include "doc/items/values/equation_constraint.h"
#include "doc/items/item_visitor.h"
#include "doc/model/doc.h"
#include "doc/model/doc_item_remover.h"
#include "engine/constraint/constraint_engine.h"

namespace qb {

namespace {

// Collects the transform items in visiting order.
class GetTransformConstraintsVisitor : public ktItemVisitor {
  public:
    void VisitRotation(ktRotation&, const ktItemWeakRef& self) override { found_.push_back(self); }
    void VisitDilation(ktDilation&, const ktItemWeakRef& self) override { found_.push_back(self); }
    void VisitReflection(ktReflection&, const ktItemWeakRef& self) override { found_.push_back(self); }
    void VisitTranslation(ktTranslation&, const ktItemWeakRef& self) override { found_.push_back(self); }
    void Visit(ktItem&, const ktItemWeakRef&) override {}
    const ktItemWeakList& GetFound() const { return found_; }

  private:
    ktItemWeakList found_;
};

// Calls the visit for every pair of the two lists up to the shorter one's end, with both
// items locked (either may be empty); stops early when the visit answers false.
template <class PairVisit>
void ForEachTransformPair(const ktTransformEntryList& sources, const ktTransformEntryList& images, PairVisit&& visit) {
    auto source = sources.begin();
    auto image = images.begin();
    for (; source != sources.end() && image != images.end(); ++source, ++image) {
        if (!visit(*source, *image)) return;
    }
}

bool IsLiveTransformPair(const ktTransformEntry& source, const ktTransformEntry& image) {
    return source.flag != 0 && image.flag != 0 && !source.item.expired() && !image.item.expired();
}

}  // namespace

bool RegisterTransformImages(ktDoc& document, const HBGObject& transformObject, const ktTransformEntryList& sources,
                             const ktTransformEntryList& images) {
    bool registered = false;
    ForEachTransformPair(sources, images, [&](const ktTransformEntry& source, const ktTransformEntry& image) {
        if (source.flag == 0 || image.flag == 0) return true;
        const ktItemPtr from = source.item.lock();
        const ktItemPtr to = image.item.lock();
        if (!from || !to) return true;
        const HBGObject fromObject = from->GetEngineObject();
        const HBGObject toObject = to->GetEngineObject();
        // An item without an engine object has nothing to tie (the engine would join an
        // edge to nothing).
        if (!fromObject || !toObject || !transformObject) return true;
        document.GetEngine()->AddTransformImage(transformObject, fromObject, toObject);
        registered = true;
        return true;
    });
    return registered;
}

bool HasLiveTransformPair(const ktTransformEntryList& sources, const ktTransformEntryList& images) {
    bool live = false;
    ForEachTransformPair(sources, images, [&](const ktTransformEntry& source, const ktTransformEntry& image) {
        live = IsLiveTransformPair(source, image);
        return !live;
    });
    return live;
}

// --- ktTransformConstraintManager -------------------------------------------------------------

bool ktTransformConstraintManager::GetTransforms(ktDoc* document, ktItemWeakList& transforms) {
    if (document == nullptr) return false;
    GetTransformConstraintsVisitor collect;
    document->VisitItems(collect, false);
    transforms = collect.GetFound();
    return true;
}

bool ktTransformConstraintManager::TieImages(ktDoc& document, const HBGObject& transformObject,
                                             const ktTransformEntryList& sources, const ktTransformEntryList& images) {
    return RegisterTransformImages(document, transformObject, sources, images);
}

void ktTransformConstraintManager::AfterRemoval(ktDoc& document) {
    ktItemWeakList transforms;
    if (!GetTransforms(&document, transforms)) return;
    ktItemWeakList orphans;
    for (const ktItemWeakRef& reference : transforms) {
        const ktItemLock<ktTransform> transform(reference);
        if (!transform) continue;
        // Copies: the lists may change while the removal below runs.
        const ktTransformEntryList sources = transform->GetSources();
        const ktTransformEntryList images = transform->GetImages();
        if (!HasLiveTransformPair(sources, images)) orphans.push_back(reference);
    }
    if (orphans.empty()) return;
    // Removed straight through the removal under way rather than by selecting them and
    // deleting the selection again: that second pass would run the other managers'
    // before-removal hooks a second time and make them forget what they set aside.
    const std::shared_ptr<ktDocItemRemover> remover = document.GetItemRemover();
    if (!remover) return;
    for (const ktItemWeakRef& orphan : orphans) remover->RemoveItem(orphan, true);
    document.MarkSelectionOutOfDate();
}

// --- ktFunctionEquationConstraintManager ------------------------------------------------------

void ktFunctionEquationConstraintManager::BeforeRemoval(ktDoc& document, const ktItemWeakList& items,
                                                        const std::shared_ptr<ktDocCommandScope>&) {
    bool selected = false;
    for (const ktItemWeakRef& reference : items) {
        const ktItemLock<ktFunctionEquationConstraint> constraint(reference);
        if (!constraint) continue;
        const ktItemPtr function = constraint->GetParent(0).lock();
        if (!function) continue;
        function->SetSelected(true);
        selected = true;
    }
    if (selected) document.MarkSelectionOutOfDate();
}

}  // namespace qb
