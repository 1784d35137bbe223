#include "ui/views/label_image.h"

#include "doc/items/display/display_properties.h"
#include "doc/items/gui/display_toolkit.h"
#include "doc/items/label.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/notation/text_pictures.h"
#include "ui/views/edit_request.h"
#include "ui/views/item_style.h"
#include "ui/views/saved_pen_brush.h"

namespace qb {

void ktLabelImage::SetLabelFont(dvDC& dc, const ktLabel& label, const ViewTransform* view) {
    dc.SetFont(MakeItemFont(&label, view));
}

void ktLabelImage::Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const {
    if (dc == nullptr || view == nullptr || !dc->HasDC()) return;
    const ktItemLock<ktLabel> label(item);
    if (!label) return;
    const ktSavedPenBrush saved(*dc);
    dc->GetShapeSet().SetLayer(kTextLayer);
    const s_point at = view->WorldToDevice(label->GetAttachedPosition(false));
    SetLabelFont(*dc, *label, view);
    dc->SetTextForeground(ToWxColour(label->GetDisplayProperties().GetTextColor(label->GetDisplayKind())));
    // The drawn text's box is recorded: it is what the label is picked by (a zero box for
    // an empty label).
    // On the screen the text comes from its picture: drawing it again costs more than the
    // rest of the point.
    DrawTextClippedFromPicture(*dc, wxString(label->GetText()), at);
}

std::shared_ptr<ktItemTarget> ktLabelImage::CreateTarget(const ktItemWeakRef& item, const wxRect& partBounds,
                                                         int part) const {
    const ktItemLock<ktLabel> label(item);
    if (!label) return ktItemImage::CreateTarget(item, partBounds, part);
    auto request = std::make_shared<ktEditRequestLabel>(item, partBounds, wxString(label->GetText()));
    return std::make_shared<ktLabelTarget>(item, std::move(request));
}

}  // namespace qb
