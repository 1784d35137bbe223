/*
 * Draws plot and table boxes in a fixed sequence: bring the box's data up to date with its display
 * properties, paint the frame, lay out the title, then let the box's window fill the rectangle
 * that is left. That rectangle is handed from step to step and shrinks on the way. The data is
 * updated before the check whether the DC can draw, so a pass that paints nothing can still
 * refresh the box. Zoom scales the title font and is passed on to the window, and one alpha value
 * serves the frame, the title and the content.
 */
#include "ui/views/output_box_images.h"

#include <algorithm>

#include <wx/brush.h>
#include <wx/intl.h>
#include <wx/pen.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/gui/display_toolkit.h"
#include "doc/items/boxes/plot_box.h"
#include "doc/items/boxes/table_box.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/box_title.h"

namespace qb {

namespace {

// The frame: 3 pixels of black round a white box; the plot keeps 5 pixels inside it, the
// table 2.
constexpr int kOutputBoxFrameWidth = 3;
constexpr int kPlotBoxInset = 5;
constexpr int kTableBoxInset = 2;

// The clamp comes before the cast because an unsigned char would wrap: 300 would turn into 44
// instead of 255.
wxColour OutputBoxColour(const wxColour& colour, int alpha) {
    return wxColour(colour.Red(), colour.Green(), colour.Blue(), static_cast<unsigned char>(std::clamp(alpha, 0, 255)));
}

void DrawOutputBoxFrame(dvDC& dc, const wxRect& rect, int alpha) {
    dc.SetPen(wxPen(OutputBoxColour(*wxBLACK, alpha), kOutputBoxFrameWidth, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(OutputBoxColour(*wxWHITE, alpha), wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(rect, false);
}

// Draws the title (font scaled by the zoom) and answers the rectangle left below it.
wxRect DrawOutputBoxTitle(dvDC& dc, const wxRect& rect, const wxRect& inner, const ktBoxTitle& title,
                          const ktFontDescription& fontDescription, const ktColour& colour, double zoom, int alpha) {
    // With no title text or no usable font the inner rectangle goes back unchanged, so the content
    // gets the title's space as well.
    wxFont font = MakeFont(fontDescription);
    if (title.IsEmpty() || !font.IsOk()) return inner;
    // The product is cut to a whole number and kept at 1 or more: 12 points at zoom 1.5 give 18,
    // while at zoom 0.05 they would give 0.
    font.SetPointSize(std::max(1, static_cast<int>(font.GetPointSize() * zoom)));
    wxDC& toolkit = *dc.GetDC();
    dc.SetFont(font);
    // The title is fitted to the whole box, not to the inset rectangle. It is then measured as
    // fitted, so that the layout centres the text really shown.
    const ktBoxTitle shown = title.FitToWidth(toolkit, font, rect.width);
    const ktBoxTitleLayout layout = LayoutBoxTitle(rect, inner, shown.Measure(toolkit, font));
    if (layout.drawn) {
        // A title colour that was never set reads black.
        const wxColour text = ToWxColour(colour);
        shown.Draw(dc, layout.topLeft, font, OutputBoxColour(text.IsOk() ? text : *wxBLACK, alpha));
    }
    return layout.inner;
}

bool CanDrawOutputBox(const dvDC& dc, const wxRect& rect) {
    return dc.HasDC() && dc.IsDrawingEnabled() && rect.width > 0 && rect.height > 0;
}

// A zoom of zero or less would wipe out the fonts and the content scale, so it counts as 1.
double OutputBoxZoom(const ViewTransform& view) {
    const double zoom = view.GetZoom().GetValue();
    return zoom > 0.0 ? zoom : 1.0;
}

ktBoxRect ToBoxRect(const wxRect& r) { return ktBoxRect{double(r.x), double(r.y), double(r.width), double(r.height)}; }

}  // namespace

// The gap is a whole number, so titles under 10 pixels high have none. For a box of 200 by 100 at
// (0, 0) with inner (5, 5, 190, 90) and a title of 80 by 25, the gap is 2 and 29 pixels are taken:
// the title goes to (60, 2) and inner becomes (5, 34, 190, 61).
ktBoxTitleLayout LayoutBoxTitle(const wxRect& box, const wxRect& inner, const wxSize& titleSize) {
    ktBoxTitleLayout layout;
    const int gap = titleSize.y / 10;
    layout.drawn = box.width >= titleSize.x && box.height >= titleSize.y + 2 * gap;
    layout.topLeft = wxPoint(box.x + (box.width - titleSize.x) / 2, box.y + gap);
    const int taken = titleSize.y + 2 * gap;
    // The height stops at zero in a box too low for its title; callers test for that before they
    // draw the content.
    layout.inner = wxRect(inner.x, inner.y + taken, inner.width, std::max(0, inner.height - taken));
    return layout;
}

void ktPlotBoxImage::DrawContent(dvDC& dc, const ViewTransform& view, ktResizeableBox& box, const wxRect& rect) const {
    auto* plotBox = dynamic_cast<ktPlotBox*>(&box);
    if (plotBox == nullptr) return;
    const double zoom = OutputBoxZoom(view);
    plotBox->SetDrawScale(zoom);
    const ktPlotDataPtr data = plotBox->GetPlot();
    if (!data) return;
    // The box's own looks go to the curves; the curves are rebuilt only when they change
    // (or while the view still has to be fitted to them): rebuilding searches every curve's
    // range again.
    const ktPlotProperties properties = box.GetDisplayProperties().GetPlotProperties(kPlotDisplayKind);
    // A width of 0 marks bounds that are still to be fitted. The new properties must be in the
    // data before SetPlot is called with it.
    if (!(data->properties == properties) || data->bounds.width == 0.0) {
        data->properties = properties;
        plotBox->SetPlot(data);
    }
    if (!CanDrawOutputBox(dc, rect)) return;
    const int alpha = TransparencyToAlpha(box.GetDisplayProperties().GetTransparency(kPlotDisplayKind));
    wxRect inner = rect;
    // Without the frame there is no white background either, and the content starts from the full
    // rectangle instead of one 5 pixels smaller on each side.
    if (frameShown_) {
        DrawOutputBoxFrame(dc, rect, alpha);
        inner = wxRect(rect).Deflate(kPlotBoxInset);
    }
    const ktBoxTitle title = ktBoxTitle::Make(*data, properties.GetTitle(), wxGetTranslation("Plot of "));
    inner = DrawOutputBoxTitle(dc, rect, inner, title, properties.GetTitleFont(), properties.GetTitleColour(), zoom,
                               alpha);
    ktPlotWindow* window = plotBox->GetWindow();
    // The frame and the title are painted by now, so a box without a window, or with no room below
    // its title, still shows those.
    if (window == nullptr || inner.width <= 0 || inner.height <= 0) return;
    // A view of no extent (a plot of nothing) has no scales: the box stays empty.
    if (!(data->bounds.width > 0.0) || !(data->bounds.height > 0.0)) return;
    // Must wait until the title has taken its space: the view is matched to the pixel size of the
    // very rectangle the window draws into.
    data->SetView(data->bounds, inner.width, inner.height);
    window->Draw(*dc.GetDC(), ToBoxRect(inner), zoom, alpha);
}

// Unlike the plot, a table with an empty rectangle returns at once, before its scale or its data
// is touched.
void ktTableBoxImage::DrawContent(dvDC& dc, const ViewTransform& view, ktResizeableBox& box, const wxRect& rect) const {
    auto* tableBox = dynamic_cast<ktTableBox*>(&box);
    if (tableBox == nullptr || rect.width <= 0 || rect.height <= 0) return;
    const double zoom = OutputBoxZoom(view);
    tableBox->SetDrawScale(zoom);
    const ktTableDataPtr data = tableBox->GetTable();
    if (!data) return;
    // Refilling a grid evaluates every cell: only when the box's looks changed.
    const ktTableProperties properties = box.GetDisplayProperties().GetTableProperties(kTableDisplayKind);
    // There is no test of bounds as for the plot; a difference in properties is the only thing
    // here that sets the table again.
    if (!(data->properties == properties)) {
        data->properties = properties;
        tableBox->SetTable(data);
    }
    if (!CanDrawOutputBox(dc, rect)) return;
    const int alpha = TransparencyToAlpha(box.GetDisplayProperties().GetTransparency(kTableDisplayKind));
    DrawOutputBoxFrame(dc, rect, alpha);
    wxRect inner = wxRect(rect).Deflate(kTableBoxInset);
    const ktBoxTitle title = ktBoxTitle::Make(*data, properties.GetTitle(), wxGetTranslation("Table of "));
    inner = DrawOutputBoxTitle(dc, rect, inner, title, properties.GetTitleFont(), properties.GetTitleColour(), zoom,
                               alpha);
    ktTableWindow* window = tableBox->GetWindow();
    if (window == nullptr || inner.width <= 0 || inner.height <= 0) return;
    window->Draw(*dc.GetDC(), ToBoxRect(inner), tableBox->GetDrawScale(), alpha);
}

// The pin keeps the behaviour of the box family; hits on other parts lead to the plot's edit
// dialog.
std::shared_ptr<ktItemTarget> ktPlotBoxImage::CreateTarget(const ktItemWeakRef& item, const wxRect& partBounds,
                                                          int part) const {
    if (part == ktBoxLayer::kPin) return ktResizeableBoxImage::CreateTarget(item, partBounds, part);
    return std::make_shared<ktBoxDialogTarget>(item, part, ktEditDialogKind::kPlot);
}

std::shared_ptr<ktItemTarget> ktTableBoxImage::CreateTarget(const ktItemWeakRef& item, const wxRect& partBounds,
                                                           int part) const {
    if (part == ktBoxLayer::kPin) return ktResizeableBoxImage::CreateTarget(item, partBounds, part);
    return std::make_shared<ktBoxDialogTarget>(item, part, ktEditDialogKind::kTable);
}

}  // namespace qb
