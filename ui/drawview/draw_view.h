#pragma once

// ktDrawView: the view in which a figure is shown and edited. One exists per open
// document; it lives in a page of the main frame's notebook and paints on a ktCanvas.
// It keeps the stack of interaction modes to which input goes, its own view transform
// for printing and exporting, and the services the modes, item images and commands
// call.
//
// Faces of the class, each in its own source file:
//   draw_view.cpp        construction, creation, activation, drawing, closing, and the
//                        transform, canvas and frame services
//   draw_view_modes.cpp  the mode stack
//   draw_view_conflicts.cpp constraint conflicts: at idle time and when editing ends
//   draw_view_input.cpp  the routes of mouse, keyboard, scroll, idle and editing
//                        events to the current mode, and the few the view takes itself
//   draw_view_commands.cpp the command table: tools, generator commands, symbols,
//                        zoom and scaling steps, deleting and hiding, languages
//   draw_view_figure.cpp drawing the figure: the record and draw passes over the items,
//                        highlights from the recorded shapes, redrawing one item
//   draw_view_picking.cpp what lies under the pointer, from the recorded shapes, and
//                        where a new point goes
//   draw_view_snapping.cpp what a new point snaps to, and selecting by rectangle
//   draw_view_axes.cpp   the tick marks and numbers along the axis lines
//   draw_view_page.cpp   the page on the screen: its device rectangles, the first
//                        placement of a figure, the scroll bars, the output transform,
//                        the grid and the page boundary, the axis items' visibility

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/gdicmn.h>
#include <wx/geometry.h>
#include <wx/pen.h>
#include <wx/recguard.h>
#include <wx/weakref.h>

#include "doc/items/display/display_properties.h"
#include "doc/items/item_reference.h"
#include "doc/model/doc.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_vector.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/figure_extent_cache.h"
#include "ui/drawview/view.h"
#include "ui/draw/view_transform.h"
#include "ui/views/item_image_set.h"

class wxImage;
class wxDataObjectSimple;
class wxDC;
class wxHtmlHelpController;
class wxImage;
class wxMenu;
class wxKeyEvent;

namespace qb {

struct ktGalleryFigure;

class dvDC;
struct ktPropertyEdit;
struct ktTransformEventRecord;
class ktTransformEvent;
class ktBackgroundPlan;
class ktBackgroundLayer;
struct ktAxisDrawingStyle;
class ktLabelLayout;
class ktCanvas;
class ktEditRequest;
class ktEnvelope;
class ktEnvelopeImageBuffer;
class ktFramePage;
class ktItemImage;
class ktItemTarget;
class ktViewFrame;
class ktOutputWindow;

class ktDrawView : public ktView {
public:
    // The interaction modes (draw_view_mode.h).
    class Mode;
    class SelectMode;
    class DragMode;
    class DragGridMode;
    class DragFromOutsideMode;
    // The drawing tools (ui/modes).
    class DrawPointMode;
    class DrawLineMode;
    class DrawPolyLineMode;
    class DrawVectorMode;
    class DrawCircleMode;
    class DrawNgonMode;
    class DrawLineInfiniteMode;
    class DrawCentralConicMode;
    class DrawParabolaMode;
    class TraceCurveMode;
    class DrawArcMode;
    class DrawCurveApproximationMode;
    class ResizeableBoxMode;
    class PictureMode;
    class PlotMode;
    class TableMode;
    class TextMode;
    class HideShowMode;
    class ExpressionMode;
    // The in-place editors of values, labels, annotations, expressions and output names
    // (ui/modes/edit).
    class EditMode;
    class EditLabelMode;
    class EditSymbolicMode;
    class EditAnnotationMode;
    class EditExpressionMode;
    class EditOutputNameMode;
    class GridZoomHandler;
    class AdjustAttachedItemsForScaleVisitor;
    using ModePtr = std::shared_ptr<Mode>;
    // The item generators of the adding commands (generators/).
    class ItemGenerator;
    class DistanceGenerator;
    class AngleGenerator;
    class DistanceMeasureGenerator;
    class AngleMeasureGenerator;
    class AreaMeasureGenerator;
    class CircleRadiusMeasureGenerator;
    class PerimeterMeasureGenerator;
    class CoordinateGenerator;
    class DirectionGenerator;
    class CoordinateMeasureGenerator;
    class DirectionMeasureGenerator;
    class VectorCoefficientMeasureGenerator;
    class EquationMeasureGenerator;
    class IntersectionGenerator;
    class MidpointGenerator;
    class ParallelGenerator;
    class PerpendicularBisectorGenerator;
    class PerpendicularGenerator;
    class AngleBisectorGenerator;
    class TangencyConstraintGenerator;
    class TangencyGenerator;
    class PointProportionalGenerator;
    class PerpendicularConstraintGenerator;
    class DistanceConstraintGenerator;
    class AngleConstraintGenerator;
    class CircleRadiusConstraintGenerator;
    class CongruenceConstraintGenerator;
    class ParallelConstraintGenerator;
    class IncidenceConstraintGenerator;
    class CoordinateConstraintGenerator;
    class DirectionConstraintGenerator;
    class EquationConstraintGenerator;
    class VectorCoefficientConstraintGenerator;
    class AngleAnnotationGenerator;
    class AngleCongruenceAnnotationGenerator;
    class CircleRadiusAnnotationGenerator;
    class CongruenceAnnotationGenerator;
    class CoordinateAnnotationGenerator;
    class DirectionAnnotationGenerator;
    class DistanceAnnotationGenerator;
    class ParallelAnnotationGenerator;
    class PerpendicularAnnotationGenerator;
    class VectorCoefficientAnnotationGenerator;
    class PolygonGenerator;
    class ToolItemGenerator;
    class NgonGenerator;
    class ArcGenerator;
    class CurveApproximationGenerator;
    class FunctionGenerator;
    class FunctionEquationConstraintGenerator;
    class GetAttachedItemListVisitor;

    // Figure drawing and picking (item_shape_cache.h, figure_visitors.h, pick_visitors.h).
    class ItemShapeCache;
    class ShapeRecorder;
    class ImageVisitor;
    class DrawVisitor;
    class HighlightVisitor;
    class DrawEnvelopeVisitor;
    class GetItemImageVisitor;
    class PickItemTargetVisitor;
    class PickClosestItemsTargetVisitor;
    class ExtentVisitor;
    class Printout;
    // Hit targets in the order the picking found them.
    using TargetList = std::list<std::shared_ptr<ktItemTarget>>;

    // Flags of the picking services.
    static constexpr int kPickPreferSelected = 0x1;  // a selected item beats any other
    static constexpr int kPickHiddenItems = 0x2;     // items not shown count as well
    // The mode in which hidden items are drawn faded so that they can be shown again.
    static constexpr int kHideShowModeId = 22;

    // Snap masks: what a new point may snap to.
    static constexpr int kSnapIntersections = 0x001;
    static constexpr int kSnapPoints = 0x002;
    static constexpr int kSnapLines = 0x004;
    static constexpr int kSnapSegments = 0x008;
    static constexpr int kSnapCircles = 0x010;
    static constexpr int kSnapCurves = 0x020;  // conics and curves
    static constexpr int kSnapVectors = 0x040;
    static constexpr int kSnapRotations = 0x080;
    static constexpr int kSnapTranslations = 0x100;
    static constexpr int kSnapDilatations = 0x200;
    static constexpr int kSnapReflections = 0x400;
    // What the drawing tools pass: every object and intersections, no transforms.
    static constexpr int kSnapDrawingMask = 127;
    // Results of the snap classification.
    static constexpr int kSnapNothing = 0;
    static constexpr int kSnapOnPoint = 1;
    static constexpr int kSnapOnLine = 3;
    static constexpr int kSnapAtIntersection = 4;
    static constexpr int kSnapOnCurve = 5;
    static constexpr int kSnapOnTransform = 6;

    // Mode ids the view itself relies on.
    static constexpr int kSelectModeId = 0;
    static constexpr int kDragModeId = 1;
    static constexpr int kDragFromOutsideModeId = 2;
    static constexpr int kMoveGeometryModeId = 3;
    static constexpr int kPanModeId = 30;
    // The in-place editors: expression, label, symbolic value, annotation, output name.
    static constexpr int kEditExpressionModeId = 15;
    static constexpr int kEditLabelModeId = 16;
    static constexpr int kEditSymbolicModeId = 18;
    static constexpr int kEditAnnotationModeId = 19;
    static constexpr int kEditOutputNameModeId = 38;

    // Installs a select mode and makes the view's own (windowless) transform.
    ktDrawView();
    ~ktDrawView() override;

    // --- Toolkit view operations ------------------------------------------------------
    // Makes the notebook page and the canvas, adds the page to the main frame and
    // activates the view. False without a main frame.
    bool OnCreate(ktDoc* document, long flags) override;
    // Activation installs a fresh select mode and has the grid rendered again.
    void OnActivateView(bool activate) override;
    // Draws the figure on a plain device context (the toolkit's drawing path).
    void OnDraw(wxDC* dc) override;
    // Refreshes the canvas without erasing.
    void OnUpdate(ktView* sender) override;
    void OnChangeFilename() override;
    // Clears the modes (without leaving the document modified by that), lets the document
    // refuse, then takes the page out of the notebook and lets go of the canvas.
    bool OnClose(bool deleteWindow) override;

