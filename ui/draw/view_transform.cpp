/*
 * Keeps two forward matrices, world to page and page to device, and derives their inverses and the
 * two composites from them whenever one is edited. Zoom, pan and resolution edit the
 * page-to-device side, while world placement and unit scale edit the world-to-page side, sometimes
 * through its inverse. An edit must be followed by the matching derive step and then by
 * UpdateRegion, because the region is computed through the device-to-world composite. Mutators
 * open a ChangeScope first, so nested calls merge and the handlers are told once, after the
 * matrices agree again. Conversions only read the stored matrices and differ mainly in how they
 * round and clamp.
 */
#include "ui/draw/view_transform.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include <wx/dc.h>

namespace qb {

// Read when Reset builds the world-to-page matrix, so a new value takes effect at the next reset;
// matrices already built keep their scale.
double ViewTransform::s_millimetresPerWorldUnit = 12.7;
// About 0.7071, so two steps out halve the zoom and two steps in double it.
double ViewTransform::s_zoomStep = 1.0 / std::sqrt(2.0);
double ViewTransform::s_unitScaleStep = 1.0 / std::sqrt(2.0);

namespace {

// The zoom is read to 14 significant digits. Zoom steps and their inverses, and a zoom set
// again from a file, leave a rounding error in the last bits of the device scale: 1 comes
// back as 0.99999999999999989 after one road and 1.0000000000000002 after another. Pens,
// fonts and point radii are whole sizes times the zoom, truncated, so the first would draw
// a 2-pixel line 1 pixel wide and a 10-point font at 9 points: the same view would look
// different after a scale change than after a save and reopen.
constexpr int kZoomDigits = 14;

// Scales the value so that the wanted digits lie before the decimal point, rounds, and scales
// back. With 14 digits, 0.99999999999999989 has a floored logarithm of -1, so the exponent is 14
// and the product rounds to 1e14, which gives exactly 1. Zero, negative and non-finite values come
// back unchanged.
double RoundToSignificantDigits(double value, int digits) {
    if (!(value > 0.0) || !std::isfinite(value)) return value;
    // A power of ten up to 1e22 is exact, so dividing by it gives the nearest double to the
    // rounded decimal (1 exactly for a zoom of 1).
    const int exponent = digits - 1 - static_cast<int>(std::floor(std::log10(value)));
    // With 14 digits this lets values from 1e-9 up to just below 1e14 be rounded; outside that
    // range the power would be fractional or no longer exact, so the value is returned as it is.
    if (exponent < 0 || exponent > 22) return value;
    const double power = std::pow(10.0, exponent);
    return std::round(value * power) / power;
}

// A real device coordinate as a toolkit integer: far-away geometry must not wrap around,
// so values beyond the 32-bit range stop at its ends. An infinity stops at the end of its
// sign; an indeterminate coordinate has no place and becomes 0.
int ClampedDeviceCoordinate(const HBReal& v) {
    switch (v.GetKind()) {
        case HBReal::Kind::PlusInfinity:
            return INT_MAX;
        case HBReal::Kind::MinusInfinity:
            return INT_MIN;
        case HBReal::Kind::Indeterminate:
            return 0;
        case HBReal::Kind::Finite:
            break;
    }
    const double x = v.GetValue();
    if (std::isnan(x)) return 0;
    if (x > 2147483647.0) return INT_MAX;
    if (x < -2147483648.0) return INT_MIN;
    return ViewTransform::RoundToInt(HBReal(x));
}

wxPoint ClampedDevicePoint(const s_point& p) {
    return {ClampedDeviceCoordinate(p.x), ClampedDeviceCoordinate(p.y)};
}

// The rectangle with both corner pixels inside; an extent beyond the int range saturates.
wxRect RectSpanningPixels(const wxPoint& a, const wxPoint& b) {
    // The subtraction is done in 64 bits because INT_MIN to INT_MAX does not fit in an int. The
    // added 1 counts both end pixels: 3 and 7 give 5, and two equal coordinates give 1, never 0.
    const auto span = [](int u, int v) {
        const std::int64_t length = std::llabs(static_cast<std::int64_t>(v) - u) + 1;
        return static_cast<int>(std::min<std::int64_t>(length, INT_MAX));
    };
    return {std::min(a.x, b.x), std::min(a.y, b.y), span(a.x, b.x), span(a.y, b.y)};
}

s_point ToPoint(const wxPoint& p) { return {HBReal(p.x), HBReal(p.y)}; }
s_vector ToVector(const wxSize& s) { return {HBReal(s.x), HBReal(s.y)}; }

bool IsPositiveFinite(double x) { return std::isfinite(x) && x > 0.0; }

// 10^|k| by repeated squaring, inverted for a negative k: exact for the powers a grid
// ever needs, where pow may be off by one unit in the last place.
double PowerOfTenForGrid(int k) {
    // For k = -3 the loop multiplies 10 by 100 to get 1000, and the return line gives 1 / 1000.
    // Inverting once at the end rounds once, whereas multiplying by an inexact 0.1 would add an
    // error at each step.
    double result = 1.0;
    double base = 10.0;
    for (unsigned n = static_cast<unsigned>(k < 0 ? -k : k); n != 0; n >>= 1) {
        if (n & 1u) result *= base;
        base *= base;
    }
    return k < 0 ? 1.0 / result : result;
}

// Splits d into a power of ten and a mantissa, then takes whichever of 1, 2, 5 and 10 is nearest
// to the mantissa. For d = 0.37, k is -1 and m is 3.7; 5 is 1.3 away and 2 is 1.7 away, so the
// spacing is 0.5. d must be finite and not zero, since its logarithm is cast to int.
HBReal DecimalGridSpacing(double d) {
    const int k = static_cast<int>(std::floor(std::log10(std::fabs(d))));
    const double p = PowerOfTenForGrid(k);
    const double m = d / p;
    const double e10 = std::fabs(m - 10.0);
    const double e5 = std::fabs(m - 5.0);
    const double e2 = std::fabs(m - 2.0);
    const double e1 = std::fabs(m - 1.0);
    double step = 1.0;
    // The comparisons are strict, so a tie falls to the smaller step: a mantissa of 3.5 gives 2
    // and 7.5 gives 5.
    if (e10 < e5 && e10 < e2 && e10 < e1)
        step = 10.0;
    else if (e5 < e2 && e5 < e1)
        step = 5.0;
    else if (e2 < e1)
        step = 2.0;
    return HBReal(step * p);
}

// Radian and degree grids: the first listed spacing that is at least d, else the half
// turn below a full turn, else whole turns.
HBReal AngularGridSpacing(double d, const double* steps, int count, double halfTurn) {
    // The steps must be in ascending order, because the first one that is large enough wins.
    for (int i = 0; i < count; ++i)
        if (steps[i] >= d) return HBReal(steps[i]);
    const double fullTurn = 2.0 * halfTurn;
    if (d < fullTurn) return HBReal(halfTurn);
    // Whole turns round down: in degrees, 800 holds 2.2 full turns and gives 720.
    return HBReal(std::trunc(d / fullTurn) * fullTurn);
}

}  // namespace

// The owner is kept as a plain pointer and must outlive this object. Reset already asks it for its
// client size, so it must be able to answer while this constructor runs.
ViewTransform::ViewTransform(ktViewportOwner* owner) : owner_(owner) { Reset(); }

ViewTransform::ViewTransform(const ViewTransform& source) { *this = source; }

// The copy constructor relies on this list too, so a new field must be added here or copies will
// lack it. The handler list holds weak references, so sharing it does not keep a listener alive.
ViewTransform& ViewTransform::operator=(const ViewTransform& source) {
    owner_ = source.owner_;
    resolutionSet_ = source.resolutionSet_;
    worldToPage_ = source.worldToPage_;
    pageToDevice_ = source.pageToDevice_;
    deviceToPage_ = source.deviceToPage_;
    pageToWorld_ = source.pageToWorld_;
    worldToDevice_ = source.worldToDevice_;
    deviceToWorld_ = source.deviceToWorld_;
    region_ = source.region_;
    baseFactor_ = source.baseFactor_;
    pan_ = source.pan_;
    pendingFlags_ = source.pendingFlags_;
    changeDepth_ = source.changeDepth_;
    if (this != &source) handlers_ = source.handlers_;
    return *this;
}

// --- Derived transforms ------------------------------------------------------------------

void ViewTransform::DeriveInverseTransforms() {
    deviceToPage_ = pageToDevice_.Inverse();
    pageToWorld_ = worldToPage_.Inverse();
}

// The right-hand mapping is applied first. At 96 dpi and zoom 1, one world unit becomes 12.7 mm
// and then 48 pixels. Both inverses must be up to date before this runs.
void ViewTransform::DeriveCompositeTransforms() {
    worldToDevice_ = transform::Compose(pageToDevice_, worldToPage_);
    deviceToWorld_ = transform::Compose(pageToWorld_, deviceToPage_);
}

// The counterpart for code that edits pageToWorld_ directly. It rebuilds both forward matrices but
// not the composites, so callers run DeriveCompositeTransforms next.
void ViewTransform::DeriveForwardTransforms() {
    worldToPage_ = pageToWorld_.Inverse();
    pageToDevice_ = deviceToPage_.Inverse();
}

void ViewTransform::DeriveFromForward() {
    // The inverses come first because deviceToWorld_ is composed from them.
    DeriveInverseTransforms();
    DeriveCompositeTransforms();
}

wxSize ViewTransform::OwnerClientSize() const {
    return owner_ ? owner_->GetViewportClientSize() : wxSize(0, 0);
}

// --- Device set-up ------------------------------------------------------------------------

void ViewTransform::Reset() {
    ChangeScope scope(this, kEverythingChanged);
    // The negative y factor turns the upward world axis into the downward page axis: world (0, 1)
    // lands at page (0, -12.7).
    worldToPage_ = transform::Scaling(HBReal(s_millimetresPerWorldUnit), HBReal(-s_millimetresPerWorldUnit));
    baseFactor_ = 1.0;
    pageToDevice_ = transform::Scaling(HBReal(1.0), HBReal(1.0));
    DeriveFromForward();
    UpdateRegion();
    resolutionSet_ = false;
}

void ViewTransform::SetResolution(int /*dpiX*/, int dpiY) {
    ChangeScope scope(this, kEverythingChanged);
    // Only the vertical resolution counts: pixels are taken as square.
    baseFactor_ = dpiY / kMillimetresPerInch;
    // The matrix is replaced, not multiplied, and its scale equals baseFactor_, so GetZoom gives 1
    // afterwards.
    pageToDevice_ = transform::Scaling(HBReal(baseFactor_), HBReal(baseFactor_));
    DeriveFromForward();
    UpdateRegion();
    resolutionSet_ = true;
}

void ViewTransform::SetDevice(const wxDC& dc) { SetDevicePixelsPerInch(dc.GetPPI()); }

// The resolution must be set first, since it overwrites the matrix that the zoom then scales. A
// 600 dpi device gets about 23.62 pixels per millimetre and then a zoom of 0.16, which leaves
// 3.78, the same as 96 dpi at zoom 1. Outside a wider ChangeScope the handlers are told twice,
// once for each call.
void ViewTransform::SetDevicePixelsPerInch(const wxSize& ppi) {
    SetResolution(ppi.x, ppi.y);
    if (ppi.y > 0) ZoomBy(kReferenceDotsPerInch / ppi.y);
}

// --- Points -------------------------------------------------------------------------------

s_point ViewTransform::WorldToDevice(const s_point& p) const {
    const s_point d = transform::ApplyToPoint(worldToDevice_, p);
    // The result stays real, so far-away points are not clamped to the int range as they are in
    // WorldToDevicePoint.
    return {RoundToDevice(d.x), RoundToDevice(d.y)};
}

wxPoint ViewTransform::WorldToDevicePoint(const s_point& p) const {
    return ClampedDevicePoint(transform::ApplyToPoint(worldToDevice_, p));
}

wxPoint ViewTransform::PageToDevicePoint(const s_point& p) const {
    return ClampedDevicePoint(transform::ApplyToPoint(pageToDevice_, p));
}

s_point ViewTransform::DeviceToWorld(const wxPoint& p) const {
    return transform::ApplyToPoint(deviceToWorld_, ToPoint(p));
}

s_point ViewTransform::DeviceToPage(const wxPoint& p) const {
    return transform::ApplyToPoint(deviceToPage_, ToPoint(p));
}

s_point ViewTransform::WorldToPage(const s_point& p) const { return transform::ApplyToPoint(worldToPage_, p); }

s_point ViewTransform::PageToWorld(const s_point& p) const { return transform::ApplyToPoint(pageToWorld_, p); }

// --- Vectors ------------------------------------------------------------------------------

s_vector ViewTransform::WorldToDeviceVector(const s_vector& v) const {
    return transform::ApplyToVector(worldToDevice_, v);
}

wxSize ViewTransform::WorldToDeviceSize(const s_vector& v) const {
    // The y flip carries over, so an upward world vector gives a negative height: (1, 1) becomes
    // (48, -48) at 96 dpi, zoom 1 and the default unit scale.
    const s_vector d = WorldToDeviceVector(v);
    return {RoundToInt(d.x), RoundToInt(d.y)};
}

s_vector ViewTransform::DeviceToWorldVector(const wxSize& size) const {
    return transform::ApplyToVector(deviceToWorld_, ToVector(size));
}

s_vector ViewTransform::DeviceToWorldVector(const s_vector& v) const {
    return transform::ApplyToVector(deviceToWorld_, v);
}

wxSize ViewTransform::PageToDeviceSize(const s_vector& v) const {
    const s_vector d = transform::ApplyToVector(pageToDevice_, v);
    return {RoundToInt(d.x), RoundToInt(d.y)};
}

s_vector ViewTransform::DeviceToPageVector(const wxSize& size) const {
    return transform::ApplyToVector(deviceToPage_, ToVector(size));
}

s_vector ViewTransform::WorldToPageVector(const s_vector& v) const {
    return transform::ApplyToVector(worldToPage_, v);
}

s_vector ViewTransform::PageToWorldVector(const s_vector& v) const {
    return transform::ApplyToVector(pageToWorld_, v);
}

// --- Rectangles ---------------------------------------------------------------------------

wxRect ViewTransform::WorldToDeviceRect(const s_region& region) const {
    // The corners may arrive in any order after the y flip, because RectSpanningPixels takes the
    // minimum and the absolute distance on each axis.
    return RectSpanningPixels(WorldToDevicePoint(region.TopLeft()), WorldToDevicePoint(region.BottomRight()));
}

s_region ViewTransform::DeviceToWorldRect(const wxRect& r) const {
    // The second corner is the last pixel inside, hence the -1: x = 0 with width 10 uses pixels 0
    // and 9. This matches WorldToDeviceRect, which counts both end pixels.
    return s_region(DeviceToWorld(r.GetTopLeft()),
                    DeviceToWorld(wxPoint(r.x + r.width - 1, r.y + r.height - 1)));
}

wxRect ViewTransform::PageToDeviceRect(double x, double y, double w, double h) const {
    return RectSpanningPixels(PageToDevicePoint(s_point(HBReal(x), HBReal(y))),
                              PageToDevicePoint(s_point(HBReal(x + w), HBReal(y + h))));
}

// --- Lengths ------------------------------------------------------------------------------

s_vector ViewTransform::WorldSizeOfPixel() const {
    const s_vector d = DeviceToWorld(wxPoint(1, 1)) - DeviceToWorld(wxPoint(0, 0));
    // The absolute value is needed because one pixel down is a negative step in world y.
    return {HBReal::Abs(d.x), HBReal::Abs(d.y)};
}

int ViewTransform::WorldToDeviceLength(const HBReal& length) const {
    const double px = WorldSizeOfPixel().x.GetValue();
    // Written as a negated comparison so that a NaN pixel size also returns 0.
    if (!(std::fabs(px) >= 1e-8)) return 0;
    // With a pixel of 1/48 world unit, a length of 0.26 is 12.48 pixels and gives 12.
    const double pixels = std::trunc(length.GetValue() / px);
    if (std::isnan(pixels)) return 0;
    // Clamped before the cast, because converting a double outside the int range is undefined.
    return static_cast<int>(std::clamp(pixels, -2147483648.0, 2147483647.0));
}

HBReal ViewTransform::PixelsToWorldLength(int n) const { return HBReal(n) * WorldSizeOfPixel().x; }

s_region ViewTransform::PickBox(const s_point& p, int n) const {
    // The box reaches n pixels to each side of p, so it is 2n pixels wide and high.
    const s_vector s = HBReal(n) * WorldSizeOfPixel();
    return s_region(p - s, p + s);
}

// --- Visible area -------------------------------------------------------------------------

void ViewTransform::UpdateRegion() {
    // Without an owner there is no client size to measure, so a region given by
    // SetVisibleDeviceRect survives later zooms and pans as it was set.
    if (!owner_) return;
    const wxSize size = OwnerClientSize();
    // The far corner is the size itself, one past the last pixel, so the region covers the full
    // client area, unlike DeviceToWorldRect, which stops at the last pixel.
    region_ = s_region(DeviceToWorld(wxPoint(0, 0)), DeviceToWorld(wxPoint(size.x, size.y)));
}

// With an owner present this lasts only until the next UpdateRegion, which computes the region
// from the client size again.
void ViewTransform::SetVisibleDeviceRect(const wxRect& r) { region_ = DeviceToWorldRect(r); }

s_point ViewTransform::GetRegionCentre() const {
    return {(region_.left + region_.right) / HBReal(2), (region_.top + region_.bottom) / HBReal(2)};
}

wxRect ViewTransform::GetVisibleDeviceRect() const {
    if (owner_) return wxRect(wxPoint(0, 0), OwnerClientSize());
    return WorldToDeviceRect(region_);
}

wxPoint ViewTransform::GetOwnerCentre() const {
    if (!owner_) return {0, 0};
    const wxSize size = OwnerClientSize();
    // A width of 801 gives 400 and 800 gives 399. An empty client area gives 0, since -1 / 2
    // truncates to 0.
    return {(size.x - 1) / 2, (size.y - 1) / 2};
}

s_point ViewTransform::GetOwnerCentreOnPage() const { return DeviceToPage(GetOwnerCentre()); }

// --- Zoom and pan -------------------------------------------------------------------------

void ViewTransform::Pan(const s_vector& v) {
    ChangeScope scope(this, kTranslationChanged);
    // The translation is on the right, so it acts on page millimetres before the zoom: at 96 dpi a
    // pan of 10 mm moves the picture about 38 pixels at zoom 1 and 76 at zoom 2.
    pageToDevice_ = transform::Compose(pageToDevice_, transform::Translation(v));
    DeriveFromForward();
    UpdateRegion();
    // pan_ adds up the displacements given to Pan. The shift ZoomBy makes to hold the centre goes
    // into the matrix only, so ResetPan does not undo it.
    pan_ = pan_ + v;
}

void ViewTransform::ResetPan() {
    ChangeScope scope(this, kTranslationChanged);
    Pan(pan_.Negated());
    // Pan has already taken the displacement out of the matrix and the field; this leaves pan_ at
    // its default value whatever the addition produced.
    pan_ = s_vector();
}

// The pan is absolute: with pan_ at 10, asking for 25 applies -10 and then +25. The argument must
// not refer to pan_ itself, because ResetPan clears that field before v is read again.
void ViewTransform::SetPan(const s_vector& v) {
    ChangeScope scope(this, kTranslationChanged);
    ResetPan();
    Pan(v);
}

void ViewTransform::SetPanX(double x) {
    const s_vector wanted(HBReal(x), pan_.y);
    SetPan(wanted);
}

void ViewTransform::SetPanY(double y) {
    const s_vector wanted(pan_.x, HBReal(y));
    SetPan(wanted);
}

void ViewTransform::ZoomBy(double factor) {
    if (!IsPositiveFinite(factor)) return;
    ChangeScope scope(this, kZoomChanged);
    const wxPoint centre = GetOwnerCentre();
    const s_point before = DeviceToPage(centre);
    // The scaling acts in device space; then the page point that was under the centre is
    // moved back under it, which needs no knowledge of the pan.
    pageToDevice_ = transform::Compose(transform::UniformScaling(HBReal(factor)), pageToDevice_);
    // Only the inverses are refreshed here, as the next line needs just deviceToPage_; the
    // composites stay out of date until DeriveFromForward.
    DeriveInverseTransforms();
    const s_point after = DeviceToPage(centre);
    // On one axis, with scale 4 and centre pixel 400, the page point is 100. After a factor of 2
    // the same pixel shows 50, so a translation of -50 is added and page 100 maps to 8 * (100 -
    // 50) = 400 again.
    pageToDevice_ = transform::Compose(pageToDevice_, transform::Translation(after - before));
    DeriveFromForward();
    UpdateRegion();
}

void ViewTransform::ZoomIn() { ZoomBy(1.0 / s_zoomStep); }

void ViewTransform::ZoomOut() { ZoomBy(s_zoomStep); }

HBReal ViewTransform::GetZoom() const {
    // Dividing by baseFactor_ removes the device resolution, so the result is the magnification
    // relative to one millimetre at the set resolution.
    return HBReal(RoundToSignificantDigits((pageToDevice_.Scale() / HBReal(baseFactor_)).GetValue(), kZoomDigits));
}

void ViewTransform::SetZoomAndPan(const HBReal& zoom, const s_vector& pan) {
    ChangeScope scope(this, kTranslationChanged | kZoomChanged);
    // ZoomBy takes a relative factor, so the stored zoom is divided by the current one: going from
    // 0.5 to 2 multiplies by 4. If ZoomBy refuses the factor, the pan is still applied.
    ZoomBy((zoom / GetZoom()).GetValue());
    SetPan(pan);
}

// --- World placement and unit scale --------------------------------------------------------

double ViewTransform::GetUnitScale() const { return worldToPage_.Scale().GetValue(); }

s_point ViewTransform::GetWorldOriginOnPage() const { return WorldToPage(s_point()); }

void ViewTransform::ShiftWorld(const s_vector& v) {
    ChangeScope scope(this, kTranslationChanged);
    // Subtracting v before going back to the world is the inverse of adding v after coming from
    // it. With the origin at page (0, 0) and v = (20, 30), page (20, 30) now leads back to the
    // world origin.
    pageToWorld_ = transform::Compose(pageToWorld_, transform::Translation(v.Negated()));
    DeriveForwardTransforms();
    DeriveCompositeTransforms();
    UpdateRegion();
}

void ViewTransform::SetWorldOriginOnPage(const s_point& p) { ShiftWorld(p - GetWorldOriginOnPage()); }

void ViewTransform::CentreOn(const s_point& w) {
    ChangeScope scope(this, kTranslationChanged);
    // Read before the mapping changes, since UpdateRegion replaces the region below.
    const s_point c = GetRegionCentre();
    // The translation is on the left, so it acts in world units after the page point is converted:
    // the place that showed c now shows w. The world moves on the page, while zoom and pan_ stay
    // the same.
    pageToWorld_ = transform::Compose(transform::Translation(w - c), pageToWorld_);
    DeriveForwardTransforms();
    DeriveCompositeTransforms();
    UpdateRegion();
}

void ViewTransform::ScaleWorldBy(double factor) {
    if (!IsPositiveFinite(factor)) return;
    ChangeScope scope(this, kUnitScaleChanged);
    const s_point origin = GetWorldOriginOnPage();
    // The scaling is about the page's corner, so it moves the world origin as well: from (20, 30)
    // to (40, 60) for a factor of 2. SetWorldOriginOnPage then shifts it back.
    worldToPage_ = transform::Compose(transform::UniformScaling(HBReal(factor)), worldToPage_);
    DeriveFromForward();
    // This must follow DeriveFromForward, because ShiftWorld edits pageToWorld_ and rebuilds the
    // forward matrix from it. Its own scope adds the translation flag, so the handlers receive 5.
    SetWorldOriginOnPage(origin);
    UpdateRegion();
}

void ViewTransform::ScaleUp() { ScaleWorldBy(1.0 / s_unitScaleStep); }

void ViewTransform::ScaleDown() { ScaleWorldBy(s_unitScaleStep); }

bool ViewTransform::SetUnitScale(double scale) {
    if (!IsPositiveFinite(scale)) return false;
    const transform t = transform::Scaling(HBReal(scale), HBReal(-scale));
    // Both refusals come before the ChangeScope opens, so a refused scale notifies nobody.
    if (t.Scale() == HBReal(0.0)) return false;
    ChangeScope scope(this, kUnitScaleChanged);
    const s_point origin = GetWorldOriginOnPage();
    // The new matrix has no translation, which puts the world origin at the page corner until the
    // saved place is restored below.
    worldToPage_ = t;
    DeriveFromForward();
    SetWorldOriginOnPage(origin);
    UpdateRegion();
    return true;
}

// --- Other services ---------------------------------------------------------------------------

HBReal ViewTransform::GridSpacing(int a, int b, int kind) const {
    // The target spacing is a tenth of the longer side. For 100 by 80 pixels at 48 pixels per
    // world unit, d is 0.208, which gives 0.2 for kind 2, pi / 8 for kind 1 and 15 degrees for
    // kind 0.
    const double d = PixelsToWorldLength(std::max(a, b)).GetValue() / 10.0;
    // A zero or non-finite d has no usable logarithm or step, so the result is 0 and callers must
    // not divide by it.
    if (d == 0.0 || !std::isfinite(d)) return HBReal(0.0);
    switch (kind) {
        case 2:
            return DecimalGridSpacing(d);
        case 1: {
            constexpr double pi = 3.141592653589793;
            static const double radianSteps[] = {pi / 32, pi / 16, pi / 8, pi / 4, pi / 2};
            return AngularGridSpacing(d, radianSteps, 5, pi);
        }
        case 0: {
            // Degree spacings are returned in radians, so 15 degrees comes back as about 0.262.
            static const double degree = 2.0 * 3.141592653589793 / 360.0;
            static const double degreeSteps[] = {5 * degree, 15 * degree, 45 * degree, 90 * degree};
            return AngularGridSpacing(d, degreeSteps, 4, 180 * degree);
        }
        default:
            return HBReal(0.0);
    }
}

HBReal ViewTransform::RoundToDevice(const HBReal& x) {
    if (!x.IsFinite()) return x;
    // Comparing the fraction avoids adding 0.5 first, a sum that would round the largest double
    // below 0.5 up to 1.
    const double f = std::floor(x.GetValue());
    return HBReal(x.GetValue() - f >= 0.5 ? std::ceil(x.GetValue()) : f);
}

int ViewTransform::RoundToInt(const HBReal& x) {
    if (x.GetKind() == HBReal::Kind::PlusInfinity) return INT_MAX;
    if (x.GetKind() == HBReal::Kind::MinusInfinity) return INT_MIN;
    const double v = x.GetValue();
    if (x.IsIndeterminate() || std::isnan(v)) return 0;
    const double rounded = std::trunc(v > 0 ? v + 0.5 : v - 0.5);
    return static_cast<int>(std::clamp(rounded, -2147483648.0, 2147483647.0));
}

// --- Handlers ---------------------------------------------------------------------------------

void ViewTransform::AddHandler(const std::weak_ptr<ktZoom::Handler>& handler) {
    // Purging on each addition keeps the list from growing as listeners come and go. Duplicates
    // are not checked: a handler added twice is called twice.
    PurgeHandlers();
    if (!handler.expired()) handlers_.push_back(handler);
}

void ViewTransform::NotifyHandlers(int flags) {
    // A copy: a handler that adds another must not disturb the walk.
    const auto handlers = handlers_;
    bool expired = false;
    for (const auto& reference : handlers) {
        // The lock holds the handler alive for the length of its call, even if its owner drops it
        // meanwhile.
        if (const auto handler = reference.lock())
            handler->OnZoomChanged(flags);
        else
            expired = true;
    }
    if (expired) PurgeHandlers();
}

// Every expired handler goes; the live ones keep the order they were added in, so the
// order of notification never depends on when a purge happened.
void ViewTransform::PurgeHandlers() {
    handlers_.remove_if([](const std::weak_ptr<ktZoom::Handler>& h) { return h.expired(); });
}

ViewTransform::ChangeScope::ChangeScope(ViewTransform* t, int flags) : transform_(t) {
    if (!transform_) return;
    if (transform_->changeDepth_ == 0) {
        transform_->changeDepth_ = 1;
        // Assigned, not merged, because the flags of the previous operation are still stored after
        // its scope closed.
        transform_->pendingFlags_ = flags;
    } else {
        ++transform_->changeDepth_;
        transform_->pendingFlags_ |= flags;
    }
}

ViewTransform::ChangeScope::~ChangeScope() {
    if (!transform_) return;
    // The depth reaches 0 before the handlers run, so a handler that changed the transform would
    // open a new outermost scope and start another round of calls. In SetZoomAndPan the depth
    // climbs to 4 inside Pan, yet the handlers get one call with flags 3. An exception leaving a
    // handler here would end the program, as destructors are noexcept by default.
    if (--transform_->changeDepth_ == 0) transform_->NotifyHandlers(transform_->pendingFlags_);
}

}  // namespace qb
