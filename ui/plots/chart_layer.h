#pragma once

// mpLayer: one layer of a chart window (an axis or a curve). A layer draws itself into any
// rectangle of any device context for a view and an alpha; drawing into its window is that
// form with the window's client rectangle, its view and alpha 255. The window owns its
// layers and asks them for their world bounding box when it fits its view to them.

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/pen.h>
#include <wx/string.h>

#include "ui/plots/chart_view.h"

namespace qb {

class mpWindow;

// The colour with its red, green and blue and the given alpha.
wxColour ChartColourWithAlpha(const wxColour& colour, int alpha);

class mpLayer {
public:
    mpLayer();
    mpLayer(const mpLayer&) = default;
    mpLayer& operator=(const mpLayer&) = default;
    virtual ~mpLayer() = default;

    // Whether the layer has a world extent the window fits its view to.
    virtual bool HasBBox() const { return false; }
    virtual double GetMinX() const { return 0.0; }
    virtual double GetMaxX() const { return 0.0; }
    virtual double GetMinY() const { return 0.0; }
    virtual double GetMaxY() const { return 0.0; }

    // Draws into the pixel rectangle of the context with the view; the alpha (0 to 255)
    // goes to the layer's pen and text colours, which keep it.
    virtual void Plot(wxDC& dc, const wxRect& rect, const ktChartView& view, int alpha) = 0;
    // Draws into the window: its client rectangle, its view, alpha 255.
    void Plot(wxDC& dc, const mpWindow& window);

    const wxString& GetName() const { return name_; }
    void SetName(const wxString& name) { name_ = name; }
    const wxPen& GetPen() const { return pen_; }
    void SetPen(const wxPen& pen) { pen_ = pen; }
    const wxFont& GetFont() const { return font_; }
    void SetFont(const wxFont& font) { font_ = font; }
    const wxColour& GetFontColour() const { return fontColour_; }
    void SetFontColour(const wxColour& colour) { fontColour_ = colour; }

protected:
    // Gives the pen's colour and the text colour the alpha (an invalid colour stays so).
    void ApplyAlpha(int alpha);

private:
    wxString name_;
    wxPen pen_;
    wxFont font_;
    wxColour fontColour_;
};

}  // namespace qb