    // Draws the document on the drawing context: the canvas's paint, copies and exports.
    virtual void DrawFigure(dvDC& dc);

    // --- Figure drawing (draw_view_figure.cpp) ----------------------------------------
    // One drawing of the figure: the record pass of the items before the axes, the
    // background, then the draw pass.
    void DrawBackgroundAndItems(dvDC& dc);
    // How many drawings of the figure were made: one a paint, two when labels moved.
    unsigned GetFigureDrawingCount() const { return figureDrawings_; }
    // The record pass: the item shape cache is emptied, then every item that is drawn
    // leaves its shapes in it, with the dc's drawing switched off.
    void RecordItems(dvDC& dc);
    // The draw pass: every item that is drawn, in drawing order, each with its highlight
    // beneath it (from the shapes of the record pass). An item the record pass left out
    // is recorded here.
    void DrawItems(dvDC& dc);
    // The record pass of the screen's paint: the cache is emptied, and the items up to the
    // last axis in drawing order (what the kept axes are planned from) are recorded; all
    // items when many lay off the view at the last paint.
    void RecordItemsBeforeAxes(dvDC& dc);
    // The room, in pixels, the widest highlight takes around an item's shapes.
    static constexpr int kHighlightRoom = 64;
    // Records one item again, with the dc's drawing switched off; nothing without a dc or
    // item.
    void RecordItem(dvDC* dc, const ktItemWeakRef& item);
    // Records and draws one item again on top of what the dc holds (a mode's feedback
    // puts the items it refers to back above it); nothing without a dc or item.
    void RedrawItem(dvDC* dc, const ktItemWeakRef& item);
    // A new lookup of the document's items for every call; empty without a document.
    std::shared_ptr<ktDoc::ItemLookup> GetItemLookup() const;
    // The highlight of one item from its recorded shapes: unselected, then selected;
    // nothing without dc or image, or while the dc records.
    void DrawItemHighlights(dvDC* dc, const ktItemWeakRef& item, const ktItemImage* image);
    // The image that draws the item; null for a gone item and kinds without an image.
    ktItemImage* GetItemImage(const ktItemWeakRef& item);
    // An attached item placed with constant clearance (mode 1) keeps constant distance
    // (mode 0) from its first drawing on, staying where it is.
    static void ResetAttachmentMode(const ktItemWeakRef& item);
    // The shapes every item drew at the last paint: picking, highlights and selection by
    // rectangle read them.
    ItemShapeCache& GetShapeCache() { return *shapeCache_; }
    const ItemShapeCache& GetShapeCache() const { return *shapeCache_; }
    // Where labels that would cover each other are shown instead of their stored places.
    ktLabelLayout& GetLabelLayout() { return *labelLayout_; }
    const ktLabelLayout& GetLabelLayout() const { return *labelLayout_; }
    // The images that draw the items, one per item kind.
    ktItemImageSet& GetItemImages() { return itemImages_; }
    // While set, only selected items are drawn (a copy of the selection).
    void SetDrawSelectedOnly(bool selectedOnly) { drawSelectedOnly_ = selectedOnly; }
    bool IsDrawSelectedOnly() const { return drawSelectedOnly_; }

    // All members of the envelope at every value of its parameter from start to end, in
    // its members' colours blended with white by the envelope's transparency (fainter
    // still for a hidden envelope in the hide and show mode); in a record pass the
    // members' shapes are recorded as the envelope's. This draws directly: printing,
    // copies of the figure and drags (which change the figure at every step) draw so.
    void DrawEnvelope(dvDC& dc, ktEnvelope& envelope, const ktItemWeakRef& self, bool record, bool hideShow);
    // A screen paint's envelope: from the image the context's envelope buffer set keeps of
    // it, drawn into a new image first when there is none that shows the envelope as it is
    // now over the visible area. Recorded in a record pass, copied with its highlight in a
    // draw pass. False when the context keeps no images: the caller draws directly.
    bool DrawBufferedEnvelope(dvDC& dc, ktEnvelope& envelope, const ktItemWeakRef& self, bool record,
                              bool hideShow);
    // Drops the kept image of the envelope: its next paint draws it afresh.
    void DiscardEnvelopeBuffer(const ktItemWeakRef& envelope);
    // The envelope drawn into a new image over twice the visible area (no more than the
    // drawing covers), its shapes with it.
    std::shared_ptr<ktEnvelopeImageBuffer> RenderEnvelopeImage(ktEnvelope& envelope, const ktItemWeakRef& self,
                                                              bool hideShow);

    // --- Axis ticks (draw_view_axes.cpp) ----------------------------------------------
    // The parameters of one axis's ticks, kept per axis from its last drawing so that an
    // exported picture can repeat the screen's ticks.
    struct TickRecord {
        int minorCount = 0;   // minor subdivisions of one major interval (0: none)
        int units = 0;        // 0 decimal, 1 degrees, 2 radians
        HBReal major{0.0};    // major spacing, world units
        HBReal minor{0.0};    // minor spacing, world units
        int originX = 0;      // device position of the world origin
        int originY = 0;
        int majorDev = 0;     // major spacing in device pixels
        int tickLen = 0;      // half length of a major tick
        int minorLen = 0;     // half length of a minor tick
        int placement = 0;    // label beside its anchor: one of kLabel*
        bool showLabels = false;
        int dirX = 0;         // walking direction: (+-1, 0) horizontal, (0, +-1) vertical
        int dirY = 0;
    };
    // The axis flags of DrawAxisTicks.
    static constexpr int kHorizontalAxisTicks = 1;
    static constexpr int kVerticalAxisTicks = 2;
    // Where a tick label goes relative to its anchor.
    static constexpr int kLabelLeft = 0;
    static constexpr int kLabelRight = 1;
    static constexpr int kLabelAbove = 2;
    static constexpr int kLabelBelow = 3;
    // The subdivision value that asks for an automatic choice.
    static constexpr int kAutomaticSubdivisions = 999;

    // The ticks and numbers of one axis line with the axis item's display block (kind
    // Axes), when the view's axes block shows the axes and there is a transform and a
    // canvas: major ticks at the spacing the view's size suggests, minor ticks between
    // them where they are wide enough apart, labels below the horizontal axis and right of
    // the vertical one. axisFlags: kHorizontalAxisTicks and/or kVerticalAxisTicks.
    void DrawAxisTicks(dvDC& dc, const ktDisplayProperties& axisProps, bool forPage, int axisFlags);
    // Walks from the world origin along the axis in the record's direction until the
    // visible region is passed, drawing a major tick (and its label) at every multiple of
    // the major spacing except 0 and the minor ticks between. A record whose spacing is
    // not a positive number draws nothing.
    static void DrawTicks(dvDC& dc, const ViewTransform& transform, const TickRecord& t);
    // One label at the anchor, placed as asked; with kLabelAbove or kLabelBelow and
    // alternate set, a label wider than the major spacing moves one text height further
    // out, so that neighbours that would touch sit in two rows.
    static void DrawTickLabel(dvDC& dc, const HBReal& major, int majorDev, const HBReal& pos,
                              const wxPoint& anchor, int placement, bool alternate, int units);
    // The text of the label at pos for a major spacing: degrees with the degree sign,
    // radians as fractions of pi, else decimals with as many places as the spacing
    // needs (exponent form for spacings of six digits and more). Empty for a spacing
    // that is not a positive number or a position that is not finite.
    static wxString FormatTickLabel(const HBReal& major, const HBReal& pos, int units);
    // The device rectangle drawn into: the canvas's (position in its parent and full
    // size), or the page's when forPage; all zero when there is none.
    wxRect GetDrawRect(bool forPage) const;
    // The minor subdivisions to draw for the requested value: fewer or none where the
    // minor intervals would be narrower than minPixels.
    int GetMinorSubdivisions(int requested, int minPixels, int unitKind, bool forPage) const;
    // The choice itself, for a major spacing and the smallest minor interval (both in
    // world units): kAutomaticSubdivisions tries 10, 5, 2 on a decimal axis (unit kind 2)
    // and 8, 4, 2 on a degree or radian one (kinds 0 and 1); 0 stays 0; any other value n
    // is kept unless its intervals are too narrow. 0 when nothing fits.
    static int ChooseMinorSubdivisions(int requested, const HBReal& major, const HBReal& minLength,
                                       int unitKind);
    // The unit kind of the grid spacing rule (0 degrees, 1 radians, 2 decimal) for axis
    // units (0 decimal, 1 degrees, 2 radians).
    static int AxisUnitKind(int units);
    // While frozen, the ticks repeat the records of their last drawing (image export).
    void SetTicksFrozen(bool frozen) { ticksFrozen_ = frozen; }
    bool AreTicksFrozen() const { return ticksFrozen_; }
    const std::map<int, TickRecord>& GetTickRecords() const { return tickRecords_; }

