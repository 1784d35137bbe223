/*
 * Draws resizable boxes and pictures, and links their drawn parts to what the user can grab. Draw
 * turns the box into a device rectangle, draws its content and a solid rectangle on the layer of
 * the whole box, and for a selected box adds a frame, eight handles on layers of their own and a
 * pin. A part number is such a layer: CreateTarget chooses a target by it, and the box target
 * turns it into a grab mask with BoxGrabMaskOfLayer and stores that in the box. GetHighlightStyle
 * uses the same mapping to find the grabbed part.
 */
#include "ui/views/box_images.h"

#include <algorithm>
#include <cstdlib>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/pen.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/gui/wx_image_codec.h"
#include "doc/items/boxes/picture.h"
#include "engine/numeric/transform.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/saved_pen_brush.h"

namespace qb {

namespace {

// Handles are 7 pixels square, centred on their point.
constexpr int kBoxHandleSize = 7;
// The pixels on either side of the middle one: 3 + 1 + 3 = 7, so a handle at x = 30 covers 27 to
// 33.
constexpr int kBoxHandleHalf = 3;

wxPoint BoxDevicePoint(const s_point& device) {
    return wxPoint(ViewTransform::RoundToInt(device.x), ViewTransform::RoundToInt(device.y));
}

}  // namespace

// Box coordinates are the view's page coordinates; the model's are its world coordinates.
s_point ktViewBoxSpace::ModelToBox(const s_point& model) const { return view_.WorldToPage(model); }

s_point ktViewBoxSpace::BoxToModel(const s_point& box) const { return view_.PageToWorld(box); }

s_point ktViewBoxSpace::BoxToDevice(const s_point& box) const {
    return transform::ApplyToPoint(view_.GetPageToDevice(), box);
}

// A corner combines the bits of its two sides. 0 means that the layer grabs nothing, which callers
// test for.
int BoxGrabMaskOfLayer(int layer) {
    switch (layer) {
        case ktBoxLayer::kWhole: return ktResizeableBox::kGrabWhole;
        case ktBoxLayer::kLeft: return ktResizeableBox::kGrabLeft;
        case ktBoxLayer::kRight: return ktResizeableBox::kGrabRight;
        case ktBoxLayer::kTop: return ktResizeableBox::kGrabTop;
        case ktBoxLayer::kTopLeft: return ktResizeableBox::kGrabTop | ktResizeableBox::kGrabLeft;
        case ktBoxLayer::kTopRight: return ktResizeableBox::kGrabTop | ktResizeableBox::kGrabRight;
        case ktBoxLayer::kBottom: return ktResizeableBox::kGrabBottom;
        case ktBoxLayer::kBottomLeft: return ktResizeableBox::kGrabBottom | ktResizeableBox::kGrabLeft;
        case ktBoxLayer::kBottomRight: return ktResizeableBox::kGrabBottom | ktResizeableBox::kGrabRight;
        default: return 0;
    }
}

// Minimum and absolute value make the result independent of which mapped corner lies further left
// or higher. Both corner pixels belong to the box, hence the + 1: corners at x = 10 and x = 30
// give a width of 21.
wxRect BoxDeviceRect(ktResizeableBox& box, const ViewTransform& view) {
    const ktViewBoxSpace space(view);
    const ktBoxRect r = box.GetBoxRect(space);
    const wxPoint a = BoxDevicePoint(space.BoxToDevice(s_point(HBReal(r.x), HBReal(r.y))));
    const wxPoint b = BoxDevicePoint(space.BoxToDevice(s_point(HBReal(r.x + r.width), HBReal(r.y + r.height))));
    return wxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x) + 1, std::abs(b.y - a.y) + 1);
}

bool ktResizeableBoxItemTarget::IsItemSelected() const {
    const ktItemLock<ktResizeableBox> box(GetItem());
    // The test against 0 is needed because a part that grabs nothing also maps to 0 and would
    // otherwise match a box that is not grabbed.
    return box && box->GetGrabMask() != 0 && box->GetGrabMask() == BoxGrabMaskOfLayer(GetPart());
}

