// The draw view's services for the select mode and the generators: hiding envelopes for a
// drag is the view's own state and the envelopes' own choice; in-place editing opens the editing mode that the item's
// edit request names, over the part of the item that its image drew.

#include "doc/items/curves/envelope.h"
#include "doc/model/doc.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/dv_shape_set.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/figure_visitors.h"
#include "ui/drawview/item_shape_cache.h"
#include "ui/modes/edit/edit_label_mode.h"
#include "ui/modes/edit/edit_symbolic_modes.h"
#include "ui/views/edit_request.h"
#include "ui/views/item_image.h"
#include "ui/views/item_target.h"

namespace qb {

bool ktDrawView::HasInPlaceEditing() const { return true; }

bool ktDrawView::StartEditRequest(const std::shared_ptr<ktEditRequest>& request, const wxKeyEvent* key,
                                  bool overSelect) {
    if (!request || !GetTransform() || !GetDoc()) return false;
    std::shared_ptr<EditMode> mode;
    switch (request->GetKind()) {
        case ktEditRequest::kSymbolic: mode = std::make_shared<EditSymbolicMode>(this, request, overSelect); break;
        case ktEditRequest::kLabel: mode = std::make_shared<EditLabelMode>(this, request, overSelect); break;
        case ktEditRequest::kExpression: mode = std::make_shared<EditExpressionMode>(this, request, overSelect); break;
        case ktEditRequest::kAnnotation: mode = std::make_shared<EditAnnotationMode>(this, request, overSelect); break;
        case ktEditRequest::kOutputName: mode = std::make_shared<EditOutputNameMode>(this, request, overSelect); break;
        default: break;
    }
    if (!mode) return true;
    // A new item's edit replaces whatever tool made it: Escape or the commit returns to
    // selecting.
    if (overSelect) SetSelectMode();
    PushMode(mode);
    OnUpdate(this);
    if (key) {
        wxKeyEvent typed(*key);
        mode->OnChar(typed);
    }
    return true;
}

bool ktDrawView::BeginEditNewItem(const ktItemWeakRef& item, const wxKeyEvent* key, bool overSelect) {
    // The item must have been drawn for its part's place on the canvas to be known.
    RepaintNow();
    if (item.expired()) return false;
    ktItemImage* image = GetItemImage(item);
    if (!image) return false;
    const int kind = image->GetEditKind();
    if (kind == -1) return false;
    dvShapeSet shapes;
    if (!GetShapeCache().GetShapes(item, shapes)) {
        // Some toolkits paint only inside their own drawing cycle, so the repaint may not
        // have happened yet: the record pass alone tells where the item's parts lie.
        if (const std::shared_ptr<dvDC> dc = CreateClientDC(true, true)) RecordItems(*dc);
        if (!GetShapeCache().GetShapes(item, shapes)) return false;
    }
    const std::shared_ptr<ktItemTarget> target = image->CreateTarget(item, shapes.GetLayerBounds(kind), kind);
    ktDoc* doc = GetDoc();
    if (!target || !doc) return false;
    ViewTransform transform;
    if (const ViewTransform* current = GetTransform()) transform = *current;
    const std::shared_ptr<ktEditRequest> request = target->Edit(doc, &transform);
    if (!request) return false;
    request->SetItem(item);
    return StartEditRequest(request, key, overSelect);
}

// Envelope items read the flag when they are drawn; the end of a drag redraws, so that
// they appear again at the figure's new shape.
namespace {

// The envelopes whose display asks for it disappear while the user drags and come back,
// drawn afresh at their new shape, when the drag ends.
class HideEnvelopeOnDragVisitor final : public ktItemVisitor {
public:
    explicit HideEnvelopeOnDragVisitor(bool dragging) : dragging_(dragging) {}
    void VisitEnvelope(ktEnvelope& item, const ktItemWeakRef& self) override {
        if (!item.GetDisplayProperties().GetHideDuringDrag(item.GetDisplayKind())) return;
        item.SetDragVisible(!dragging_);
        // Every kept image of it (one per canvas showing it) is dropped.
        if (!dragging_) item.NotifyListeners(self);
    }

private:
    bool dragging_;
};

}  // namespace

void ktDrawView::HideEnvelopesOnDrag(bool dragging) {
    const bool ended = envelopesHiddenForDrag_ && !dragging;
    envelopesHiddenForDrag_ = dragging;
    if (ktDoc* doc = GetDoc()) {
        HideEnvelopeOnDragVisitor visitor(dragging);
        doc->VisitItems(visitor);
    }
    if (ended) OnUpdate(nullptr);
}

}  // namespace qb
