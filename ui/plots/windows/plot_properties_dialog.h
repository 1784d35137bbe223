#pragma once

// ktPlotPropertiesDialog: a property grid in which the user sets how a plot looks (title and
// its font, the axes' line and font, each output's curve colour, style and thickness) and
// which region a plot box shows (its bounds). After OK the dialog writes the grid into the
// plot data it was given; Cancel or a refused OK leaves the data alone. Only the first ten
// curves have styles of their own: rows of later outputs are shown but not kept.

#include <wx/gdicmn.h>

#include "doc/items/boxes/visual_output_data.h"
#include "ui/widgets/dialog_ex.h"

class wxPropertyGrid;

namespace qb {

// The four bound texts read as numbers with MinX < MaxX and MinY < MaxY; the bounds they
// span go to `bounds`.
bool ReadPlotBounds(const wxString& minX, const wxString& maxX, const wxString& minY, const wxString& maxY,
                    ktPlotBounds& bounds);

class ktPlotPropertiesDialog : public wxDialogEx {
public:
    // The pixel size of the caller's plot view is kept for the caller; the rows show the data.
    ktPlotPropertiesDialog(wxWindow* parent, const ktPlotDataPtr& data, const wxSize& pixelSize,
                           const wxString& caption);

    // Refuses bounds that are no numbers or not strictly increasing, with a message.
    bool Validate() override;
    // After OK the grid's values go into the data.
    int ShowModal() override;
    // Writes the grid's values into the data (what OK does).
    void WriteData();

    const ktPlotDataPtr& GetData() const { return data_; }
    wxPropertyGrid* GetGrid() const { return grid_; }

private:
    void BuildGrid();

    wxPropertyGrid* grid_ = nullptr;
    ktPlotDataPtr data_;
    wxSize pixelSize_;
};

}  // namespace qb