    // --- Page, grid and page boundary (draw_view_page.cpp) ----------------------------
    // The page and the printable area in device pixels from the document's page setup;
    // false without a document or a transform. A zero margin puts the printable edge on
    // the page's edge.
    bool GetPageDeviceRects(wxRect& page, wxRect& printable) const;
    // Pans so that the world origin is shown at the centre of the canvas.
    void CentreOnWorldOrigin();
    // The first paint of a canvas: the transform learns the device, the world origin goes
    // to the centre of the paper and then to the centre of the canvas. A canvas without
    // area yet (a window manager sizes the frame after it first shows) is not placed:
    // false, and the next paint tries again.
    bool PlaceOnFirstPaint(const wxDC* device);
    // Places the page at the canvas's first paint, whether it draws the figure or only
    // the blank page a new page shows first (PlaceOnFirstPaint), and starts the undo
    // history there; nothing once placed. False while the canvas has no area.
    bool PlaceBeforeFirstDrawing(const wxDC* device);
    // A document opened from a file is read before its view exists: the new view restores
    // the state the file holds, or, when the file holds no zoom and pan to show it with,
    // frames the figure at its first paint.
    void RestoreViewStateOfOpenedFile();
    // Shows the whole figure on the canvas: left as it is when it is inside already,
    // centred when it fits, zoomed out to fit when it is larger. The document is not
    // marked: nothing of it changes.
    void ShowWholeFigure();
    // The canvas changed its size: the scroll bars follow, and a first placement that
    // nothing has moved since keeps the world origin at the canvas's centre, since the
    // canvas reaches its final size only after the frame has been shown and maximised.
    void OnCanvasResized();
    // The scroll bars in millimetres of page space over the page, the figure and the
    // visible area; curve caches are sampled again afterwards. Nothing without a canvas,
    // a transform set up for a device, or a document.
    void UpdateScrollbars();
    // The pan that scroll position 0 stands for (page space).
    s_vector GetScrollOrigin() const { return scrollOrigin_; }
    // The view's own transform at the device resolution with the screen's placement of
    // the world on the page, made current for printing or exporting.
    void SetUpOutputTransform(int dpiX, int dpiY);
    // One printed page at the printer's scale of screen dots (draw_view_printing.cpp): the
    // view's own transform at the printout's screen resolution with the figure centred on
    // the printed page, the grid and the items in two passes (the first records the shapes
    // the highlights need), the select mode's system variables, no page boundary. The
    // screen's transform is current again afterwards and the shape cache empty.
    void DrawPage(wxDC& device, double scale, Printout* printout);
    // A printout for this view titled with the document's file name; the mode -1 is the
    // direct mode.
    std::unique_ptr<Printout> CreatePrintout(int mode);
    // The printing mode for the document: 1 (through a picture) when some item is drawn
    // with transparency, else 2 (direct).
    static int CheckTransparency(ktDoc* document);

    // What the function graphs read while they are drawn: the visible and the page's
    // world x range, from the canvas window's size.
    void PublishFunctionContext();
    // Where the figure lies (draw_view_extents.cpp), measured from the items under the
    // current transform, whatever the canvas showed last: the device rectangle of what lies
    // inside the canvas; the world and the page-space rectangle (x, y, width, height) of
    // the whole figure, all zero when there is nothing.
    // The figure's extents are kept until the figure or the view changes (the selection's
    // are measured at each call).
    wxRect GetVisibleFigureExtent();
    wxRect2DDouble GetFigureWorldExtent();
    wxRect2DDouble GetFigurePageExtent();
    const ktFigureExtentCache& GetFigureExtentCache() const { return extentCache_; }
    // The grid behind the items, from one rendered cell copied to every cell position;
    // nothing unless the view's grid block shows the Major Grid kind and the cells are at
    // least 10 pixels wide. props gives the pens (kinds 9 and 10).
    void DrawGrid(dvDC& dc, const ktDisplayProperties& props, bool forPage);
    // The grid's tiles and the page boundary's lines into the plan, as DrawGrid and
    // DrawPageBoundary draw them.
    void PlanGrid(ktBackgroundPlan& plan, const ktDisplayProperties& props, bool forPage);
    void PlanPageBoundary(ktBackgroundPlan& plan, const ktDisplayProperties& props);
    // The grid and the page boundary behind the items: from the drawing context's kept
    // background picture when it lends one (which then covers the whole device), else
    // drawn directly.
    void DrawBackground(dvDC& dc, const ktDisplayProperties& props);

    // --- Axes kept in the screen's background picture (draw_view_kept_axes.cpp) -----
    // The axes as a layer of the kept background for this paint, or none: kept when no
    // axis is selected or highlighted, the paint is the screen's own (no export, print,
    // frozen ticks, selection alone or hide and show mode), and what is drawn before an
    // axis comes near what the axis draws in a few small places at most, which are
    // mended; the picture stays the same as drawing the axes in their place. The draw
    // pass of this paint then leaves them out but for the mended places.
    std::shared_ptr<const ktBackgroundLayer> PlanKeptAxes(dvDC& dc);
    // Items before an axis in the drawing order may be drawn where the axis draws: there
    // the background without the axes is put back over the kept picture (after it is
    // copied), and the draw pass draws the axes there in their place.
    void MendUnderKeptAxes(dvDC& dc, const ktBackgroundPlan& plan) const;
    const std::vector<wxRect>& GetPlacesMendedUnderKeptAxes() const { return keptAxes_.mend; }
    // Whether the draw pass on the context leaves the axis to the kept background (but
    // for the places mended), or to a kept picture of the axes laid over the items
    // drawn before them.
    bool IsAxisInBackground(const dvDC* dc, const ktItemWeakRef& axis) const;
    // The draw pass's turn of an axis left to the kept pictures: the axes drawn in the
    // mended places, or at the first axis the kept picture of them laid over the items.
    void DrawKeptAxisInPlace(dvDC& dc, const ktItemWeakRef& axis);
    // After the draw pass: every later drawing draws the axes itself.
    void ForgetKeptAxes() { keptAxes_ = KeptAxesPaint(); }
    // What decides how the axis looks at the current zoom, besides where it lies.
    ktAxisDrawingStyle GetAxisDrawingStyle(const ktLineAxis& axis) const;
    // The font of the tick numbers for the description, the same object for the same
    // description while it is in use: the toolkit compares fonts by value by measuring
    // them, and the numbers' room is looked up by font at every paint.
    wxFont GetTickLabelFont(const ktFontDescription& font) const;
    // One major cell with its minor lines into the grid tile; every tile carries all four
    // of its edges.
    void RenderGridTile(const HBReal& majorX, const HBReal& majorY, const HBReal& minorX, const HBReal& minorY,
                        const wxPen& majorPen, const wxPen& minorPen);
    const wxBitmap& GetGridTile() const { return backgroundBitmap_; }
    // The spacing and the subdivisions of the last grid drawing (x, y).
    HBReal GetGridSpacingX() const { return gridSpacingX_; }
    HBReal GetGridSpacingY() const { return gridSpacingY_; }
    wxSize GetGridSubdivisions() const { return gridSubdivisions_; }
    // While frozen, the grid repeats the spacing and subdivisions of its last drawing.
    void SetGridFrozen(bool frozen) { gridFrozen_ = frozen; }
    // The outline of the page and of its printable area where a margin is not zero; only
    // when props shows the Page Boundary kind.
    void DrawPageBoundary(dvDC& dc, const ktDisplayProperties& props);
    // The units, subdivisions and grid unit kind of an axis item; false (0, 0, 2) for
    // anything but an axis line.
    bool GetAxisInfo(const ktItemWeakRef& axis, int& units, int& subdivisions, int& unitKind) const;
    // Whether the grid pens changed since the last call (which remembers them).
    bool GridPropertiesChanged();
    // The document's two axis items exist and are hidden or shown as the view's axes block
    // says; neither an undo entry nor a modification. For the axes and grid toggles and
    // the settings command; the paint leaves the document's axes as they are.
    void SyncAxisItems();

