#pragma once

// ViewTransform: the mapping between the three coordinate spaces of a drawing, and the
// memory of how the user zoomed, panned and scaled it.
//
//   world   the model's coordinates, y upward (items, engine, document);
//   page    millimetres on the printed page from its top-left corner, y downward;
//   device  pixels of the owner window's client area or of an output device, y downward.
//
// World to page is the unit scale (millimetres of paper per world unit) plus the world
// origin's place on the page: it belongs to the figure's look. Page to device is the
// zoom and pan: it only changes what the screen shows.
//
// Listeners (ktZoom::Handler) hear of changes once, when the outermost change scope
// closes, with the union of the change flags: 1 translation, 2 zoom, 4 unit scale.
// The transform holds them weakly; whoever made a handler owns it.
//
// The transform needs no window: its owner is anything that can say how large its
// client area is (the canvas), so it is tested without a display.

#include <list>
#include <memory>

#include <wx/gdicmn.h>

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_region.h"
#include "engine/numeric/s_vector.h"
#include "engine/numeric/transform.h"

class wxDC;

namespace qb {

namespace ktZoom {

// Told after the view transform changed; must not change the transform itself.
class Handler {
public:
    virtual ~Handler() = default;
    virtual void OnZoomChanged(int flags) = 0;
};

}  // namespace ktZoom

// What the transform needs of the window it maps to: the size of its client area. The
// device coordinates of the transform are that area's coordinates, so the owner's
// rectangle is (0, 0, width, height) and its centre the centre of the client area.
class ktViewportOwner {
public:
    virtual ~ktViewportOwner() = default;
    virtual wxSize GetViewportClientSize() const = 0;
};

class ViewTransform {
public:
    // Change flags reported to the handlers.
    static constexpr int kTranslationChanged = 1;
    static constexpr int kZoomChanged = 2;
    static constexpr int kUnitScaleChanged = 4;
    static constexpr int kEverythingChanged = 7;

    // Millimetres of paper per world unit after a reset: one world unit is half an inch.
    static double s_millimetresPerWorldUnit;
    // Zooming or scaling in multiplies by the reciprocal of these, out by the value.
    static double s_zoomStep;
    static double s_unitScaleStep;
    static constexpr double kMillimetresPerInch = 25.4;
    // The screen resolution every device is brought to, so a millimetre looks the same
    // size on the screen, in a picture and on paper.
    static constexpr double kReferenceDotsPerInch = 96.0;

    class ChangeScope;

    // Identity transforms, then reset; no handlers.
    explicit ViewTransform(ktViewportOwner* owner = nullptr);
    // Copies every field; the copy shares the source's listeners (a change made through a
    // temporary copy is heard by the view's caches). Nobody is told.
    ViewTransform(const ViewTransform& source);
    ViewTransform& operator=(const ViewTransform& source);
    ~ViewTransform() = default;

    ktViewportOwner* GetOwner() const { return owner_; }
    // False after a reset, true once a device resolution has been set.
    bool IsResolutionSet() const { return resolutionSet_; }

    // --- Device set-up -------------------------------------------------------------------
    // Unit scale 12.7 with y flipped, zoom 1 at one device unit per millimetre, world
    // origin at the page's top-left corner. Flags 7.
    void Reset();
    // Device units per millimetre become dpiY / 25.4; any zoom and pan held in the page
    // mapping are dropped (the pan field stays). Flags 7.
    void SetResolution(int dpiX, int dpiY);
    // The device's resolution, then a zoom that brings it to the reference screen's.
    void SetDevice(const wxDC& dc);
    void SetDevicePixelsPerInch(const wxSize& ppi);

    // --- Points --------------------------------------------------------------------------
    // Rounded with RoundToDevice (halves up).
    s_point WorldToDevice(const s_point& p) const;
    // Clamped to the 32-bit range, then RoundToInt (halves away from zero).
    wxPoint WorldToDevicePoint(const s_point& p) const;
    wxPoint PageToDevicePoint(const s_point& p) const;
    s_point DeviceToWorld(const wxPoint& p) const;
    s_point DeviceToPage(const wxPoint& p) const;
    s_point WorldToPage(const s_point& p) const;
    s_point PageToWorld(const s_point& p) const;

    // --- Vectors (linear parts only) -----------------------------------------------------
    s_vector WorldToDeviceVector(const s_vector& v) const;
    wxSize WorldToDeviceSize(const s_vector& v) const;
    s_vector DeviceToWorldVector(const wxSize& size) const;
    s_vector DeviceToWorldVector(const s_vector& v) const;
    wxSize PageToDeviceSize(const s_vector& v) const;
    s_vector DeviceToPageVector(const wxSize& size) const;
    s_vector WorldToPageVector(const s_vector& v) const;
    s_vector PageToWorldVector(const s_vector& v) const;

    // --- Rectangles ----------------------------------------------------------------------
    // The device rectangle spanning both corner pixels of the region.
    wxRect WorldToDeviceRect(const s_region& region) const;
    // The world bounding box of the rectangle's first and last pixel.
    s_region DeviceToWorldRect(const wxRect& r) const;
    // A page-space rectangle (x, y, w, h in millimetres) on the device.
    wxRect PageToDeviceRect(double x, double y, double w, double h) const;

