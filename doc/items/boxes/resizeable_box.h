#pragma once

// ktResizeableBox: the base of the items that occupy a rectangle of the view rather than a
// place in the figure (pictures, plots of variables, value tables, texts).
//
// The rectangle lives in box space: the view's page before zoom and pan, so a box keeps its
// size on the screen while the figure's unit scale changes. A model-space anchor ties the
// box to the figure: an unpinned box follows the figure when the world moves on the page,
// a pinned box stays where it is on the page. The user resizes a box by dragging the edges
// recorded in its grab mask.

#include <functional>
#include <memory>

#include "doc/items/item.h"

namespace qb {

// A box's rectangle: x, y of its top-left corner, then width and height.
struct ktBoxRect {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};

// The mappings of the view that shows a box. The document layer cannot hold the view's
// transform (it lives with the toolkit's drawing classes), so the view lends it through
// this interface.
class ktBoxSpace {
  public:
    virtual ~ktBoxSpace() = default;
    // Model (world) coordinates to box (page) coordinates and back.
    virtual s_point ModelToBox(const s_point& model) const = 0;
    virtual s_point BoxToModel(const s_point& box) const = 0;
    // Box coordinates to device coordinates through zoom and pan only.
    virtual s_point BoxToDevice(const s_point& box) const = 0;
};

class ktVisualOutputData;

class ktResizeableBox : public ktItem {
  public:
    // Grab-mask bits: the edges a drag moves.
    static constexpr int kGrabLeft = 1;
    static constexpr int kGrabRight = 2;
    static constexpr int kGrabTop = 4;
    static constexpr int kGrabBottom = 8;
    static constexpr int kGrabWhole = 15;

    // Aspect modes of a resize with Shift held: 1 the width leads, 2 the height leads,
    // 3 the grabbed edge decides.
    static constexpr int kAspectWidthLeads = 1;
    static constexpr int kAspectHeightLeads = 2;
    static constexpr int kAspectByEdge = 3;

    // Not selected, mode 3 with the rectangle's own width / height (0 when the rectangle
    // has no height), anchor (0, 0) and not set, handles shown.
    explicit ktResizeableBox(const ktBoxRect& rect);

    // --- ktItem -----------------------------------------------------------------------------
    // A single box with edges grabbed is resized; otherwise the box moves by the offset.
    void ApplyViewDrag(const s_vector& offset, int draggedCount) override;
    bool IsSelected() const override;
    void SetSelected(bool selected) override;
    // Another box whose x, y, width and height fall into the same 0.0001 steps.
    bool IsEquivalentTo(const ktItemWeakRef& other) const override;

    // The content record the box shows and shares with its window: a plot box's plot, a
    // table box's table; none for boxes that show no computed content (pictures, texts).
    virtual std::shared_ptr<ktVisualOutputData> GetContentData() const { return nullptr; }

    // --- The rectangle ----------------------------------------------------------------------
    const ktBoxRect& GetRect() const { return rect_; }
    // Replaces the rectangle as it is (the file reader, fitting to an image); the anchor is
    // recomputed by the next GetBoxRect.
    void SetRect(const ktBoxRect& rect);

    int GetGrabMask() const { return grabMask_; }
    void SetGrabMask(int mask) { grabMask_ = mask; }

    void SetAspect(int mode, double ratio);
    int GetAspectMode() const { return aspectMode_; }
    double GetAspectRatio() const { return aspectRatio_; }

    // The model-space point the box's top-left corner is tied to. Not the anchor of the
    // item base (the place where the user last clicked an item): selecting a box by a
    // rubber band must not move it.
    void SetAnchor(const s_point& anchor);
    const s_point& GetAnchor() const { return boxAnchor_; }
    bool HasBoxAnchor() const { return boxAnchorSet_; }

    bool GetShowHandles() const { return showHandles_; }
    void SetShowHandles(bool show) { showHandles_ = show; }

    // The rectangle the box views draw. A pinned box, or one without an anchor yet, keeps
    // its place in box space and takes its anchor from its top-left corner; any other box
    // moves its top-left corner to where its anchor is now.
    ktBoxRect GetBoxRect(const ktBoxSpace& space);
    // The device rectangle spanned by the zoom-and-pan images of the corners (x, y) and
    // (x + width, y + height), normalised to a non-negative width and height.
    ktBoxRect GetDeviceRect(const ktBoxSpace& space) const;

    // Whether the Shift key is held: the aspect rule of a resize applies only then. The
    // document layer has no keyboard; the user interface installs the query at start-up.
    // Without one Shift counts as released.
    static void SetShiftKeyQuery(std::function<bool()> query);
    static bool IsShiftKeyDown();

  private:
    void ResizeByGrabbedEdges(const s_vector& offset);
    void KeepAspect();

    ktBoxRect rect_;
    int grabMask_ = 0;
    int aspectMode_ = kAspectByEdge;
    double aspectRatio_ = 0.0;
    s_point boxAnchor_;
    bool boxAnchorSet_ = false;
    bool showHandles_ = true;
};

}  // namespace qb
