// The box base: resizing by grabbed edges, selection through the grab mask and the anchor
// that ties an unpinned box to the figure.

#include "doc/items/boxes/resizeable_box.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qb {

namespace {

// Being a function-local static, the query is built on first use, so installing it works even
// during static initialisation. It starts empty, which IsShiftKeyDown answers as released.
std::function<bool()>& ShiftKeyQuery() {
    static std::function<bool()> query;
    return query;
}

// The 0.0001 step a box coordinate falls into. Kept as a double: a truncation to an
// integer type would overflow for coordinates far out on the page.
double BoxEquivalenceStep(double value) { return std::trunc(value / 0.0001); }

s_point BoxCorner(double x, double y) { return s_point(HBReal(x), HBReal(y)); }

}  // namespace

ktResizeableBox::ktResizeableBox(const ktBoxRect& rect)
    : rect_(rect), aspectRatio_(rect.height != 0.0 ? rect.width / rect.height : 0.0) {}

// The whole mask (15), or a drag of several items, moves the box. Otherwise only the masked edges
// follow the offset, so an empty mask leaves the box in place.
void ktResizeableBox::ApplyViewDrag(const s_vector& offset, int draggedCount) {
    if (draggedCount <= 1 && grabMask_ != kGrabWhole) {
        ResizeByGrabbedEdges(offset);
        if (IsShiftKeyDown()) KeepAspect();
    } else {
        rect_.x += offset.x.GetValue();
        rect_.y += offset.y.GetValue();
    }
    // The anchor still marks the old corner; if it stayed set, the next GetBoxRect would pull an
    // unpinned box back there.
    boxAnchorSet_ = false;
}

// Works on edges rather than on width and height, so that opposite edges stay put. With x 10 and
// width 20, dragging the left edge by 30 gives left 40 and right 30, hence x 30 and width 10.
void ktResizeableBox::ResizeByGrabbedEdges(const s_vector& offset) {
    double left = rect_.x;
    double top = rect_.y;
    double right = rect_.x + rect_.width;
    double bottom = rect_.y + rect_.height;
    if ((grabMask_ & kGrabLeft) != 0) left += offset.x.GetValue();
    if ((grabMask_ & kGrabTop) != 0) top += offset.y.GetValue();
    if ((grabMask_ & kGrabRight) != 0) right += offset.x.GetValue();
    if ((grabMask_ & kGrabBottom) != 0) bottom += offset.y.GetValue();
    // An edge dragged past its opposite edge turns the box inside out; the rectangle
    // spanned by the two corners is what the user sees.
    rect_.x = std::min(left, right);
    rect_.y = std::min(top, bottom);
    rect_.width = std::abs(right - left);
    rect_.height = std::abs(bottom - top);
}

// Runs after the edges have moved and adjusts one dimension only; x and y stay, so the box grows
// or shrinks at its right or bottom. A ratio of 0, as for a box built without height, switches the
// rule off.
void ktResizeableBox::KeepAspect() {
    if (aspectRatio_ <= 0.0 || rect_.width <= 0.0 || rect_.height <= 0.0) return;
    const bool widthLeads =
        aspectMode_ == kAspectWidthLeads ||
        (aspectMode_ == kAspectByEdge && (grabMask_ & (kGrabLeft | kGrabRight)) != 0);
    const bool heightLeads =
        aspectMode_ == kAspectHeightLeads ||
        (aspectMode_ == kAspectByEdge && (grabMask_ & (kGrabTop | kGrabBottom)) != 0);
    // The width is tested first, so it wins when a corner is grabbed in mode 3: ratio 2 and width
    // 100 give height 50.
    if (widthLeads) {
        rect_.height = rect_.width / aspectRatio_;
    } else if (heightLeads) {
        rect_.width = rect_.height * aspectRatio_;
    }
}

bool ktResizeableBox::IsSelected() const { return grabMask_ != 0; }

void ktResizeableBox::SetSelected(bool selected) { grabMask_ = selected ? kGrabWhole : 0; }

// Steps are compared, not distances: 1.00001 and 1.00009 share step 10000, while 1.00009 and
// 1.00011 differ. An expired reference, an item that is no box and the box itself all answer
// false.
bool ktResizeableBox::IsEquivalentTo(const ktItemWeakRef& other) const {
    const ktItemPtr locked = other.lock();
    const auto* box = dynamic_cast<const ktResizeableBox*>(locked.get());
    if (box == nullptr || box == this) return false;
    return BoxEquivalenceStep(box->rect_.x) == BoxEquivalenceStep(rect_.x) &&
           BoxEquivalenceStep(box->rect_.y) == BoxEquivalenceStep(rect_.y) &&
           BoxEquivalenceStep(box->rect_.width) == BoxEquivalenceStep(rect_.width) &&
           BoxEquivalenceStep(box->rect_.height) == BoxEquivalenceStep(rect_.height);
}

void ktResizeableBox::SetRect(const ktBoxRect& rect) {
    rect_ = rect;
    boxAnchorSet_ = false;
}

void ktResizeableBox::SetAspect(int mode, double ratio) {
    aspectMode_ = mode;
    aspectRatio_ = ratio;
}

void ktResizeableBox::SetAnchor(const s_point& anchor) {
    boxAnchor_ = anchor;
    boxAnchorSet_ = true;
}

// Not const, because each call updates either the anchor or the rectangle. A pinned box renews its
// anchor every time, so unpinning it later does not make it jump.
ktBoxRect ktResizeableBox::GetBoxRect(const ktBoxSpace& space) {
    const bool pinned = GetDisplayProperties().GetPinned(GetDisplayKind());
    if (pinned || !boxAnchorSet_) {
        SetAnchor(space.BoxToModel(BoxCorner(rect_.x, rect_.y)));
    } else {
        const s_point corner = space.ModelToBox(boxAnchor_);
        rect_.x = corner.x.GetValue();
        rect_.y = corner.y.GetValue();
    }
    return rect_;
}

// Uses the rectangle as last stored; an unpinned box follows its anchor only through GetBoxRect.
ktBoxRect ktResizeableBox::GetDeviceRect(const ktBoxSpace& space) const {
    const s_point a = space.BoxToDevice(BoxCorner(rect_.x, rect_.y));
    const s_point b = space.BoxToDevice(BoxCorner(rect_.x + rect_.width, rect_.y + rect_.height));
    const double ax = a.x.GetValue();
    const double ay = a.y.GetValue();
    const double bx = b.x.GetValue();
    const double by = b.y.GetValue();
    return ktBoxRect{std::min(ax, bx), std::min(ay, by), std::abs(bx - ax), std::abs(by - ay)};
}

void ktResizeableBox::SetShiftKeyQuery(std::function<bool()> query) { ShiftKeyQuery() = std::move(query); }

bool ktResizeableBox::IsShiftKeyDown() {
    const std::function<bool()>& query = ShiftKeyQuery();
    return query ? query() : false;
}

}  // namespace qb
