// The commands of the drawing tools: each builds its tool's mode for the view and installs
// it (the selection is cleared first; the tool that is current already gives the select
// mode instead). Bound for the menu, the tool buttons and the tool mark.

#include <memory>

#include "ui/drawview/command_rules.h"
#include "ui/drawview/draw_view.h"
#include "ui/modes/box_modes.h"
#include "ui/modes/draw_arc_mode.h"
#include "ui/modes/draw_curve_approximation_mode.h"
#include "ui/modes/draw_circle_mode.h"
#include "ui/modes/draw_conic_modes.h"
#include "ui/modes/draw_line_infinite_mode.h"
#include "ui/modes/draw_line_mode.h"
#include "ui/modes/draw_point_mode.h"
#include "ui/modes/draw_poly_line_mode.h"
#include "ui/modes/draw_vector_mode.h"
#include "ui/modes/expression_mode.h"
#include "ui/modes/hide_show_mode.h"
#include "ui/modes/output_box_modes.h"
#include "ui/modes/text_mode.h"

namespace qb {

// Walks one table of command names and handlers and binds every row alike, so a new tool needs a
// row here and a handler of the table's signature. Bind copies the handler pointer, so the table
// may end with the call.
void ktDrawView::BindDrawingTools() {
    const struct {
        const char* command;
        void (ktDrawView::*handler)(wxCommandEvent&);
    } tools[] = {
        {"DRAW_POINT_MODE", &ktDrawView::OnDrawPointMode},
        {"DRAW_LINE_SEGMENT_MODE", &ktDrawView::OnDrawLineSegmentMode},
        {"DRAW_LINE_VECTOR_MODE", &ktDrawView::OnDrawLineVectorMode},
        {"DRAW_CIRCLE_MODE", &ktDrawView::OnDrawCircleMode},
        {"DRAW_NGON_MODE", &ktDrawView::OnDrawNgonMode},
        {"DRAW_LINE_INFINITE_MODE", &ktDrawView::OnDrawLineInfiniteMode},
        {"DRAW_ELLIPSE_MODE", &ktDrawView::OnDrawEllipseMode},
        {"DRAW_HYPERBOLA_MODE", &ktDrawView::OnDrawHyperbolaMode},
        {"DRAW_PARABOLA_MODE", &ktDrawView::OnDrawParabolaMode},
        {"DRAW_ARC", &ktDrawView::OnDrawArc},
        {"DRAW_CURVE_APPROXIMATION", &ktDrawView::OnDrawCurveApproximation},
        {"DRAW_POLYGON_MODE", &ktDrawView::OnDrawPolygonMode},
        {"DRAW_PICTURE_MODE", &ktDrawView::OnDrawPictureMode},
        {"DRAW_PLOT_MODE", &ktDrawView::OnDrawPlotMode},
        {"DRAW_TABLE_MODE", &ktDrawView::OnDrawTableMode},
        {"DRAW_TEXT_MODE", &ktDrawView::OnDrawTextMode},
        {"VIEW_TOGGLE_SHOW", &ktDrawView::OnViewToggleShow},
        {"DRAW_EXPRESSION_MODE", &ktDrawView::OnDrawExpressionMode},
        {"DRAW_EXPRESSION_ANNOTATION_MODE", &ktDrawView::OnDrawExpressionAnnotationMode},
    };
    for (const auto& tool : tools) {
        // One id serves the three bindings below, so a button and a menu entry with this id run
        // the same command.
        const int id = CommandId(tool.command);
        // Button and menu events are both wxCommandEvent, so one handler takes either; the
        // handlers don't call Skip, which ends the search for further handlers.
        Bind(wxEVT_BUTTON, tool.handler, this, id);
        Bind(wxEVT_MENU, tool.handler, this, id);
        // The rows share this handler, so only the event's id tells it which tool is meant.
        Bind(wxEVT_UPDATE_UI, &ktDrawView::OnUpdateTool, this, id);
    }
}

// A new mode is built on each command, so no preview point or last point carries over from earlier
// use. The mode keeps the view as a plain pointer and must not outlive it.
void ktDrawView::OnDrawPointMode(wxCommandEvent& /*event*/) { InstallTool(std::make_shared<DrawPointMode>(this)); }

void ktDrawView::OnDrawLineSegmentMode(wxCommandEvent& /*event*/) {
    InstallTool(std::make_shared<DrawLineMode>(this));
}

// The vector mode derives from the segment mode and replaces the figure and the rubber band, so a
// change to the segment gesture reaches this tool too.
void ktDrawView::OnDrawLineVectorMode(wxCommandEvent& /*event*/) {
    InstallTool(std::make_shared<DrawVectorMode>(this));
}

void ktDrawView::OnDrawCircleMode(wxCommandEvent& /*event*/) { InstallTool(std::make_shared<DrawCircleMode>(this)); }

// Not the tool that chains sides into a polygon: that one is installed by OnDrawPolygonMode.
void ktDrawView::OnDrawNgonMode(wxCommandEvent& /*event*/) { InstallTool(std::make_shared<DrawNgonMode>(this)); }

void ktDrawView::OnDrawLineInfiniteMode(wxCommandEvent& /*event*/) {
    InstallTool(std::make_shared<DrawLineInfiniteMode>(this));
}

// Ellipse and hyperbola share one mode class, and the constructor argument picks the conic; the
// parabola has a class of its own.
void ktDrawView::OnDrawEllipseMode(wxCommandEvent& /*event*/) {
    InstallTool(std::make_shared<DrawCentralConicMode>(this, DrawCentralConicMode::kEllipse));
}

void ktDrawView::OnDrawHyperbolaMode(wxCommandEvent& /*event*/) {
    InstallTool(std::make_shared<DrawCentralConicMode>(this, DrawCentralConicMode::kHyperbola));
}

void ktDrawView::OnDrawParabolaMode(wxCommandEvent& /*event*/) { InstallTool(std::make_shared<DrawParabolaMode>(this)); }

void ktDrawView::OnDrawArc(wxCommandEvent& /*event*/) { InstallTool(std::make_shared<DrawArcMode>(this)); }

void ktDrawView::OnDrawCurveApproximation(wxCommandEvent& /*event*/) {
    InstallTool(std::make_shared<DrawCurveApproximationMode>(this));
}

// The sides drawn so far are held by the mode, not the document. After two sides, leaving the tool
// and coming back starts again from none: the two segments remain as steps of their own, but three
// further sides are needed to close a polygon.
void ktDrawView::OnDrawPolygonMode(wxCommandEvent& /*event*/) {
    InstallTool(std::make_shared<DrawPolyLineMode>(this));
}

void ktDrawView::OnDrawPictureMode(wxCommandEvent& /*event*/) { InstallTool(std::make_shared<PictureMode>(this)); }

void ktDrawView::OnDrawPlotMode(wxCommandEvent& /*event*/) { InstallTool(std::make_shared<PlotMode>(this)); }

void ktDrawView::OnDrawTableMode(wxCommandEvent& /*event*/) { InstallTool(std::make_shared<TableMode>(this)); }

void ktDrawView::OnDrawTextMode(wxCommandEvent& /*event*/) { InstallTool(std::make_shared<TextMode>(this)); }

// Pushed, not installed: leaving it with Escape or another tool ends it like any mode.
void ktDrawView::OnViewToggleShow(wxCommandEvent& /*event*/) { PushMode(std::make_shared<HideShowMode>(this)); }

// The same class serves the annotation command below; only the flag differs, false here and true
// there.
void ktDrawView::OnDrawExpressionMode(wxCommandEvent& /*event*/) {
    InstallTool(std::make_shared<ExpressionMode>(this, false));
}

void ktDrawView::OnDrawExpressionAnnotationMode(wxCommandEvent& /*event*/) {
    InstallTool(std::make_shared<ExpressionMode>(this, true));
}

}  // namespace qb
