#pragma once

// ktPlotEditDialog: a plot box's chart in a resizable window with a tool bar, a coordinate
// readout and a popup menu. The user pans, zooms to a box and traces (the chart's modes),
// zooms in and out, changes what the plot shows (the plot dialog) and how it looks (the
// plot properties dialog). The region the box shows is framed in the chart (the view box);
// after OK the data takes the chart's view, so that the box shows what the frame holds.
//
// The window edits the plot data it is given; its caller decides what to keep (the plot
// box hands it a copy and takes it back only after OK).

#include <wx/menu.h>

#include "doc/items/boxes/visual_output_data.h"
#include "ui/widgets/dialog_ex.h"

class wxTextCtrl;
class wxToolBar;

namespace qb {

class ktDoc;
class ktPlot;

class ktPlotEditDialog : public wxDialogEx {
public:
    // `viewBox` is the world rectangle the box shows, `pixelSize` the size of the box's
    // chart area in pixels.
    ktPlotEditDialog(ktDoc* doc, wxWindow* parent, const wxString& title, const wxSize& size,
                     const ktPlotDataPtr& data, const ktPlotBounds& viewBox, const wxSize& pixelSize);
    ~ktPlotEditDialog() override;

    // After OK the data takes the chart's view: its scales, centre and the bounds a box of
    // the pixel size shows there.
    int ShowModal() override;

    // Toggles the three mode tools off, then the given one on.
    void SelectTool(int toolId);

    ktPlot* GetPlot() const { return plot_; }
    wxToolBar* GetToolBar() const { return toolBar_; }
    wxTextCtrl* GetReadout() const { return readout_; }
    wxMenu& GetPopupMenu() { return popup_; }
    const ktPlotDataPtr& GetData() const { return data_; }

private:
    void BuildLayout();
    void BuildPopupMenu();
    // The data takes the chart's scales and centre.
    void StoreView();

    void OnCommand(wxCommandEvent& event);
    void OnPlotMouse(wxMouseEvent& event);
    void OnTrace(wxCommandEvent& event);
    void OnZoomDone(wxCommandEvent& event);
    void EditContent();
    void EditProperties();

    ktDoc* doc_;
    ktPlotDataPtr data_;
    wxSize pixelSize_;
    wxToolBar* toolBar_ = nullptr;
    wxTextCtrl* readout_ = nullptr;
    ktPlot* plot_ = nullptr;
    wxMenu popup_;
};

}  // namespace qb