    // --- Picking (draw_view_picking.cpp) ----------------------------------------------
    // The single best target under the device point: the items in reverse drawing order,
    // tested against the rectangle of tolerance pixels on each side; lower categories win,
    // exact hits beat hits through the highlight width, and with kPickPreferSelected a
    // selected item beats the rest. Empty when nothing is hit or there is no document.
    std::shared_ptr<ktItemTarget> PickItemTarget(const wxPoint& device, int tolerance, int flags);
    // Every target whose outline lies within the square of size pixels about the device
    // point and whose category is at least as good as any found before it, in drawing
    // order. Resets the current mode first.
    TargetList PickClosestTargets(const wxPoint& device, int size, int flags);
    // The position for a new point at the world point: the targets within 10 pixels of it,
    // placed by PlacePoint (no graph snap).
    s_point PlacePointNear(const s_point& world, const s_region& pickRegion);
    // The position for a new point at the world point with these targets under it: on
    // the point, line, curve or intersection they classify as (ktDoc::SnapPosition). With
    // allowGraphSnap, a point on a function graph goes to the nearest point of its drawn
    // polyline instead, and the snap output (may be null) receives the line through the
    // piece it lies on, which the drawing tools use as the graph's tangent there.
    s_point PlacePoint(const TargetList& targets, const s_point& world, const s_region& pickRegion,
                       s_line* snapOutput, bool allowGraphSnap);
    // The nearest point of the target's function graph, as drawn at the last paint, and
    // (when guide is not null) the line through the drawn piece it lies on. False when
    // the target is no function graph or the graph has not been drawn.
    bool SnapToGraph(const std::shared_ptr<ktItemTarget>& target, const s_point& world, s_point& onGraph,
                     s_line* guide);
    // Selects the items a new point would be placed on, so the selection highlight shows
    // them.
    void HighlightPlacement(const TargetList& targets, const s_region& pickRegion, int snapMask);
    // While a tool places a point: the incidence marks the item (a temporary item at the
    // pointer) would get with each selected item it can lie on, drawn along the guide line
    // where the curve has no tangent of its own. Nothing is added to the document.
    void DrawIncidenceToSelected(dvDC& dc, const ktItemWeakRef& item, const s_line& guide);

    // --- Snapping and selection by rectangle (draw_view_snapping.cpp) ------------------
    // What a new point at the pointer snaps to, from the targets under it in the order
    // picked: one of the kSnap* results; first and second receive the engine objects
    // (see the result table in the source).
    static int ClassifySnapTargets(TargetList targets, HBGObject& first, HBGObject& second,
                                   s_region pickRegion, int snapMask);
    // One more line-like candidate for the classification: the first, the second (as an
    // intersection), or, without kSnapIntersections, a segment whose midpoint is in the
    // region replacing the first.
    static void AddSnapLinearObject(const HBGObject& candidate, int& count, HBGObject& first,
                                    HBGObject& second, const s_region& pickRegion, int snapMask);
    // Selects the items whose recorded layers meet the device rectangle (inside: lie wholly
    // inside it), and gives each the rectangle's centre as its pick point. The caller
    // clears the selection first when the marquee does not add to it, and refreshes.
    void SelectInRect(int x, int y, int width, int height, bool inside);

    // --- View state in the document text ----------------------------------------------
    // One "draw_view" element behind its banner: "geometry" (origin on the page, unit
    // scale, axes and grid shown) and, when withDisplay (files, not undo), "display" (pan
    // and zoom), so that undo never changes zoom or pan.
    bool WriteViewState(wxXmlOutputStream& stream, bool withDisplay) override;
    // Reads every "draw_view" of the text into this view; false when the text does not
    // parse.
    bool ReadViewState(const unsigned char* text, std::size_t length) override;
    bool ReadViewStateFile(const wxString& fileName) override;
    // What the state restores. The origin and the scale do not mark the document; zoom
    // and pan do, and redraw. False when zoom and pan were refused (out of their limits).
    void RestoreWorldOrigin(const s_point& pageOrigin);
    void RestoreUnitScale(double scale);
    bool RestoreZoomAndPan(double zoom, const s_vector& pan);
    // The display blocks of the axes (kind 11) and the grid (kind 9) the view draws.
    ktDisplayProperties& GetAxesProperties() { return axesProperties_; }
    ktDisplayProperties& GetGridProperties() { return gridProperties_; }

    // --- Document and frame -----------------------------------------------------------
    ktDoc* GetDoc() const { return GetDocument(); }
    static ktViewFrame* GetMainFrame();
    // The main frame's help controller; null without a frame.
    static wxHtmlHelpController* GetHelpController();
    bool RemovePage();
    ktFramePage* GetFramePage() const { return framePage_.get(); }
    ktCanvas* GetCanvas() const { return canvas_.get(); }

    // --- Transform and canvas services -------------------------------------------------
    // The view's own transform while output is rendered through it, else the canvas's,
    // else null.
    ViewTransform* GetTransform() const;
    ViewTransform* GetOwnTransform() const { return ownTransform_.get(); }
    void UseCanvasTransform() { useOwnTransform_ = false; }
    // The view's own transform becomes current (output rendered off the canvas).
    void UseOwnTransform() { useOwnTransform_ = true; }
    double GetZoom() const;
    bool CanvasHasCapture() const;
    void ReleaseMouse(bool force);
    void SetCanvasCursor(const wxCursor& cursor);
    void SetCanvasFocus();
    // A drawing context over a client DC of the canvas; empty without a canvas.
    std::shared_ptr<dvDC> CreateClientDC(bool withValueBuffers, bool withEnvelopeBuffers);

    // --- View services for modes and the frame ------------------------------------------
    // Gives the canvas the mouse capture; false while the main frame holds it, without a
    // canvas, or (unless forced) when the canvas holds it already.
    bool CaptureMouse(bool force);
    bool FrameHasCapture() const;
    // (0, 0) without a canvas.
    wxSize GetCanvasClientSize() const;
    // The document's name as the user reads it; empty without a document.
    wxString GetDocumentTitle() const;
    // The title taken as a file name: no folder, nothing from the last dot on.
    wxString GetFileNameTitle() const;
    // Paints the canvas before returning (not at the next idle time), so that what the
    // figure drew is known to the caller; nothing without a canvas.
    void RepaintNow();
    bool AddPage();
    bool UpdatePageTitle();
    bool ShowPage();
    // "(x,y)" in the third field of the main frame's status bar, each with "%g".
    void ShowPointerPosition(const s_point& world);
    void ShowDevicePointerPosition(const wxPoint& device);
    static wxString FormatPointerPosition(const s_point& world);

    // --- Dragging and editing services for the select mode ------------------------------
    // Envelopes that ask for it are not drawn while the selection is dragged; when the drag
    // ends they are drawn again, recomputed.
    void HideEnvelopesOnDrag(bool dragging);
    bool AreEnvelopesHiddenForDrag() const { return envelopesHiddenForDrag_; }
    // In-place editing of an item (the editing modes, ui/modes/edit): with the target's
    // request, or the item's default part, fed the key event's character when one is
    // given. True when an edit started. overSelect: the item was just made by the same
    // action (a generator that edits after creating); the view first returns to a fresh
    // select mode, and the editor keeps the creation's step even when the value stays.
    virtual bool HasInPlaceEditing() const;
    virtual bool StartEditRequest(const std::shared_ptr<ktEditRequest>& request, const wxKeyEvent* key = nullptr,
                                  bool overSelect = false);
    virtual bool BeginEditNewItem(const ktItemWeakRef& item, const wxKeyEvent* key, bool overSelect = false);

    // --- State services ---------------------------------------------------------------
    void ClearModifiers();
    bool IsAltDown() const { return altDown_; }
    bool IsControlDown() const { return controlDown_; }
    bool IsShiftDown() const { return shiftDown_; }
    bool IsPointerInside() const { return pointerInside_; }
    bool IsGridDirty() const { return gridDirty_; }
    // The grid tile is drawn anew at the next paint, even when it would come out alike.
    void SetGridDirty() {
        gridDirty_ = true;
        gridTileKey_.reset();
    }
    bool IsPrinting() const { return printing_; }
    // Decimal digits of |n|; 1 for 0.
    static int CountDecimalDigits(int n);

    // --- Mode stack (draw_view_modes.cpp) -------------------------------------------------
    ModePtr GetMode() const;
    // -1 without a mode.
    int GetModeId() const;
    std::size_t GetModeCount() const { return modes_.size(); }
    // A temporary mode over the current one, which it returns to when popped.
    void PushMode(const ModePtr& mode);
    // Callers pop only what they pushed; an empty stack stays empty.
    void PopMode();
    // Makes the mode the only one; choosing the current mode's id again selects instead.
    void SetMode(ModePtr mode);
    // A fresh select mode, without resetting the current mode (the selection survives).
    void SetSelectMode();
    // Pops every mode, then tells the tool panels that no tool is active.
    void ClearModes();
    // Ends an in-place value edit before the document is saved or closed: a current mode
    // of the value editors (expression, label, symbolic value, annotation) is popped, and
    // a constraint conflict that the edit left is resolved; false then. True in every
    // other case (a conflict under any other mode waits for the next idle event).
    bool EndValueEditing() override;
    // Runs the conflict dialog for a failure report taken from the document; the report's
    // step closes when it ends (draw_view_conflicts.cpp). A typed value the figure refused
    // meanwhile is the new constraint's: the dialog tells it, and no message follows.
    void ResolveConstraintConflict(std::shared_ptr<ktDoc::ConstraintReport> report);
    // Tells the user of variable values the figure refused (a slider, the variables
    // panel, a curve's parameter range), once; nothing when there are none.
    void TellRefusedVariableValues();
    // Tells the user that a typed constraint value was refused because the figure cannot
    // be drawn with it, once; nothing when none was.
    void TellRefusedConstraintValue();
    // The order of calls when the current mode changed (previous may be empty).
    void OnModeChanged(const ModePtr& previous);
    void UpdateStatusText();
    void UpdateCursor();
    // Deselects everything, then resets the current mode: after every generator, tool
    // command and undo.
    void ResetMode();