void ktResizeableBoxItemTarget::SelectItem(bool select) {
    const ktItemLock<ktResizeableBox> box(GetItem());
    if (!box) return;
    // A click elsewhere than a handle grabs the whole box.
    const int mask = BoxGrabMaskOfLayer(GetPart());
    // Deselecting clears the whole mask, whichever part the target stands for.
    box->SetGrabMask(select ? (mask != 0 ? mask : ktResizeableBox::kGrabWhole) : 0);
}

// Returns null in either case: the dialog is opened through the view services, and there is no
// edit request to hand back.
std::shared_ptr<ktEditRequest> ktBoxDialogTarget::Edit(ktDoc* document, const ViewTransform*) {
    ktViewServices& services = GetViewServices();
    if (GetItem().expired() || !services.HasEditDialog(dialog_)) return nullptr;
    services.OpenEditDialog(dialog_, document, GetItem());
    return nullptr;
}

void ktResizeableBoxImage::Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const {
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktResizeableBox> box(item);
    if (!box) return;
    const wxRect r = BoxDeviceRect(*box, *view);
    const ktSavedPenBrush saved(*dc);
    dc->GetShapeSet().SetLayer(ktBoxLayer::kWhole);
    DrawContent(*dc, *view, *box, r);
    // The whole box picks, whatever its content drew.
    dc->GetShapeSet().AddSolidRect(r);
    // Comes last, so that frame and handles lie over the content and have layers of their own.
    if (box->IsSelected() && box->GetShowHandles()) DrawSelection(*dc, *box, r);
}

void ktResizeableBoxImage::DrawSelection(dvDC& dc, const ktResizeableBox& box, const wxRect& r) const {
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.SetPen(*wxBLACK_PEN);
    // The last pixels inside the rectangle, undoing the + 1 of BoxDeviceRect: x = 10 and width 21
    // give 30.
    const int right = r.x + r.width - 1;
    const int bottom = r.y + r.height - 1;
    dc.DrawLine(r.x, r.y, right, r.y);
    dc.DrawLine(right, r.y, right, bottom);
    dc.DrawLine(right, bottom, r.x, bottom);
    dc.DrawLine(r.x, bottom, r.x, r.y);
    const int mx = (r.x + right) / 2;
    const int my = (r.y + bottom) / 2;
    const struct {
        int x, y, layer;
    } handles[] = {
        {mx, r.y, ktBoxLayer::kTop},         {right, r.y, ktBoxLayer::kTopRight},
        {right, my, ktBoxLayer::kRight},     {right, bottom, ktBoxLayer::kBottomRight},
        {mx, bottom, ktBoxLayer::kBottom},   {r.x, bottom, ktBoxLayer::kBottomLeft},
        {r.x, my, ktBoxLayer::kLeft},        {r.x, r.y, ktBoxLayer::kTopLeft},
    };
    for (const auto& handle : handles) {
        // Set before each rectangle, so that every handle can be told apart by its layer.
        dc.GetShapeSet().SetLayer(handle.layer);
        dc.DrawRectangle(wxRect(handle.x - kBoxHandleHalf, handle.y - kBoxHandleHalf, kBoxHandleSize, kBoxHandleSize),
                         true);
    }
    pin_.DrawBesideCorner(dc, r.GetTopLeft(), IsItemPinned(box), ktBoxLayer::kPin);
}

// A negative highlight kind means the box has none of its own; a selected box then takes the
// selection style, and an unselected one gets no highlight. On false, width and colour are not
// touched.
bool ktResizeableBoxImage::GetHighlightStyle(const ktItemWeakRef& item, int part, int* width,
                                             wxColour* colour) const {
    const ktItemLock<ktResizeableBox> box(item);
    if (!box || (!box->IsSelected() && box->GetHighlightKind() < 0)) return false;
    if (part == ktBoxLayer::kPin) return false;
    // Compares whole masks, not single bits: while the top left corner is grabbed, neither the top
    // nor the left handle is highlighted.
    if (part != ktBoxLayer::kWhole && box->GetGrabMask() != BoxGrabMaskOfLayer(part)) return false;
    const int kind = box->GetHighlightKind() < 0 ? kSelectionDisplayKind : box->GetHighlightKind();
    GetKindHighlightPen(kind, width, colour);
    return true;
}

