/*
 * Shows a plot's looks and bounds as rows of a property grid and copies the rows back into the
 * same data object after OK. Row names tie the steps together: BuildGrid creates a row under a
 * name, and Validate and WriteData look it up by that name. Validate keeps the dialog open while
 * the bounds are unusable, and nothing is written until the modal loop has ended with wxID_OK.
 */
#include "ui/plots/windows/plot_properties_dialog.h"

#include <algorithm>
#include <cmath>

#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/propgrid/advprops.h>

#include "doc/items/gui/display_toolkit.h"
#include "ui/plots/windows/properties_grid_rows.h"

namespace qb {

namespace {

// Prefix "GraphColor" and index 2 give "GraphColor2". BuildGrid and WriteData must form the name
// alike, or the row is not found.
wxString LayerRowName(const char* prefix, int i) { return wxString::Format(wxS("%s%d"), prefix, i); }

}  // namespace

bool ReadPlotBounds(const wxString& minX, const wxString& maxX, const wxString& minY, const wxString& maxY,
                    ktPlotBounds& bounds) {
    double x0 = 0.0;
    double x1 = 0.0;
    double y0 = 0.0;
    double y1 = 0.0;
    // The numbers go into locals first, so `bounds` keeps its old value whenever the function
    // returns false.
    if (!ParseRowDouble(minX, x0) || !ParseRowDouble(maxX, x1) || !ParseRowDouble(minY, y0) ||
        !ParseRowDouble(maxY, y1))
        return false;
    // Equal ends are refused too, as 5 to 5 would span nothing. The negated form also catches NaN,
    // for which every comparison is false.
    if (!(x0 < x1) || !(y0 < y1)) return false;
    // Bounds are an origin and an extent: X from -10 to 10 and Y from 0 to 5 become {-10, 0, 20,
    // 5}.
    bounds = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

ktPlotPropertiesDialog::ktPlotPropertiesDialog(wxWindow* parent, const ktPlotDataPtr& data, const wxSize& pixelSize,
                                               const wxString& caption)
    : wxDialogEx(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
                 wxS("dialogBox")),
      data_(data ? data : std::make_shared<ktPlotData>()), pixelSize_(pixelSize) {
    // The grid must exist before BuildGrid, which appends its rows to it.
    grid_ = AddPropertiesGrid(*this);
    BuildGrid();
    FinishPropertiesDialog(*this);
}

void ktPlotPropertiesDialog::BuildGrid() {
    const ktPlotProperties& properties = data_->properties;
    grid_->Append(new wxPropertyCategory(_("Graph Title")));
    grid_->Append(new wxStringProperty(_("Title"), wxS("GraphTitle"), properties.GetTitle()));
    // A font row carries the text colour along with the font, and ReadFontRow hands both back.
    grid_->Append(
        MakeFontRow(_("Title Font"), wxS("GraphTitleFont"), properties.GetTitleFont(), properties.GetTitleColour()));
    grid_->Append(new wxPropertyCategory(_("Axes")));
    grid_->Append(new wxColourProperty(_("Line Color"), wxS("AxesColor"), ToWxColour(properties.GetAxesColour())));
    grid_->Append(MakeLineStyleRow(_("Line Style"), wxS("AxesStyle"), properties.GetAxesStyle()));
    grid_->Append(MakeLineThicknessRow(_("Line Thickness"), wxS("AxesThickness"), properties.GetAxesWidth()));
    grid_->Append(MakeFontRow(_("Font"), wxS("AxesFont"), properties.GetAxesFont(), properties.GetAxesTextColour()));
    for (int i = 0; i < data_->GetOutputCount(); ++i) {
        // The category gets an indexed name because wxPropertyGrid would otherwise use the label
        // as the name, and two outputs called the same would clash.
        grid_->Append(new wxPropertyCategory(wxString::Format(_("Graph of %s"), data_->GetOutputName(i)),
                                             LayerRowName("Graph", i)));
        grid_->Append(new wxColourProperty(_("Color"), LayerRowName("GraphColor", i),
                                           ToWxColour(properties.GetLayerColour(i))));
        grid_->Append(MakeLineStyleRow(_("Line Style"), LayerRowName("GraphStyle", i), properties.GetLayerStyle(i)));
        grid_->Append(
            MakeLineThicknessRow(_("Line Thickness"), LayerRowName("GraphThickness", i), properties.GetLayerWidth(i)));
    }
    const ktPlotBounds& b = data_->bounds;
    grid_->Append(new wxPropertyCategory(_("Bounds")));
    grid_->Append(MakeNumberRow(_("X-Min"), wxS("MinX"), b.x));
    // The maximum is rebuilt from origin and extent: x of -10 and width 20 show as 10.
    grid_->Append(MakeNumberRow(_("X-Max"), wxS("MaxX"), b.x + b.width));
    grid_->Append(MakeNumberRow(_("Y-Min"), wxS("MinY"), b.y));
    grid_->Append(MakeNumberRow(_("Y-Max"), wxS("MaxY"), b.y + b.height));
}

bool ktPlotPropertiesDialog::Validate() {
    ktPlotBounds bounds;
    // wxDialog calls Validate when OK is pressed and stays open on false. The parsed bounds are
    // dropped here; WriteData reads the rows again.
    if (ReadPlotBounds(ReadRowText(*grid_, wxS("MinX")), ReadRowText(*grid_, wxS("MaxX")),
                       ReadRowText(*grid_, wxS("MinY")), ReadRowText(*grid_, wxS("MaxY")), bounds))
        return true;
    wxMessageBox(_("There is an error with the graph bounds.  Please make sure all min values are less than the max "
                   "values."),
                 _("Error in bounds"), wxOK | wxICON_ERROR, this);
    return false;
}

int ktPlotPropertiesDialog::ShowModal() {
    const int result = wxDialogEx::ShowModal();
    if (result == wxID_OK) WriteData();
    return result;
}

void ktPlotPropertiesDialog::WriteData() {
    ktPlotBounds bounds;
    // WriteData can also be called directly, without Validate. Bounds that fail then leave the old
    // ones in place, while the other rows are still written.
    if (ReadPlotBounds(ReadRowText(*grid_, wxS("MinX")), ReadRowText(*grid_, wxS("MaxX")),
                       ReadRowText(*grid_, wxS("MinY")), ReadRowText(*grid_, wxS("MaxY")), bounds))
        data_->bounds = bounds;
    ktPlotProperties& properties = data_->properties;
    // One variable serves all the colour reads below, so its value is used only right after a read
    // that returned true.
    ktColour colour;
    if (ReadColourRow(*grid_, wxS("AxesColor"), colour)) properties.SetAxesColour(colour);
    ktFontDescription font;
    if (ReadFontRow(*grid_, wxS("AxesFont"), font, colour)) {
        properties.SetAxesFont(font);
        properties.SetAxesTextColour(colour);
    }
    if (ReadFontRow(*grid_, wxS("GraphTitleFont"), font, colour)) {
        properties.SetTitleFont(font);
        properties.SetTitleColour(colour);
    }
    properties.SetAxesStyle(static_cast<int>(ReadRowNumber(*grid_, wxS("AxesStyle"))));
    properties.SetAxesWidth(static_cast<int>(ReadRowNumber(*grid_, wxS("AxesThickness"))));
    properties.SetTitle(ReadRowText(*grid_, wxS("GraphTitle")));
    for (int i = 0; i < data_->GetOutputCount(); ++i) {
        // An output whose colour cannot be read keeps its old colour, thickness and style
        // together, since SetLayer takes all three at once.
        if (!ReadColourRow(*grid_, LayerRowName("GraphColor", i), colour)) continue;
        properties.SetLayer(i, colour, static_cast<int>(ReadRowNumber(*grid_, LayerRowName("GraphThickness", i))),
                            static_cast<int>(ReadRowNumber(*grid_, LayerRowName("GraphStyle", i))));
    }
}

}  // namespace qb