    // --- Lengths -------------------------------------------------------------------------
    // (|dx|, |dy|) of the world step from device (0, 0) to device (1, 1).
    s_vector WorldSizeOfPixel() const;
    // Whole pixels (truncated) of a world length; 0 when a pixel is below 1e-8 world units.
    int WorldToDeviceLength(const HBReal& length) const;
    HBReal PixelsToWorldLength(int n) const;
    // The world box of n pixels around p: the modes' pick tolerance.
    s_region PickBox(const s_point& p, int n) const;

    // --- Visible area --------------------------------------------------------------------
    // The world rectangle of the owner's client area; without an owner nothing changes.
    void UpdateRegion();
    void OnOwnerResized() { UpdateRegion(); }
    // Where there is no owner (printing, pictures): the visible world is the rectangle's.
    void SetVisibleDeviceRect(const wxRect& r);
    s_region GetRegion() const { return region_; }
    s_point GetRegionCentre() const;
    wxRect GetVisibleDeviceRect() const;
    // The centre pixel of the owner's client area ((w - 1) / 2, (h - 1) / 2); (0, 0)
    // without an owner.
    wxPoint GetOwnerCentre() const;
    s_point GetOwnerCentreOnPage() const;

    // --- Zoom and pan --------------------------------------------------------------------
    // A page-space displacement applied before the zoom. Flags 1.
    void Pan(const s_vector& v);
    void ResetPan();
    void SetPan(const s_vector& v);
    void SetPanX(double x);
    void SetPanY(double y);
    // Scales about the owner's centre: the page point under it stays. Flags 2. A factor
    // that is not a positive finite number would make the mapping singular or poison it:
    // it is refused and nothing changes.
    void ZoomBy(double factor);
    void ZoomIn();
    void ZoomOut();
    HBReal GetZoom() const;
    s_vector GetPan() const { return pan_; }
    // Restores a stored view state. Flags 3.
    void SetZoomAndPan(const HBReal& zoom, const s_vector& pan);

    // --- World placement and unit scale ---------------------------------------------------
    // Millimetres per world unit.
    double GetUnitScale() const;
    s_point GetWorldOriginOnPage() const;
    // Moves every world point's page position by v (page space). Flags 1.
    void ShiftWorld(const s_vector& v);
    void SetWorldOriginOnPage(const s_point& p);
    // Shows the world point w where the centre of the visible region was. Flags 1.
    void CentreOn(const s_point& w);
    // Scales the world on the page; the world origin keeps its place. Flags 4.
    void ScaleWorldBy(double factor);
    void ScaleUp();
    void ScaleDown();
    // False, and nothing changes, for a scale that is not a positive finite number: 0
    // would make the mapping singular, a negative scale would mirror the figure and a
    // NaN or infinity would poison every conversion. Flags 4 otherwise.
    bool SetUnitScale(double scale);

    // --- Other services ------------------------------------------------------------------
    // The spacing of grid lines and ticks in world units for a cell of max(a, b) pixels:
    // kind 2 plain numbers (1, 2, 5, 10 times a power of ten), 1 radians (fractions and
    // multiples of pi), 0 degrees (5, 15, 45, 90, 180 and multiples of 360). Other kinds 0.
    HBReal GridSpacing(int a, int b, int kind) const;
    // Halves go up for both signs: 2.5 gives 3, -2.5 gives -2.
    static HBReal RoundToDevice(const HBReal& x);
    // Halves go away from zero: 2.5 gives 3, -2.5 gives -3. Values beyond the 32-bit range
    // saturate at its ends; an indeterminate value gives 0.
    static int RoundToInt(const HBReal& x);

    // Forgets the handlers that have gone, then adds this one if it is alive.
    void AddHandler(const std::weak_ptr<ktZoom::Handler>& handler);
    size_t GetHandlerCount() const { return handlers_.size(); }

    // The six mappings, for callers that apply them to many points.
    const transform& GetWorldToDevice() const { return worldToDevice_; }
    const transform& GetDeviceToWorld() const { return deviceToWorld_; }
    const transform& GetWorldToPage() const { return worldToPage_; }
    const transform& GetPageToWorld() const { return pageToWorld_; }
    const transform& GetPageToDevice() const { return pageToDevice_; }
    const transform& GetDeviceToPage() const { return deviceToPage_; }
    double GetBaseFactor() const { return baseFactor_; }

private:
    void DeriveInverseTransforms();
    void DeriveCompositeTransforms();
    void DeriveForwardTransforms();
    // After worldToPage or pageToDevice changed.
    void DeriveFromForward();
    void NotifyHandlers(int flags);
    void PurgeHandlers();
    wxSize OwnerClientSize() const;

    ktViewportOwner* owner_ = nullptr;
    bool resolutionSet_ = false;
    transform worldToPage_;
    transform pageToDevice_;
    transform deviceToPage_;
    transform pageToWorld_;
    transform worldToDevice_;
    transform deviceToWorld_;
    s_region region_;
    double baseFactor_ = 1.0;
    s_vector pan_;
    int pendingFlags_ = 0;
    int changeDepth_ = 0;
    std::list<std::weak_ptr<ktZoom::Handler>> handlers_;
};

// Collects the changes of one operation; the outermost scope tells the handlers once,
// with the union of the flags of every scope inside it. A null transform does nothing.
class ViewTransform::ChangeScope {
public:
    ChangeScope(ViewTransform* t, int flags);
    ~ChangeScope();
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;

private:
    ViewTransform* transform_;
};

}  // namespace qb
