/*
 * Checks the mapping between world, page and device coordinates, and the messages sent when it
 * changes. World units are placed on the page by a unit scale and an origin, with y turned from up
 * to down; the page then goes to device pixels through a base factor, the zoom and the pan. A
 * viewport owner supplies the client size for the visible region and the zoom centre. Each change
 * reports its flags to handlers, which the transform does not keep alive, so the tests hold them
 * in shared pointers.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/numeric/math_constants.h"
#include "ui/draw/view_transform.h"

namespace qb {
namespace test_view_transform {

s_point P(double x, double y) { return {HBReal(x), HBReal(y)}; }
s_vector V(double x, double y) { return {HBReal(x), HBReal(y)}; }

// A window of a fixed client size, without a display.
class FakeOwner : public ktViewportOwner {
public:
    explicit FakeOwner(wxSize size) : size_(size) {}
    wxSize GetViewportClientSize() const override { return size_; }
    // Changes the size without telling the transform; a test calls OnOwnerResized afterwards, as a
    // real window would.
    void SetSize(wxSize size) { size_ = size; }

private:
    wxSize size_;
};

class RecordingHandler : public ktZoom::Handler {
public:
    void OnZoomChanged(int flags) override { calls.push_back(flags); }
    // One entry for each notification, in order of arrival, so the size shows how often the
    // handler was called and the entries show with which flags.
    std::vector<int> calls;
};

void ExpectNear(const s_point& actual, double x, double y, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.x.GetValue(), x, tolerance);
    EXPECT_NEAR(actual.y.GetValue(), y, tolerance);
}

// --- Conversions and rounding --------------------------------------------------------------

TEST(ViewTransformConversion, NewTransformMapsHalfAnInchPerWorldUnitWithYFlipped) {
    const ViewTransform t;
    EXPECT_FALSE(t.IsResolutionSet());
    ExpectNear(t.WorldToDevice(P(0, 0)), 0, 0);
    EXPECT_EQ(t.WorldToDevicePoint(P(0, 0)), wxPoint(0, 0));
    // (12.7, -12.7) before rounding: both rules give (13, -13).
    ExpectNear(transform::ApplyToPoint(t.GetWorldToDevice(), P(1, 1)), 12.7, -12.7);
    ExpectNear(t.WorldToDevice(P(1, 1)), 13, -13);
    EXPECT_EQ(t.WorldToDevicePoint(P(1, 1)), wxPoint(13, -13));
    EXPECT_DOUBLE_EQ(t.GetUnitScale(), 12.7);
    EXPECT_DOUBLE_EQ(t.GetZoom().GetValue(), 1.0);
    ExpectNear(t.GetWorldOriginOnPage(), 0, 0);
    // Both axes divide by 12.7, and y also changes sign: 127 gives 10 and -254 gives 20.
    ExpectNear(t.DeviceToWorld(wxPoint(127, -254)), 10, 20);
    ExpectNear(t.DeviceToPage(wxPoint(5, 7)), 5, 7);
    ExpectNear(t.PageToWorld(t.WorldToPage(P(3.5, -2))), 3.5, -2);
}

TEST(ViewTransformConversion, TheTwoRoundingRules) {
    // The rules part only at negative halves: -2.5 goes up to -2 for device coordinates but away
    // from zero to -3 for integers.
    struct Case {
        double x;
        double toDevice;  // halves up
        int toInt;        // halves away from zero
    };
    const Case cases[] = {
        {2.5, 3, 3},     {-2.5, -2, -3},  {0.0, 0, 0},    {1.5, 2, 2},      {-1.5, -1, -2},
        {0.49, 0, 0},    {-0.49, 0, 0},   {-0.51, -1, -1}, {7.0, 7, 7},     {-7.0, -7, -7},
        {1e9 + 0.5, 1e9 + 1, 1000000001},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(ViewTransform::RoundToDevice(HBReal(c.x)).GetValue(), c.toDevice) << c.x;
        EXPECT_EQ(ViewTransform::RoundToInt(HBReal(c.x)), c.toInt) << c.x;
    }
}

TEST(ViewTransformConversion, DeviceIntegersSaturateInsteadOfWrapping) {
    const ViewTransform t;
    struct Case {
        double worldX;
        int deviceX;
    };
    // Device x = 12.7 * world x.
    const Case cases[] = {{1e12 / 12.7, INT_MAX}, {-1e12 / 12.7, INT_MIN}, {2147483647.0 / 12.7, INT_MAX},
                          {-1e300, INT_MIN},     {1e300, INT_MAX}};
    for (const Case& c : cases) EXPECT_EQ(t.WorldToDevicePoint(P(c.worldX, 0)).x, c.deviceX) << c.worldX;
    // Infinity saturates by its sign, while a value without any order, indeterminate or NaN,
    // becomes 0.
    EXPECT_EQ(t.WorldToDevicePoint(s_point(HBReal(HBReal::Kind::PlusInfinity), HBReal(0))).x, INT_MAX);
    EXPECT_EQ(t.WorldToDevicePoint(s_point(HBReal(HBReal::Kind::Indeterminate), HBReal(0))).x, 0);
    EXPECT_EQ(t.WorldToDevicePoint(P(std::numeric_limits<double>::quiet_NaN(), 0)).x, 0);
    EXPECT_EQ(ViewTransform::RoundToInt(HBReal(HBReal::Kind::MinusInfinity)), INT_MIN);
    // A rectangle across the whole range keeps a positive width.
    const wxRect r = t.WorldToDeviceRect(s_region(P(-1e300, -1), P(1e300, 1)));
    // The true width is about twice what an int holds. It stops at INT_MAX, since wrapping would
    // make it negative.
    EXPECT_EQ(r.x, INT_MIN);
    EXPECT_EQ(r.width, INT_MAX);
}

TEST(ViewTransformConversion, VectorsUseOnlyTheLinearPart) {
    ViewTransform t;
    // The pan and the shift change just the translation, so the vectors below must map as on a new
    // transform.
    t.Pan(V(100, 50));
    t.ShiftWorld(V(30, 40));
    ExpectNear(t.WorldToDeviceVector(V(1, 1)), 12.7, -12.7);
    EXPECT_EQ(t.WorldToDeviceSize(V(1, 1)), wxSize(13, -13));
    // A size of 254 downwards on the device is -20 upwards in the world.
    ExpectNear(t.DeviceToWorldVector(wxSize(127, 254)), 10, -20);
    ExpectNear(t.DeviceToWorldVector(V(12.7, 0)), 1, 0);
    // Sizes round halves away from zero, so opposite vectors give opposite sizes. Rounding halves
    // up would give (3, -2).
    EXPECT_EQ(t.PageToDeviceSize(V(2.5, -2.5)), wxSize(3, -3));
    ExpectNear(t.DeviceToPageVector(wxSize(4, 5)), 4, 5);
    ExpectNear(t.WorldToPageVector(V(2, 1)), 25.4, -12.7);
    ExpectNear(t.PageToWorldVector(V(25.4, -12.7)), 2, 1);
}

TEST(ViewTransformConversion, RectanglesSpanBothCornerPixels) {
    const ViewTransform t;
    // World (0, 1)-(1, 0): device corners (0, -13) and (13, 0).
    EXPECT_EQ(t.WorldToDeviceRect(s_region(P(0, 0), P(1, 1))), wxRect(0, -13, 14, 14));
    // A length of 5 starting at 10 ends on pixel 15, and counting both ends makes 6 columns.
    EXPECT_EQ(t.PageToDeviceRect(10, 20, 5, 3), wxRect(10, 20, 6, 4));
    // The first and last pixel of the device rectangle, in the world.
    const s_region r = t.DeviceToWorldRect(wxRect(0, 0, 128, 255));
    EXPECT_NEAR(r.left.GetValue(), 0, 1e-9);
    EXPECT_NEAR(r.right.GetValue(), 10, 1e-9);
    EXPECT_NEAR(r.top.GetValue(), 0, 1e-9);
    EXPECT_NEAR(r.bottom.GetValue(), -20, 1e-9);
}

TEST(ViewTransformConversion, LengthsAndPickBox) {
    const ViewTransform t;
    ExpectNear(t.WorldSizeOfPixel(), 1 / 12.7, 1 / 12.7);
    EXPECT_EQ(t.WorldToDeviceLength(HBReal(1.0)), 12);  // 12.7 truncated
    EXPECT_EQ(t.WorldToDeviceLength(HBReal(-1.0)), -12);
    EXPECT_NEAR(t.PixelsToWorldLength(127).GetValue(), 10, 1e-9);
    // The 127 pixels are the distance from the centre to each side, 10 world units, so the box is
    // 20 units wide.
    const s_region box = t.PickBox(P(1, 1), 127);
    EXPECT_NEAR(box.left.GetValue(), -9, 1e-9);
    EXPECT_NEAR(box.right.GetValue(), 11, 1e-9);
    EXPECT_NEAR(box.bottom.GetValue(), -9, 1e-9);
    EXPECT_NEAR(box.top.GetValue(), 11, 1e-9);
    // A pixel below 1e-8 world units: no pixel count at all.
    ViewTransform tiny;
    // One pixel is now 1e-10 world units. The length would be 1e10 pixels, more than an int holds,
    // and the result is 0.
    ASSERT_TRUE(tiny.SetUnitScale(1e10));
    EXPECT_EQ(tiny.WorldToDeviceLength(HBReal(1.0)), 0);
}

// --- Visible area, zoom and pan ------------------------------------------------------------

TEST(ViewTransformArea, RegionFollowsTheOwnersClientSize) {
    FakeOwner owner(wxSize(254, 127));
    ViewTransform t(&owner);
    s_region r = t.GetRegion();
    // The region spans the full client size: 254 / 12.7 = 20 and 127 / 12.7 = 10, downwards and
    // therefore negative.
    EXPECT_NEAR(r.left.GetValue(), 0, 1e-9);
    EXPECT_NEAR(r.right.GetValue(), 20, 1e-9);
    EXPECT_NEAR(r.top.GetValue(), 0, 1e-9);
    EXPECT_NEAR(r.bottom.GetValue(), -10, 1e-9);
    // The centre is a pixel: columns 0 to 253 have their middle at 126.5, which goes down to 126.
    EXPECT_EQ(t.GetOwnerCentre(), wxPoint(126, 63));
    EXPECT_EQ(t.GetVisibleDeviceRect(), wxRect(0, 0, 254, 127));
    owner.SetSize(wxSize(508, 127));
    t.OnOwnerResized();
    EXPECT_NEAR(t.GetRegion().right.GetValue(), 40, 1e-9);
    ExpectNear(t.GetRegionCentre(), 20, -5);
}

TEST(ViewTransformArea, WithoutOwnerTheRegionIsSetByHand) {
    ViewTransform t;
    EXPECT_EQ(t.GetOwnerCentre(), wxPoint(0, 0));
    EXPECT_FALSE(t.GetRegion().hasValue);
    t.SetVisibleDeviceRect(wxRect(0, 0, 128, 128));
    // A rectangle set by hand reaches to its last pixel, 127, and not to its width of 128 as the
    // owner's client size does.
    EXPECT_NEAR(t.GetRegion().right.GetValue(), 10, 1e-9);
    EXPECT_EQ(t.GetVisibleDeviceRect(), wxRect(0, 0, 128, 128));
    // No owner: the zoom centre is the device origin.
    t.ZoomBy(2);
    EXPECT_EQ(t.PageToDevicePoint(P(10, 10)), wxPoint(20, 20));
}

TEST(ViewTransformArea, ZoomInAndOutKeepsThePagePointUnderTheCentre) {
    FakeOwner owner(wxSize(401, 301));
    ViewTransform t(&owner);
    t.Pan(V(-37, 12));
    // Taken before the zoom, and after a pan, so that a zoom about the page origin instead of the
    // window's centre would show up.
    const s_point centre = t.GetOwnerCentreOnPage();
    t.ZoomIn();
    EXPECT_NEAR(t.GetZoom().GetValue(), std::sqrt(2.0), 1e-12);
    ExpectNear(t.GetOwnerCentreOnPage(), centre.x.GetValue(), centre.y.GetValue());
    t.ZoomOut();
    EXPECT_NEAR(t.GetZoom().GetValue(), 1.0, 1e-12);
    ExpectNear(t.GetOwnerCentreOnPage(), centre.x.GetValue(), centre.y.GetValue());
    // The pan field records only the pans.
    ExpectNear(t.GetPan(), -37, 12);
}

// Sizes drawn on the screen are whole sizes times the zoom, truncated: the zoom a road of
// zoom changes brings back to a round value reads that value exactly, not a hair below it
// (a 2-pixel pen at 0.99999999999999989 would be drawn 1 pixel wide).
TEST(ViewTransformArea, AZoomBroughtBackToARoundValueReadsItExactly) {
    FakeOwner owner(wxSize(801, 601));
    struct Road {
        const char* name;
        std::vector<double> factors;
        double zoom;
    };
    const Road roads[] = {
        {"in twice", {std::sqrt(2.0), std::sqrt(2.0)}, 2.0},
        {"in and out five times", {std::sqrt(2.0), std::sqrt(2.0), std::sqrt(2.0), std::sqrt(2.0), std::sqrt(2.0),
                                   1 / std::sqrt(2.0), 1 / std::sqrt(2.0), 1 / std::sqrt(2.0), 1 / std::sqrt(2.0),
                                   1 / std::sqrt(2.0)}, 1.0},
        {"a fit and back", {0.7306491280383052, 1 / 0.7306491280383052}, 1.0},
        {"thirds", {3.0, 1 / 3.0, 1 / 3.0, 3.0}, 1.0},
    };
    for (const Road& road : roads) {
        ViewTransform t(&owner);
        // Each road starts from zoom 1 at this resolution, so the product of its factors is the
        // zoom expected.
        t.SetDevicePixelsPerInch(wxSize(96, 96));
        for (const double factor : road.factors) t.ZoomBy(factor);
        // The comparison is exact on purpose. In doubles sqrt(2) * sqrt(2) is slightly more than
        // 2, and a comparison that forgives a few last digits would accept it.
        EXPECT_EQ(t.GetZoom().GetValue(), road.zoom) << road.name;
        EXPECT_EQ(std::trunc(2 * t.GetZoom().GetValue()), 2 * road.zoom) << road.name;
        // Set again as a file's view sets it.
        t.SetZoomAndPan(HBReal(road.zoom * (1 - 1e-16)), t.GetPan());
        EXPECT_EQ(t.GetZoom().GetValue(), road.zoom) << road.name;
    }
}

TEST(ViewTransformArea, PanIsAPageVectorAppliedBeforeTheZoom) {
    ViewTransform t;  // one device unit per millimetre
    t.ZoomBy(2);
    const wxPoint before = t.PageToDevicePoint(P(5, 5));
    t.Pan(V(10, 0));
    const wxPoint after = t.PageToDevicePoint(P(5, 5));
    // The pan of 10 page units is doubled by the zoom and moves the point by 20 pixels.
    EXPECT_EQ(after - before, wxPoint(20, 0));
    ExpectNear(t.GetPan(), 10, 0);
    t.ResetPan();
    ExpectNear(t.GetPan(), 0, 0);
    EXPECT_EQ(t.PageToDevicePoint(P(5, 5)), before);
    t.SetPan(V(3, 4));
    // Sets x alone and keeps the 4 set before. Unlike Pan, the setters replace the old value
    // instead of adding to it.
    t.SetPanX(-1);
    ExpectNear(t.GetPan(), -1, 4);
    t.SetPanY(7);
    ExpectNear(t.GetPan(), -1, 7);
    // The pan (-1, 7) times the zoom of 2.
    EXPECT_EQ(t.PageToDevicePoint(P(0, 0)), wxPoint(-2, 14));
}

TEST(ViewTransformArea, ZoomFactorsThatBreakTheMappingAreRefused) {
    ViewTransform t;
    RecordingHandler* raw = nullptr;
    // The transform forgets a handler once its last owner is gone. This pointer must live through
    // the test, or the empty call list would prove nothing.
    auto handler = std::make_shared<RecordingHandler>();
    raw = handler.get();
    t.AddHandler(handler);
    // NaN fails every comparison, so a check written as "refuse if f <= 0" would let it through.
    for (const double f : {0.0, -2.0, std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()}) {
        t.ZoomBy(f);
        t.ScaleWorldBy(f);
    }
    // A refused factor is no change, so the handlers hear nothing either.
    EXPECT_TRUE(raw->calls.empty());
    EXPECT_DOUBLE_EQ(t.GetZoom().GetValue(), 1.0);
    EXPECT_DOUBLE_EQ(t.GetUnitScale(), 12.7);
}

TEST(ViewTransformArea, ResolutionDropsZoomAndPanButKeepsThePanField) {
    ViewTransform t;
    t.ZoomBy(3);
    t.Pan(V(4, 5));
    t.SetResolution(300, 96);
    EXPECT_TRUE(t.IsResolutionSet());
    // The second argument is the device's pixels per inch, and an inch is 25.4 page units, so an
    // inch on the page is 96 pixels.
    EXPECT_DOUBLE_EQ(t.GetBaseFactor(), 96 / 25.4);
    EXPECT_NEAR(t.GetZoom().GetValue(), 1.0, 1e-12);
    // The field still reads (4, 5), yet the next check finds the point at exactly 96, 0: the pan
    // is no longer part of the mapping. Code that needs the pan after this call must apply it
    // again.
    ExpectNear(t.GetPan(), 4, 5);
    EXPECT_EQ(t.PageToDevicePoint(P(25.4, 0)), wxPoint(96, 0));
    // A 192-dpi device is brought to the reference screen's scale: zoom 1/2.
    t.SetDevicePixelsPerInch(wxSize(192, 192));
    EXPECT_NEAR(t.GetZoom().GetValue(), 0.5, 1e-12);
    // The base factor has doubled to 192 / 25.4 and the zoom of 1/2 cancels it, so the inch keeps
    // its 96 pixels.
    EXPECT_EQ(t.PageToDevicePoint(P(25.4, 0)), wxPoint(96, 0));
    t.Reset();
    EXPECT_FALSE(t.IsResolutionSet());
    EXPECT_DOUBLE_EQ(t.GetBaseFactor(), 1.0);
}

// --- World placement and unit scale --------------------------------------------------------

TEST(ViewTransformWorld, UnitScaleKeepsTheWorldOriginOnThePage) {
    ViewTransform t;
    t.SetWorldOriginOnPage(P(100, 150));
    ExpectNear(t.GetWorldOriginOnPage(), 100, 150);
    // Scaling about the page origin would move the world origin away from (100, 150), so the scale
    // change must bring it back.
    ASSERT_TRUE(t.SetUnitScale(25.4));
    EXPECT_NEAR(t.GetUnitScale(), 25.4, 1e-12);
    ExpectNear(t.GetWorldOriginOnPage(), 100, 150);
    // Page y grows downwards, so one unit up in the world is 150 - 25.4 = 124.6.
    ExpectNear(t.WorldToPage(P(1, 1)), 125.4, 124.6);  // one inch right, one inch up
    t.ScaleUp();
    EXPECT_NEAR(t.GetUnitScale(), 25.4 * std::sqrt(2.0), 1e-9);
    ExpectNear(t.GetWorldOriginOnPage(), 100, 150);
    t.ScaleDown();
    EXPECT_NEAR(t.GetUnitScale(), 25.4, 1e-9);
}

TEST(ViewTransformWorld, UnitScalesThatBreakTheMappingAreRefused) {
    ViewTransform t;
    auto handler = std::make_shared<RecordingHandler>();
    t.AddHandler(handler);
    // The last value, 1e-13, is positive and finite but too small for a mapping that can be
    // inverted reliably, so it is refused like the others.
    for (const double s : {0.0, -12.7, std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(), 1e-13}) {
        EXPECT_FALSE(t.SetUnitScale(s)) << s;
    }
    EXPECT_TRUE(handler->calls.empty());
    EXPECT_DOUBLE_EQ(t.GetUnitScale(), 12.7);
    ExpectNear(t.WorldToPage(P(1, 1)), 12.7, -12.7);
}

TEST(ViewTransformWorld, ShiftAndCentreMoveTheWorldOnThePage) {
    FakeOwner owner(wxSize(254, 254));
    ViewTransform t(&owner);
    // The shift is measured on the page, not in world units: 12.7 is one world unit at this scale,
    // so world x = 1 then lies at 12.7 + 12.7 = 25.4.
    t.ShiftWorld(V(12.7, 25.4));
    ExpectNear(t.GetWorldOriginOnPage(), 12.7, 25.4);
    ExpectNear(t.WorldToPage(P(1, 0)), 25.4, 25.4);
    // Centring moves the world's origin on the page, which is why the pan stays at zero.
    t.CentreOn(P(3, -4));
    ExpectNear(t.GetRegionCentre(), 3, -4);
    // The zoom and pan are untouched.
    EXPECT_DOUBLE_EQ(t.GetZoom().GetValue(), 1.0);
    ExpectNear(t.GetPan(), 0, 0);
}

// --- Grid spacing --------------------------------------------------------------------------

TEST(ViewTransformGrid, SpacingByKind) {
    // One degree in radians. Angular spacings are world lengths in radians, also for the kind that
    // steps in whole degrees.
    const double degree = kTwoPi / 360;
    struct Case {
        double unitScale;  // millimetres per world unit: one pixel is 1 / unitScale
        int a;
        int b;
        int kind;
        double expected;
    };
    // The longer of the two pixel lengths gives a tenth, d, which is brought to a step of 1, 2 or
    // 5 times a power of ten. For lengths 3 and 1, d is 0.3, its leading digit m is 3, and the
    // step is 0.2. Kind 1 steps in fractions and multiples of pi, kind 0 in degrees, and other
    // kinds give 0.
    const Case cases[] = {
        // Plain numbers: d = max(a, b) / 10 world units.
        {1, 3, 1, 2, 0.2},      // m = 3: 2 is nearer than 5 and 1
        {1, 1, 7, 2, 0.5},      // m = 7: 5
        {1, 10, 10, 2, 1},      // m = 1
        {1, 15, 0, 2, 1},       // m = 1.5: a tie of 2 and 1 gives 1
        {1, 85, 0, 2, 10},      // m = 8.5: 10
        {1, 4500, 0, 2, 500},   // m = 4.5: 5 hundreds
        {1e4, 3, 0, 2, 2e-5},   // d = 3e-5
        {1, 0, 0, 2, 0},        // a zero length
        // Radians.
        {1, 1, 0, 1, kPi / 16},  // d = 0.1
        {1, 20, 0, 1, kPi},      // d = 2: beyond pi/2, below 2 pi
        {1, 100, 0, 1, kTwoPi},  // d = 10
        {1, 200, 0, 1, 3 * kTwoPi},
        // Degrees: one pixel is one degree.
        {1 / degree, 30, 0, 0, 5 * degree},
        {1 / degree, 100, 0, 0, 15 * degree},
        {1 / degree, 1000, 0, 0, 180 * degree},   // d = 100 degrees
        {1 / degree, 8000, 0, 0, 720 * degree},   // d = 800 degrees
        {1 / degree, 3000, 0, 0, 180 * degree},
        // Other kinds.
        {1, 10, 10, 3, 0},
        {1, 10, 10, -1, 0},
    };
    for (const Case& c : cases) {
        ViewTransform t;
        ASSERT_TRUE(t.SetUnitScale(c.unitScale));
        // The tolerance grows with expected values above 1 and stays at 1e-9 below that, which is
        // still fine enough for the step of 2e-5.
        EXPECT_NEAR(t.GridSpacing(c.a, c.b, c.kind).GetValue(), c.expected, 1e-9 * std::max(1.0, c.expected))
            << "scale " << c.unitScale << " a " << c.a << " b " << c.b << " kind " << c.kind;
    }
}

// --- Notifications -------------------------------------------------------------------------

TEST(ViewTransformNotification, EachOperationNotifiesOnceWithItsFlags) {
    FakeOwner owner(wxSize(200, 100));
    ViewTransform t(&owner);
    auto handler = std::make_shared<RecordingHandler>();
    t.AddHandler(handler);
    struct Case {
        const char* name;
        std::function<void(ViewTransform&)> operation;
        int flags;
    };
    // The operations run in turn on one transform, so each starts from the state the last one
    // left. SetZoomAndPan changes two things and reports 1 and 2 together as 3 in one call.
    const Case cases[] = {
        {"Pan", [](ViewTransform& v) { v.Pan(V(1, 2)); }, 1},
        {"ResetPan", [](ViewTransform& v) { v.ResetPan(); }, 1},
        {"SetPan", [](ViewTransform& v) { v.SetPan(V(3, 3)); }, 1},
        {"SetPanX", [](ViewTransform& v) { v.SetPanX(5); }, 1},
        {"ZoomIn", [](ViewTransform& v) { v.ZoomIn(); }, 2},
        {"ZoomOut", [](ViewTransform& v) { v.ZoomOut(); }, 2},
        {"SetZoomAndPan", [](ViewTransform& v) { v.SetZoomAndPan(HBReal(2.0), V(1, 1)); }, 3},
        {"ShiftWorld", [](ViewTransform& v) { v.ShiftWorld(V(1, 0)); }, 1},
        {"SetWorldOriginOnPage", [](ViewTransform& v) { v.SetWorldOriginOnPage(P(7, 7)); }, 1},
        {"CentreOn", [](ViewTransform& v) { v.CentreOn(P(0, 0)); }, 1},
        {"SetResolution", [](ViewTransform& v) { v.SetResolution(96, 96); }, 7},
        {"Reset", [](ViewTransform& v) { v.Reset(); }, 7},
    };
    for (const Case& c : cases) {
        handler->calls.clear();
        c.operation(t);
        // Stops the test unless there is exactly one call, so reading the first entry below is
        // valid.
        ASSERT_EQ(handler->calls.size(), 1u) << c.name;
        EXPECT_EQ(handler->calls[0], c.flags) << c.name;
    }
    // Scaling the world reports the unit scale (the origin's restoring move comes with it).
    for (const auto& scale : std::vector<std::function<void(ViewTransform&)>>{
             [](ViewTransform& v) { v.ScaleUp(); }, [](ViewTransform& v) { ASSERT_TRUE(v.SetUnitScale(20)); }}) {
        handler->calls.clear();
        scale(t);
        ASSERT_EQ(handler->calls.size(), 1u);
        // Tests the one bit and not the whole value, because the flag for the move may be set
        // beside it.
        EXPECT_TRUE(handler->calls[0] & ViewTransform::kUnitScaleChanged);
    }
}

TEST(ViewTransformNotification, NestedScopesGiveOneNotificationWithTheUnion) {
    ViewTransform t;
    auto handler = std::make_shared<RecordingHandler>();
    t.AddHandler(handler);
    {
        // The scope brings no flags of its own. It holds back the notifications of the calls
        // inside, gathers their flags 1 and 2, and sends 3 when it is destroyed, so the block must
        // end before the result is checked.
        ViewTransform::ChangeScope outer(&t, 0);
        t.Pan(V(1, 0));
        t.ZoomBy(2);
        EXPECT_TRUE(handler->calls.empty());
    }
    EXPECT_EQ(handler->calls, std::vector<int>{3});
    // A null transform: nothing at all.
    { ViewTransform::ChangeScope none(nullptr, 7); }
    EXPECT_EQ(handler->calls.size(), 1u);
}

TEST(ViewTransformNotification, DestroyedHandlersAreSkippedAndForgotten) {
    ViewTransform t;
    auto kept = std::make_shared<RecordingHandler>();
    auto gone = std::make_shared<RecordingHandler>();
    t.AddHandler(gone);
    t.AddHandler(kept);
    EXPECT_EQ(t.GetHandlerCount(), 2u);
    // Destroys the handler, since the transform holds no ownership. Its entry stays in the list
    // until the next notification finds it expired and removes it.
    gone.reset();
    t.Pan(V(1, 1));
    EXPECT_EQ(kept->calls, std::vector<int>{1});
    EXPECT_EQ(t.GetHandlerCount(), 1u);
    // An expired reference is not added.
    std::weak_ptr<ktZoom::Handler> expired;
    {
        auto temporary = std::make_shared<RecordingHandler>();
        // The weak pointer outlives the handler, which is destroyed at the end of this block.
        expired = temporary;
    }
    t.AddHandler(expired);
    EXPECT_EQ(t.GetHandlerCount(), 1u);
}

TEST(ViewTransformNotification, CopiesShareTheSourcesListeners) {
    FakeOwner owner(wxSize(100, 100));
    ViewTransform source(&owner);
    auto handler = std::make_shared<RecordingHandler>();
    source.AddHandler(handler);
    source.ZoomBy(2);
    // Drops the call made by the zoom, so that what follows counts from zero.
    handler->calls.clear();

    ViewTransform copy;
    copy = source;
    EXPECT_TRUE(handler->calls.empty());  // copying tells nobody
    EXPECT_EQ(copy.GetOwner(), &owner);
    EXPECT_DOUBLE_EQ(copy.GetZoom().GetValue(), 2.0);
    EXPECT_EQ(copy.WorldToDevicePoint(P(3, 4)), source.WorldToDevicePoint(P(3, 4)));
    // The copy has the listeners but its own mapping, so its pan reaches the handler and leaves
    // the source where it was.
    copy.Pan(V(1, 0));
    EXPECT_EQ(handler->calls, std::vector<int>{1});
    // The source itself is unchanged by the copy's pan.
    ExpectNear(source.GetPan(), 0, 0);
    // Assigning a transform to itself keeps its listeners.
    ViewTransform& alias = source;
    // If assignment cleared the listeners before copying them, assigning to itself would lose them
    // and the count would be 0.
    source = alias;
    EXPECT_EQ(source.GetHandlerCount(), 1u);
}

}  // namespace test_view_transform
}  // namespace qb