std::shared_ptr<ktItemTarget> ktResizeableBoxImage::CreateTarget(const ktItemWeakRef& item, const wxRect&,
                                                                 int part) const {
    if (part == ktBoxLayer::kPin) return std::make_shared<ktPinTarget>(item, part);
    return std::make_shared<ktResizeableBoxItemTarget>(item, part);
}

std::shared_ptr<ktItemTarget> ktPictureImage::CreateTarget(const ktItemWeakRef& item, const wxRect& partBounds,
                                                           int part) const {
    // The pin acts as on other boxes; the other parts get a target whose Edit opens the picture
    // dialog.
    if (part == ktBoxLayer::kPin) return ktResizeableBoxImage::CreateTarget(item, partBounds, part);
    return std::make_shared<ktBoxDialogTarget>(item, part, ktEditDialogKind::kPicture);
}

// Scales first, so that alpha is computed for just the pixels drawn. A transparency of 30 leaves
// an opacity of 70: an alpha of 200 becomes 70 * 200 / 100 = 140, and a pixel without alpha gets
// 70 * 255 / 100 = 178.
wxImage ktPictureImage::MakeDrawnImage(const wxImageEx& image, const wxSize& size, int transparency) {
    wxImage drawn = image.Scale(size.GetWidth(), size.GetHeight(), wxIMAGE_QUALITY_NORMAL);
    // Clamping keeps the opacity within 0 to 100, so the products below fit into a byte after the
    // division.
    const int opacity = 100 - std::clamp(transparency, 0, 100);
    const int pixels = drawn.GetWidth() * drawn.GetHeight();
    if (drawn.HasAlpha()) {
        unsigned char* alpha = drawn.GetAlpha();
        for (int i = 0; i < pixels; ++i) alpha[i] = static_cast<unsigned char>(opacity * alpha[i] / 100);
    } else {
        // Called only for an image without alpha, as wxImage requires; it also turns a mask into
        // alpha values.
        drawn.InitAlpha();
        unsigned char* alpha = drawn.GetAlpha();
        // A masked image has alpha now, 0 where the mask was; the rest takes the opacity.
        for (int i = 0; i < pixels; ++i) {
            if (alpha[i] != 0) alpha[i] = static_cast<unsigned char>(opacity * 255 / 100);
        }
    }
    return drawn;
}

void ktPictureImage::DrawContent(dvDC& dc, const ViewTransform&, ktResizeableBox& box, const wxRect& rect) const {
    auto* picture = dynamic_cast<ktPicture*>(&box);
    // Leaves before the image is rotated or scaled when nothing could be drawn. The box can still
    // be picked, since Draw adds its rectangle afterwards.
    if (picture == nullptr || !dc.CanDrawBitmap() || !dc.IsDrawingEnabled()) return;
    // wxImage can only be scaled to a positive width and height.
    if (rect.width <= 0 || rect.height <= 0) return;
    const ktDisplayProperties& properties = picture->GetDisplayProperties();
    const int angle = properties.GetAngleDegrees(kPictureDisplayKind);
    const wxImageEx* image = AsWxImage(picture->GetRotatedImage(angle));
    // The qualified call picks the IsOk of wxImage itself.
    if (image == nullptr || !image->wxImage::IsOk()) return;
    const wxImage drawn = MakeDrawnImage(*image, rect.GetSize(), properties.GetTransparency(kPictureDisplayKind));
    // No mask is asked for, because the transparency is already in the alpha channel.
    dc.DrawBitmap(wxBitmap(drawn), rect.GetTopLeft(), false);
}

}  // namespace qb