    // --- Input routes (draw_view_input.cpp) -----------------------------------------------
    // Every mouse event type; the wheel and the pointer entering reach their own handlers
    // after this one only when it leaves them skipped.
    void OnMouseEvent(wxMouseEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnEnterWindow(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnCursorKey(wxCommandEvent& event);
    void OnOperation(wxCommandEvent& event);
    void OnSymbol(wxCommandEvent& event);
    void OnUndo(wxCommandEvent& event);
    // The mode first, then the document's next step when no step is open; then the mode
    // is reset, as after an undo, unless nothing was redone.
    void OnRedo(wxCommandEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    // 1: zoom and pan act on the geometry, 0: on the view; from the keyboard state now.
    int GetZoomTarget() const;
    // The program-wide choice when neither Alt nor Control is held: 1, or 0 when the
    // program was started with the zoom switch.
    static void SetDefaultZoomTarget(int target);
    static int GetDefaultZoomTarget();
    // Reads whether a modifier key is held; the toolkit's keyboard state unless replaced
    // (tests press keys without a keyboard).
    using KeyStateReader = std::function<bool(wxKeyCode)>;
    void SetKeyStateReader(KeyStateReader reader) { keyStateReader_ = std::move(reader); }
    bool IsTempDragActive() const { return tempDragActive_; }

    // --- Commands (draw_view_commands.cpp) ------------------------------------------------
    int GetSelectionKind(int commandId) const { return selectionKinds_.GetSelectionKind(commandId); }
    // What the document's selection supports for the generator commands.
    ktSelectionSummary GetSelectionSummary() const;
    // Whether the program can carry out the generator command at all: false for the
    // commands whose items (or whose document actions) are not part of the program yet.
    virtual bool HasGenerator(int commandId) const;
    // Builds the command's generator with the command's variant and runs it; a command
    // without a generator does nothing.
    virtual void RunGenerator(int commandId);
    // Runs one generator against the document as one undoable step named by the
    // generator: solving waits while it adds; when it made an item, the item is placed,
    // its symbolic evaluation started when asked and the mode reset; when it made
    // nothing, no step is recorded and the mode stays.
    void RunGenerator(ItemGenerator& generator);
    // Whether the selection is one arc of a function graph y = f(x) (not a transformed
    // copy), under which an area can be built; unless testOnly, also builds it: the feet
    // of the arc's ends on the horizontal axis, the three segments that close the region,
    // and the region itself, sent to the back and selected.
    bool ConstructAreaUnderArc(bool testOnly);
    bool CanConstructAreaUnderArc() const;
    // Spreads the coordinate items of the point evenly around it, continuing from the
    // direction of its label; false when it moved nothing (generators/point_distribution.cpp).
    bool DistributeAroundPoint(const ktItemWeakRef& point);
    // Why a command of the view's menus and panels is disabled for good in this build;
    // empty for a command that the view carries out.
    wxString GetUnavailableReason(int commandId) const;
    // Whether this build carries the command out at all: false for the commands that stay
    // disabled because their feature is not part of the program yet, true for every other
    // id, bound or not.
    bool IsCommandBuilt(int commandId) const;
    // Whether exactly one item is selected and the item answers yes (a conversion's test).
    bool CanConvertSelection(bool (ktItem::*applies)() const) const;
    // Why the command is disabled now: the unavailable reason, what to select for a
    // generator command, that there is nothing to undo or redo, or that no figure is
    // open; empty while the command is enabled.
    wxString GetDisabledReason(int commandId) const override;
    // Every command id the view binds a menu, button, check box or update handler to.
    const std::set<int>& GetCommandIds() const { return commandIds_; }
    // The same ids without a view at hand (the frame with no figure open): a view that
    // binds nothing else is made to learn them. Ids come from the resource id registry,
    // so they hold for as long as the toolkit runs.
    static std::set<int> CollectCommandIds();
    // The ids of "LANGUAGE_01" to "LANGUAGE_20", in order.
    static std::vector<int> GetLanguageCommandIds();
    // Stores the language of a language command for the next start and says so; the
    // frame chooses languages through it while no view is open.
    static void ChooseLanguage(int commandId, wxWindow* parent);

    // Installs a drawing tool's mode: the selection is cleared and the current mode reset,
    // then the mode becomes the only one; the tool that is current already gives the
    // select mode instead.
    void InstallTool(ModePtr mode);
    // Puts a transform tool's mode on top of the stack, after the same reset.
    void PushTool(const ModePtr& mode);

    // The commands of the curves asked for in a dialog (generators/curve_commands.cpp):
    // "DRAW_FUNCTION" makes the curve and the equation that holds it as one step.
    void BindCurveCommands();
    void OnDrawFunction(wxCommandEvent& event);
    // "EDIT_CURVE_DOMAIN": the dialog of the single selected locus or envelope.
    void OnEditCurveDomain(wxCommandEvent& event);
    void OnUpdateEditCurveDomain(wxUpdateUIEvent& event);
    // Why "EDIT_CURVE_DOMAIN" is disabled now; empty while it is enabled.
    wxString GetCurveRangeDisabledReason() const;

    // The display-property commands (property_commands.cpp): "EDIT_PROPERTIES" edits the
    // selection's display properties in one step "Set Properties"; "EDIT_SETTINGS" edits
    // the per-kind defaults in the Preferences dialog.
    void BindPropertyCommands();
    void OnEditProperties(wxCommandEvent& event);
    void OnUpdateEditProperties(wxUpdateUIEvent& event);
    void OnEditSettings(wxCommandEvent& event);
    // An entry of the context menu's display-property submenus: one property of every
    // selected item, as one step "Set <submenu>".
    void OnDisplayPropertyChoice(wxCommandEvent& event);
    // Writes the edit into the selected items as one undoable step of the name; no step
    // when nothing changes.
    void ApplySelectionPropertyEdit(const wxString& stepName, const ktPropertyEdit& edit);

    // The drawing tools' commands (ui/modes/drawing_tool_commands.cpp): each builds its
    // tool's mode and installs it with InstallTool.
    void BindDrawingTools();
    void OnDrawPointMode(wxCommandEvent& event);
    void OnDrawLineSegmentMode(wxCommandEvent& event);
    void OnDrawLineVectorMode(wxCommandEvent& event);
    void OnDrawCircleMode(wxCommandEvent& event);
    void OnDrawNgonMode(wxCommandEvent& event);
    void OnDrawLineInfiniteMode(wxCommandEvent& event);
    void OnDrawEllipseMode(wxCommandEvent& event);
    void OnDrawHyperbolaMode(wxCommandEvent& event);
    void OnDrawParabolaMode(wxCommandEvent& event);
    void OnDrawArc(wxCommandEvent& event);
    void OnDrawCurveApproximation(wxCommandEvent& event);
    void OnDrawPolygonMode(wxCommandEvent& event);
    void OnDrawPictureMode(wxCommandEvent& event);
    void OnDrawPlotMode(wxCommandEvent& event);
    void OnDrawTableMode(wxCommandEvent& event);
    void OnDrawTextMode(wxCommandEvent& event);
    // "VIEW_TOGGLE_SHOW": the hide-and-show mode over the current one.
    void OnViewToggleShow(wxCommandEvent& event);
    // "DRAW_EXPRESSION_MODE" and "DRAW_EXPRESSION_ANNOTATION_MODE": the expression tools.
    void OnDrawExpressionMode(wxCommandEvent& event);
    void OnDrawExpressionAnnotationMode(wxCommandEvent& event);

    void OnEditSelectMode(wxCommandEvent& event);
    void OnEditDragGridMode(wxCommandEvent& event);
    void OnViewPanMode(wxCommandEvent& event);
    void OnMoveOrPanMode(wxCommandEvent& event);
    void OnEditSelectAll(wxCommandEvent& event);
    void OnEditClearSelection(wxCommandEvent& event);
    void OnGenerator(wxCommandEvent& event);
    // "CONSTRUCT_AREA_UNDER_ARC": one step; enabled when ConstructAreaUnderArc(true).
    void OnConstructAreaUnderArc(wxCommandEvent& event);
    void OnUpdateConstructAreaUnderArc(wxUpdateUIEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnViewHide(wxCommandEvent& event);
    void OnLanguage(wxCommandEvent& event);
    void OnZoomInButton(wxCommandEvent& event);
    void OnZoomOutButton(wxCommandEvent& event);
    void OnViewZoomIn(wxCommandEvent& event);
    void OnPageSetup(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnPrintPreview(wxCommandEvent& event);
    void OnViewZoomOut(wxCommandEvent& event);
    void OnScaleGeometryUp(wxCommandEvent& event);
    void OnScaleGeometryDown(wxCommandEvent& event);
    void OnUpdateEnable(wxUpdateUIEvent& event);
    void OnUpdateTool(wxUpdateUIEvent& event);
    void OnUpdateGenerator(wxUpdateUIEvent& event);
    void OnUpdateViewHide(wxUpdateUIEvent& event);
    void OnUpdateUnavailable(wxUpdateUIEvent& event);
    // Undo: enabled when the mode takes it or the document has a step to undo; Redo: when
    // the document has a step to redo and none is open.
    void OnUpdateUndoRedo(wxUpdateUIEvent& event);

    // --- Clipboard (draw_view_clipboard.cpp) ---------------------------------------------
    // Cut, Copy and Paste go to the current mode first (an in-place editor takes them);
    // otherwise they act on the document's items.
    void BindClipboardCommands();
    void OnCopy(wxCommandEvent& event);
    void OnCut(wxCommandEvent& event);
    void OnPaste(wxCommandEvent& event);
    void OnCopyDrawing(wxCommandEvent& event);
    void OnCopyResultAs(wxCommandEvent& event);
    void OnUpdateClipboard(wxUpdateUIEvent& event);
    void OnUpdateCopyResult(wxUpdateUIEvent& event);
    // Puts the selection (the whole figure when nothing is selected) on the clipboard as
    // figure data, the result's MathML or the item's text when one item is selected, and a
    // picture; nothing selected stays so and the document's modified flag is kept. False
    // when the clipboard could not be opened or took nothing.
    bool CopySelection();
    // The selection as figure data alone; the items are deleted in one step "Cut" only
    // when the clipboard took them. False (nothing deleted) otherwise.
    bool CutSelection();
    // The single selected result as text in the form (ktDataObjectFactory::ResultForm);
    // the clipboard keeps what it had when there is no text. False then.
    bool CopyResultAs(int form);
    // Whether the result-form copies apply: the select mode is current and exactly one
    // result-bearing item (no figure element, box, label or relation constraint) is
    // selected.
    bool CanCopyResult() const;
    // The whole canvas as a picture.
    bool CopyDrawing();
    // The part of the canvas inside the device rectangle as a picture; false when there is
    // nothing of the canvas in it or the clipboard did not take it.
    bool CopyRectToClipboard(const wxRect& rect);
    // "EDIT_COPY_MARQUEE": the copy marquee mode (copy_marquee_mode.h) over the current
    // mode, which is reset first.
    class CopyMarqueeMode;
    void OnCopyMarquee(wxCommandEvent& event);
    // Figure data from the clipboard become new items in one step "Paste", nudged aside
    // when they would coincide with items there; else a picture on the clipboard becomes
    // a picture box. False when nothing was pasted.
    bool Paste();
    // The figure data (the "XML" clipboard format's bytes) pasted into the document as
    // Paste does it; false (nothing changed) when the reader refuses them.
    bool PasteFigureData(const unsigned char* bytes, std::size_t count);
    // The image as a picture box centred on the canvas, at most 90 percent of it, in one
    // step "Paste Image"; false (no step) when the picture cache refuses the image.
    bool PasteImage(const wxImage& image);
    // How far the last paste was nudged, in pixels right and up (0: not moved).
    int GetLastPasteOffset() const { return lastPasteOffset_; }
    // Why a clipboard command is disabled now; empty while it is enabled.
    wxString GetClipboardDisabledReason(int commandId) const;
    // The canvas drawn without mode feedback into a bitmap, cut to the device rectangle
    // (the whole canvas for an empty one); invalid without a canvas.
    wxBitmap RenderCanvasPicture(const wxRect& part);
    // The part of the canvas's client area inside the device rectangle (all of it for an
    // empty one); empty without a canvas.
    wxRect CanvasPart(const wxRect& part) const;
    // The same part of the canvas for the clipboard: the bitmap and, for drawing and office
    // programs, the same picture as vector data (SVG and enhanced metafile); empty without
    // a canvas.
    std::vector<std::unique_ptr<wxDataObjectSimple>> CanvasPictureObjects(const wxRect& part);
    // The pictures of CanvasPictureObjects of the selected items alone, without resize
    // handles, with a tenth to spare around them; the whole canvas when nothing is
    // selected.
    std::vector<std::unique_ptr<wxDataObjectSimple>> SelectionPictureObjects();

    // One zoom step of the view about the canvas's centre.
    void ZoomIn();
    void ZoomOut();
    // One undoable step "Scale Geometry Up" or "Scale Geometry Down": the world grows or
    // shrinks on the page about the canvas's centre, attached items keep their distances
    // on paper.
    void ScaleGeometry(bool up);
    // One step "Hide Selected Items": hides every selected item, then deselects; true
    // when an item changed.
    bool HideSelectedItems();

    // The languages offered by the language commands, in the order of their commands
    // (canonical name -> the toolkit's language id); the application sets them at start.
    static void SetAvailableLanguages(const std::map<wxString, int>& languages);

    // --- Zoom to a rectangle, fitting, scaling to fit (draw_view_zoom.cpp) --------------
    class ZoomSelectMode;
    static constexpr int kZoomSelectModeId = 20;
    // The zoom limits apply to the page's device width: zooming in needs the page below
    // 58000 pixels, zooming out above 2. -1 without page rectangles.
    int GetPageDeviceWidth() const;
    // The status bar's zoom: by the factor about the canvas's centre while the page is
    // below the zoom-in limit; neither marks the document nor refreshes the zoom display.
    void ZoomByFactor(double factor);
    // Centres the page rectangle (millimetres) on the canvas and zooms until it fills the
    // canvas in its tighter direction; a zoom that would take the page past 58000 pixels
    // is undone and answers false, as do an empty rectangle and a missing canvas.
    bool ZoomToPageRect(const wxRect2DDouble& r);
    // The figure (when larger than 15 mm in one direction) or the printable area, with a
    // tenth to spare; both mark the document, whose view state holds zoom and pan.
    void ZoomToFit();
    void ZoomToPage();
    // The page rectangle under the device rectangle (the zoom marquee's, corners included).
    void ZoomToDeviceRect(const wxRect& r);
    // A zoom selection mode over the current one: zooming the view or scaling the geometry
    // to the rectangle the user drags.
    void BeginZoomSelection();
    void BeginScaleSelection();
    // Scales the world on the page so that the page rectangle fills the canvas, centred;
    // false (and nothing changed) when it would need a unit scale above the largest.
    // Attached items keep their distance on paper.
    bool ScaleToPageRect(const wxRect2DDouble& r);
    // One undoable step each: "Scale Geometry To Fit" fits the figure with a tenth to
    // spare into the canvas; "Scale Geometry To Page" fits it into the printable area,
    // centred there, and shows the page. A figure without extent records no step.
    void ScaleGeometryToFit();
    void ScaleGeometryToPage();
    // ScaleToPageRect with the page rectangle under the device rectangle; the caller (the
    // zoom selection mode) records the step.
    void ScaleToDeviceRect(const wxRect& r);
    // Multiplies the placement offsets of attached items by oldScale / newScale, so that
    // a unit-scale change leaves them where they were on paper; nothing for a new scale
    // below 1e-8.
    void AdjustAttachedItemsForScale(double oldScale, double newScale);
    // The engine transformed the whole model (draw_view_model_transform.cpp): the figure
    // stays where it was on the page and the screen. The unit scale shrinks by the
    // record's factor, the world moves back by its translation, attached items keep their
    // distance on paper and the axis lines stay through the world's origin. A factor that
    // is not a positive number changes nothing.
    class ModelTransformedVisitor;
    void CompensateModelTransform(const ktTransformEventRecord& record);
    void OnTransformEvent(ktTransformEvent& event);
    // Rewrites the last stored step's snapshot with the view as it is now.
    void KeepCompensationInTheLastStep();
    void BindZoomCommands();
    void OnViewZoomFit(wxCommandEvent& event);
    void OnViewZoomPage(wxCommandEvent& event);
    void OnBeginZoomSelection(wxCommandEvent& event);
    void OnScaleGeometryToFit(wxCommandEvent& event);
    void OnScaleGeometryToPage(wxCommandEvent& event);
    void OnBeginScaleSelection(wxCommandEvent& event);
    // The buttons zoom or scale by the modifier keys held (GetZoomTarget).
    void OnZoomFitButton(wxCommandEvent& event);
    void OnZoomPageButton(wxCommandEvent& event);
    void OnZoomSelectionButton(wxCommandEvent& event);
    // Enabled; the menu entry of a zoom button reads what the button would do now.
    void OnUpdateZoomButton(wxUpdateUIEvent& event);
    // Enabled; checked while either of its two modes is current, and its menu entry reads
    // whether it would move the geometry or pan the view now.
    void OnUpdateMoveOrPan(wxUpdateUIEvent& event);

    // --- Exporting pictures (draw_view_export.cpp) ----------------------------------------
    class FileExportMode;
    class ImageExportMode;
    class EPSExportMode;
    class EMFExportMode;
    class ExportScope;
    // The figure under a device rectangle of the canvas (width 0: the whole client area)
    // drawn off screen at the resolution, through the view's own transform: the canvas,
    // its zoom and pan, the selection and the modes are as before afterwards. False, and
    // the image untouched, without a placed canvas or when the picture would be larger
    // than the export cap (then `pixels` tells its size).
    bool RenderImage(wxImage& image, double dpi, int type, const wxRect& deviceRect, wxSize* pixels = nullptr);
    // The device rectangle of the canvas at the screen's own scale (its pixels, as the
    // canvas shows them, without selection marks or mode feedback), drawn as RenderImage
    // draws; false without a placed canvas or for an empty rectangle.
    bool RenderCanvasRegion(wxImage& image, const wxRect& deviceRect);
    // Renders and writes the picture as the type (export_rules.h); an existing file is
    // replaced only by a complete new one. A failure shows "Export Error" naming the file
    // and answers false.
    bool WriteImage(const wxString& path, double dpi, int type, const wxRect& deviceRect);
    // A picture of the whole client area fitted into the pixel size.
    bool WriteImageOfSize(const wxString& path, int width, int height, int type);
    // The region of the canvas (device pixels) as Encapsulated PostScript, fitted onto a
    // page as the canvas window would be; with its bounding box in the header.
    bool WriteEps(const wxString& path, const wxRect& rect);
    // The region as an enhanced metafile (emf_dc.h).
    bool WriteEmf(const wxString& path, const wxRect& rect);
    // The whole canvas as SVG at 72 dots per inch.
    bool WriteSvg(const wxString& path);
    // The device rectangle of the canvas drawn for an export as an SVG document (72 dots
    // per inch) and as an enhanced metafile, the rectangle's corner at the origin; empty
    // without a placed canvas or for an empty rectangle.
    std::string RenderSvgPicture(const wxRect& rect);
    std::vector<unsigned char> RenderEmfPicture(const wxRect& rect);
    // The region exported without a marquee: the visible figure with a tenth to spare, or
    // the whole client area.
    wxRect GetExportRect();
    bool ExportEpsToFile(const wxString& path) { return WriteEps(path, GetExportRect()); }
    bool ExportEmfToFile(const wxString& path) { return WriteEmf(path, GetExportRect()); }
    // The page region from its top-left point at the scale into a picture of the size.
    bool RenderPageRegion(wxImage& image, const s_point& topLeft, const wxSize& size, double pixelsPerMM);
    // The figure drawn for an export into the device: no selection marks, no mode
    // feedback; the view rectangle bounds what is drawn, the clip (when given) cuts it.
    void DrawForExport(wxDC& device, const wxRect& viewRect, const wxRect* clip);
    bool IsExporting() const { return exporting_; }
    void BindExportCommands();
    // "FILE_EXPORT_BITMAP": the image export dialog, then the region marquee.
    void OnExportBitmap(wxCommandEvent& event);
    // "FILE_EXPORT_EPS", "FILE_EXPORT_EMF": a warning when something is see-through, the
    // file chooser, then the region marquee.
    void OnExportEPS(wxCommandEvent& event);
    void OnExportEMF(wxCommandEvent& event);
    // "FILE_EXPORT_SVG": the file chooser, then the whole canvas.
    void OnExportSVG(wxCommandEvent& event);

    // --- Exporting pages and applets (draw_view_page_export.cpp) ------------------------
    class HTMLExportMode;
    void BindPageExportCommands();
    // "FILE_EXPORT_HTML": the page dialog over a copy of the document's page settings,
    // which become the document's after OK; then the region marquee, and the page.
    void OnExportHTML(wxCommandEvent& event);
    // "FILE_EXPORT_JAVA_APPLET": the applet dialog, then <folder>/<name>.java with the
    // support sources; a failure says which file.
    void OnExportJavaApplet(wxCommandEvent& event);
    // "COPY_MATHEMATICA_APPLET": the module dialog, then the module text on the clipboard.
    void OnCopyMathematicaApplet(wxCommandEvent& event);
    // Writes the page of the settings with the picture of the canvas region; a failure
    // shows "Export Error" naming the file. True when the page was written.
    bool WriteHtmlPage(const ktHtmlSettings& settings, const wxRect& region);
    // The world rectangle of what the figure shows, grown by a tenth about its centre.
    ktAppletBounds GetAppletBounds();
    // Why a page or applet command is disabled; empty when it is not one of them or is enabled.
    wxString GetPageExportDisabledReason(int commandId) const;

    // --- Axes, grid and page boundary switches (draw_view_toggles.cpp) -------------------
    struct AxesAndGrid {
        bool axes = false;
        bool grid = false;
    };
    // The cycle of "VIEW_TOGGLE_GRID": nothing, axes, axes and grid, nothing; the grid
    // alone goes to both.
    static AxesAndGrid NextAxesAndGrid(AxesAndGrid shown);
    AxesAndGrid GetAxesAndGrid() const;
    // One undoable step under the name: the view's axes and grid blocks shown as given,
    // the axis lines with them.
    void SetAxesAndGrid(const wxString& stepName, AxesAndGrid shown);
    void BindToggleCommands();
    void OnToggleAxes(wxCommandEvent& event);
    void OnToggleGrid(wxCommandEvent& event);
    void OnCycleAxesAndGrid(wxCommandEvent& event);
    // The page boundary of every view: a program-wide default, not undone.
    void OnTogglePageBoundaries(wxCommandEvent& event);
    void OnUpdateToggleAxes(wxUpdateUIEvent& event);
    void OnUpdateToggleGrid(wxUpdateUIEvent& event);
    void OnUpdatePageBoundaries(wxUpdateUIEvent& event);

    // --- The output pane (draw_view_output.cpp) ------------------------------------------
    void BindOutputCommands();
    // Made with the first need, below the canvas in the figure's splitter; null without the
    // figure's windows.
    ktOutputWindow* GetOutputWindow();
    bool IsOutputWindowShown() const;
    // Splits the pane in below the canvas at its remembered height (the lower quarter the
    // first time), or takes it out and remembers its height.
    void ShowOutputWindow(bool show);
    // The pages follow the document's results and the selection; the pane opens with the
    // first page and closes with the last. Every update of the view runs it.
    void SyncOutputWindow();
    int GetOutputSashPosition() const { return outputSashPosition_; }
    // A tab the user chose: its item becomes the selection.
    void SelectFromOutputWindow(const ktItemWeakRef& item);
    // A tab the user closed: one step takes the result out of the output window.
    void CloseOutputOf(const ktItemWeakRef& item);
    void OnViewOutput(wxCommandEvent& event);
    void OnUpdateViewOutput(wxUpdateUIEvent& event);

    // --- The content editor of the selected text, plot or table (draw_view_details.cpp) --
    void BindDetailsCommand();
    // Empty when "Details" can open an editor for the selection; else why not.
    wxString GetEditDetailsDisabledReason() const;
    void OnEditDetails(wxCommandEvent& event);
    void OnUpdateEditDetails(wxUpdateUIEvent& event);

    // --- The canvas's context menu (draw_view_context_menu.cpp) --------------------------
    // In the selecting tool, the menu for the selection at the event's position; other
    // tools show none.
    void OnContextMenu(wxContextMenuEvent& event);
    // Pops the menu up over the window at the point (client coordinates) through the dialog
    // runner; false without a document or menu layout.
    bool ShowContextMenu(wxWindow* window, const wxPoint& at);
    // The menu for the current selection: the menu of no selection titled with the figure's
    // name, or the selection's menu with the conversions of a single item and without what
    // cannot run for this selection. Null without a document or layout.
    std::unique_ptr<wxMenu> BuildContextMenu();
    // Inserts the conversions that apply to the single selected item, above the properties
    // entry.
    void AddConvertItems(wxMenu& menu);
    // Whether the command's update rule enables it now.
    bool IsEnabledNow(int commandId);
    // Whether any entry of the submenu of the id can run now; false without the submenu.
    bool SubmenuHasEnabledEntry(const wxMenu& menu, int submenuId);

    // --- Result switches, calculations, hidden items and markup (draw_view_results.cpp) --
    void BindResultCommands();
    // The options of the one selected result; false without a document or such a result.
    bool GetSelectedResultOptions(ktResultOptions& options) const;
    // One step "Change Output Settings": the result switch of the command set to the
    // check state; true when the options changed (a switch that changes nothing leaves
    // no step).
    bool ChangeSelectedResultOptions(int commandId, bool checked);
    // Why a result, calculation or show-hidden command is disabled now (empty when it is
    // not); nothing for other commands.
    std::optional<wxString> GetResultCommandDisabledReason(int commandId) const;
    void OnResultSwitch(wxCommandEvent& event);
    void OnUpdateResultSwitch(wxUpdateUIEvent& event);
    // The program-wide diagram size level moves so that the selected result just does not
    // fit (checked) or just fits; it persists in the configuration.
    void OnTooBigForDiagram(wxCommandEvent& event);
    void OnUpdateTooBigForDiagram(wxUpdateUIEvent& event);
    void OnStopCalculations(wxCommandEvent& event);
    void OnUpdateStopCalculations(wxUpdateUIEvent& event);
    void OnResumeCalculations(wxCommandEvent& event);
    void OnUpdateResumeCalculations(wxUpdateUIEvent& event);
    void OnShowHiddenItems(wxCommandEvent& event);
    void OnUpdateShowHiddenItems(wxUpdateUIEvent& event);
    // The icon markup of every view: program-wide, never stored, not undone.
    void OnToggleMarkup(wxCommandEvent& event);
    void OnUpdateToggleMarkup(wxUpdateUIEvent& event);

    // --- Figure gallery (draw_view_gallery.cpp) ------------------------------------------
    // "FILE_LOAD_FIGURE_FROM_DB" imports a figure chosen in the gallery's browser;
    // "TEST_LOAD_FIGURE_FROM_DB" and "TEST_LOAD_FIGURE_FROM_PELLORY" run the browser alone
    // (the latter on the online collection). Enabled while the gallery is installed.
    void BindGalleryCommands();
    void OnLoadFigureFromDB(wxCommandEvent& event);
    void OnTestLoadFigureFromDB(wxCommandEvent& event);
    void OnTestLoadFigureFromPellory(wxCommandEvent& event);
    void OnUpdateGallery(wxUpdateUIEvent& event);
    wxString GetGalleryDisabledReason(int commandId) const;
    // The figure becomes part of the document in one step "Import Figure": fitted into the
    // canvas, the labels of its points placed anew; an unsaved document takes the figure's
    // file name. False (no step) when nothing was imported.
    bool ImportGalleryFigure(const ktGalleryFigure& figure);
    // Pastes the figure data (the "XML" clipboard format's bytes), scales the new items to
    // 90 percent of the canvas in the tighter direction and centres them on it, in a step
    // "Import Figure" (nested in the caller's); into a document that holds a figure
    // already, they go beside it instead (ktPasteRules::ImportArea), never over it. The
    // imported items, left selected; none when the data were refused.
    std::vector<ktItemWeakRef> ImportClipboardFigure(const unsigned char* bytes, std::size_t count);
    // The selected items scaled about the world origin and moved so that they fill
    // 90 percent of the device rectangle in the tighter direction and sit in its centre.
    void FitSelectionInto(const wxRect& area);
    // The device rectangle of the selected items, measured as the figure is; empty when
    // there is nothing.
    wxRect GetSelectionDeviceExtent();
    // Puts the label of the point (at the world position) on the side facing away from
    // the canvas centre: outward by three quarters of the text's diagonal, the text box
    // centred there. Nothing for a point without a label.
    void PlacePointLabel(const ktItemWeakRef& point, const s_point& position);
    // The same, outward from the centre of the device rectangle `figure` (the figure the
    // point belongs to) instead of the canvas centre.
    void PlacePointLabel(const ktItemWeakRef& point, const s_point& position, const wxRect& figure);

private:
    friend class ktCanvas;

    // The view that CollectCommandIds makes: it only binds its commands.
    struct CommandTableProbe {};
    explicit ktDrawView(CommandTableProbe);
    bool OnDynamicBind(wxDynamicEventTableEntry& entry) override;
    // Undo takes back the mode's gesture or the document's last step; redo needs a step
    // to bring back and none under way.
    bool CanUndoNow() const;
    bool CanRedoNow() const;

    ViewTransform* GetCanvasTransform() const;
    void BindInputEvents();
    void BindCommands();
    void MarkModified();
    // After a zoom: scroll bars, the frame's zoom display, a repaint, and the document
    // marked modified when asked.
    void AfterZoom(bool markModified);
    // The device rectangle of the figure (of what lies inside the canvas when asked),
    // taken from what was kept while neither the figure nor the view has changed.
    wxRect GetFigureDeviceExtent(bool clipToWindow);

    std::list<ModePtr> modes_;
    std::unique_ptr<ItemShapeCache> shapeCache_;
    std::unique_ptr<ktLabelLayout> labelLayout_;
    unsigned figureDrawings_ = 0;
    ktFigureExtentCache extentCache_;
    ktItemImageSet itemImages_;
    bool drawSelectedOnly_ = false;
    wxWeakRef<ktFramePage> framePage_;
    wxWeakRef<ktCanvas> canvas_;
    // The output pane, its height while hidden (0 until first shown), and a guard against
    // the updates its own changes cause.
    std::unique_ptr<ktOutputWindow> outputWindow_;
    int outputSashPosition_ = 0;
    bool syncingOutput_ = false;
    // Set while the output pane's window is being made: making its notebook paints the
    // frame at once, and the canvas's first paint asks for the pane again.
    wxRecursionGuardFlag makingOutputWindow_ = 0;
    std::unique_ptr<ViewTransform> ownTransform_;
    bool useOwnTransform_ = false;
    bool printing_ = false;
    // Set while a picture is drawn for an export (ExportScope).
    bool exporting_ = false;
    bool altDown_ = false;
    bool controlDown_ = false;
    bool shiftDown_ = false;
    bool pointerInside_ = false;
    bool gridDirty_ = true;
    bool tempDragActive_ = false;
    bool envelopesHiddenForDrag_ = false;
    // Counts the conflict dialogs open: the idle events of their modal loops tell no
    // refused values over them.
    wxRecursionGuardFlag conflictDialogsOpen_ = 0;
    // Wheel rotation not yet used up by whole zoom steps.
    int wheelRotation_ = 0;
    // Where the scroll bars' position 0 lies; set with the scroll bars from the page.
    s_vector scrollOrigin_{HBReal(0.0), HBReal(0.0)};
    // The canvas's transform as the first placement left it, and the canvas's size then,
    // while nothing else has moved it.
    struct FirstPlacement {
        s_vector pan;
        HBReal zoom;
        s_point worldOriginOnPage;
        wxSize canvasClientSize;
        // Set when the placement framed an opened figure, from this zoom: a new size
        // frames it again from there.
        std::optional<HBReal> zoomBeforeFraming;
    };
    std::optional<FirstPlacement> firstPlacement_;
    // An opened file held no view to show: the first paint frames the figure.
    bool frameOnFirstPaint_ = false;
    void RememberFirstPlacement(std::optional<HBReal> zoomBeforeFraming = std::nullopt);
    // The first paint of an opened figure that came without its view: the world origin in
    // the middle and the whole figure shown (ShowWholeFigure).
    void FrameOpenedFigure();
    void FrameFigureFrom(const HBReal& zoom);
    bool IsStillFirstPlacement() const;
    // Centres the world origin again on a canvas whose size changed since the untouched
    // first placement; the scroll bars that the placement shows take their room from the
    // canvas without a size event, so every paint looks too.
    void KeepFirstPlacementCentred();
    // The grid tile and the grid of the last drawing.
    wxBitmap backgroundBitmap_;
    // What the tile was drawn from. A scroll marks the grid dirty; a tile that would come
    // out the same is then kept, which tells the kept background that the grid only moved.
    struct GridTileKey {
        wxSize size;
        int minorLinesX = 0;
        int minorLinesY = 0;
        wxPen majorPen;
        wxPen minorPen;
        bool operator==(const GridTileKey& other) const {
            return size == other.size && minorLinesX == other.minorLinesX && minorLinesY == other.minorLinesY &&
                   majorPen == other.majorPen && minorPen == other.minorPen;
        }
    };
    std::optional<GridTileKey> gridTileKey_;
    HBReal gridSpacingX_{0.0};
    HBReal gridSpacingY_{0.0};
    wxSize gridSubdivisions_{0, 0};
    bool gridFrozen_ = false;
    ktDisplayProperties lastGridProperties_;
    std::shared_ptr<GridZoomHandler> gridZoomHandler_;
    KeyStateReader keyStateReader_;
    ktCommandSelectionKinds selectionKinds_;
    std::set<int> commandIds_;
    ktDisplayProperties axesProperties_;
    ktDisplayProperties gridProperties_;
    // The tick parameters of each axis's last drawing, by axis flag.
    std::map<int, TickRecord> tickRecords_;
    bool ticksFrozen_ = false;
    // The axes the current paint takes from its kept background, on which context.
    struct KeptAxesPaint {
        const dvDC* screen = nullptr;
        std::vector<ktItemWeakRef> axes;
        // Rectangles that do not overlap.
        std::vector<wxRect> mend;
        // The axes kept in a picture of their own, laid over the items before them at
        // the first axis's turn, with where the world origin was for it.
        std::shared_ptr<const ktBackgroundLayer> over;
        wxPoint overOrigin;
        bool overLaid = false;
        // Set while the axes are drawn into the picture itself.
        bool drawingLayer = false;
    };
    KeptAxesPaint keptAxes_;
    // The tick numbers' fonts made lately, with their descriptions.
    mutable std::vector<std::pair<ktFontDescription, wxFont>> tickLabelFonts_;
    // Draws the axes as the draw pass would, into the kept background.
    void DrawKeptAxes(dvDC& dc, const std::vector<ktItemWeakRef>& axes);
    // Paste memory: the checksum of the last pasted figure data and how often in a row it
    // was pasted before, so that each repeated paste lands further aside.
    std::uint32_t lastPasteChecksum_ = 0;
    int pasteRepeatCount_ = 0;
    int lastPasteOffset_ = 0;
};

// Has the grid tile rendered again after every change of the view transform.
class ktDrawView::GridZoomHandler : public ktZoom::Handler {
public:
    explicit GridZoomHandler(ktDrawView* view) : view_(view) {}
    void OnZoomChanged(int flags) override;

private:
    ktDrawView* view_;
};

}  // namespace qb
