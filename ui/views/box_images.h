#pragma once

// Boxes on the canvas (pictures; the family's base serves every box kind): the content in
// the box's device rectangle, recorded as one solid rectangle so a click anywhere in the
// box picks it; when the box is selected, a frame and eight grab handles, each on a layer
// of its own, whose targets set the box's grab mask so that a drag moves exactly the
// edges of that handle, and the pin button beside the top-left corner.

#include <memory>

#include <wx/gdicmn.h>

#include "doc/items/boxes/resizeable_box.h"
#include "ui/views/item_image.h"
#include "ui/views/item_target.h"
#include "ui/views/pin_button.h"

namespace qb {

class ViewTransform;
class wxImageEx;

// The box space of a view: the page, with zoom and pan on top.
class ktViewBoxSpace final : public ktBoxSpace {
public:
    explicit ktViewBoxSpace(const ViewTransform& view) : view_(view) {}
    s_point ModelToBox(const s_point& model) const override;
    s_point BoxToModel(const s_point& box) const override;
    s_point BoxToDevice(const s_point& box) const override;

private:
    const ViewTransform& view_;
};

// Shape layers of a box and the grab mask each stands for.
namespace ktBoxLayer {
inline constexpr int kWhole = 16;
inline constexpr int kLeft = 17;
inline constexpr int kRight = 18;
inline constexpr int kTop = 20;
inline constexpr int kTopLeft = 21;
inline constexpr int kTopRight = 22;
inline constexpr int kBottom = 24;
inline constexpr int kBottomLeft = 25;
inline constexpr int kBottomRight = 26;
// The pin button beside the top-left corner of a selected box.
inline constexpr int kPin = 32;
}  // namespace ktBoxLayer

// The grab mask of a layer; 0 for a layer that is no part of a box.
int BoxGrabMaskOfLayer(int layer);

// The device rectangle a box is drawn in: both corner pixels included. Updates the box's
// anchor or its place (ktResizeableBox::GetBoxRect).
wxRect BoxDeviceRect(ktResizeableBox& box, const ViewTransform& view);

// The target of a box part: selecting it grabs the part's edges.
class ktResizeableBoxItemTarget : public ktItemTarget {
public:
    using ktItemTarget::ktItemTarget;
    bool IsItemSelected() const override;
    void SelectItem(bool select) override;
    bool IsEditableInPlace() const override { return false; }
};

// A part of a box whose content is edited in a dialog (plot and table boxes): grabbed like
// any box part; a double click opens the dialog through the view services, never an
// in-place editor.
class ktBoxDialogTarget : public ktResizeableBoxItemTarget {
public:
    ktBoxDialogTarget(ktItemWeakRef item, int part, ktEditDialogKind dialog)
        : ktResizeableBoxItemTarget(std::move(item), part), dialog_(dialog) {}
    std::shared_ptr<ktEditRequest> Edit(ktDoc* document, const ViewTransform* view) override;
    ktEditDialogKind GetDialogKind() const { return dialog_; }

private:
    ktEditDialogKind dialog_;
};

class ktResizeableBoxImage : public ktItemImage {
public:
    using ktItemImage::ktItemImage;

    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;
    // True for the whole box, and for a handle only while its edges are the grabbed ones;
    // never for the pin button.
    bool GetHighlightStyle(const ktItemWeakRef& item, int part, int* width, wxColour* colour) const override;
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item, const wxRect& partBounds,
                                               int part) const override;
    int GetEditKind() const override { return -1; }

protected:
    // The box's content inside the rectangle (the shapes are recorded by Draw).
    virtual void DrawContent(dvDC& dc, const ViewTransform& view, ktResizeableBox& box,
                             const wxRect& rect) const = 0;

private:
    void DrawSelection(dvDC& dc, const ktResizeableBox& box, const wxRect& rect) const;

    ktPinButton pin_;
};

// A picture scaled to its box, turned by its angle and faded by its transparency.
class ktPictureImage : public ktResizeableBoxImage {
public:
    using ktResizeableBoxImage::ktResizeableBoxImage;

    // The image as drawn: scaled to the size, alpha scaled by (100 - transparency) / 100
    // (an image without alpha gets that share of 255).
    static wxImage MakeDrawnImage(const wxImageEx& image, const wxSize& size, int transparency);
    // The box's parts pick as for every box; a double click asks for the picture's editor,
    // which has nothing to change ("Edit Picture" leaves no step).
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item, const wxRect& partBounds,
                                               int part) const override;

protected:
    void DrawContent(dvDC& dc, const ViewTransform& view, ktResizeableBox& box, const wxRect& rect) const override;
};

}  // namespace qb
