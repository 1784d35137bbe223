#pragma once

// The arithmetic of zooming the view and scaling the geometry, free of windows so that
// the limits and the fitting can be checked case by case: when a zoom or scale step is
// allowed, the factor that fits a rectangle into the canvas, and the menu labels of the
// buttons that either zoom or scale.

#include <wx/gdicmn.h>
#include <wx/geometry.h>
#include <wx/string.h>

namespace qb {

// Zooming stops where the page grows past this many device pixels, or shrinks to this few.
inline constexpr int kLargestZoomInPageWidth = 58000;
inline constexpr int kSmallestZoomOutPageWidth = 2;
// A figure must be at least this large (millimetres, in one of its two directions) to be
// zoomed to fit: a point or a tiny figure would fill the screen with nothing.
inline constexpr double kSmallestFigureToFit = 15.0;
// Fitting leaves a tenth of room around the figure or the printable area.
inline constexpr double kFitMargin = 1.1;
// The unit scale (millimetres per world unit) stays between these.
inline constexpr double kLargestUnitScale = 6658458.0;
inline constexpr double kSmallestUnitScale = 2e-6;
// Attached items follow a new unit scale only down to this size.
inline constexpr double kSmallestScaleAttachmentsFollow = 1e-8;

// Whether one zoom step is allowed at the page's current device width.
bool CanZoomIn(int pageDeviceWidth);
bool CanZoomOut(int pageDeviceWidth);
// Whether a zoom to a rectangle left the page at a width that may stay.
bool IsZoomedPageWidthAllowed(int pageDeviceWidth);
// Whether one scale step is allowed at the current unit scale.
bool CanScaleUp(double unitScale);
bool CanScaleDown(double unitScale);

// Whether the figure's page extent (millimetres) is worth zooming to fit: both sides
// above 0 and one of them above kSmallestFigureToFit.
bool IsFigureLargeEnoughToFit(const wxRect2DDouble& extent);
// The rectangle grown (or shrunk) about its centre by the factor.
wxRect2DDouble ScaleAboutCentre(const wxRect2DDouble& r, double factor);
// The centre of the rectangle, exactly: a rectangle dragged at a high zoom may be a
// fraction of a millimetre wide, and rounding its centre to whole millimetres would
// frame a different part of the figure.
wxPoint2DDouble RectCentre(const wxRect2DDouble& r);

// The zoom factor that makes a rectangle of rectDevice pixels fill a canvas of canvas
// pixels in the tighter direction. A rectangle that covers less than one pixel counts as
// one pixel, so a tiny marquee asks for a large but finite zoom that the page-width limit
// can then refuse.
double FitZoomFactor(const wxSize& rectDevice, const wxSize& canvas);
// The factor by which the unit scale grows so that a page rectangle of rect fits into
// the visible page rectangle visible; 0 when either has no area.
double FitScaleFactor(const wxRect2DDouble& rect, const wxRect2DDouble& visible);

// The label of a zoom button's menu entry under the scale-or-zoom rule (the move-or-pan
// tool follows the same rule); empty for an id that is not one of the six buttons.
// buttonName is the command's registry name.
wxString ZoomButtonLabel(const wxString& buttonName, bool scale);

}  // namespace qb
