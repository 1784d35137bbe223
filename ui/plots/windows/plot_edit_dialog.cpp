/*
 * Lets the user move around a chart and change its content or looks before the data goes back to
 * its owner. The view lives in two places: the constructor pushes it from the data into the chart,
 * and StoreView pulls it back after zooming in or out, before a sub-dialog opens and on OK.
 * Commands of the tool bar and popup menu meet in OnCommand, while trace and zoom-done events
 * update the readout and the current tool.
 */
#include "ui/plots/windows/plot_edit_dialog.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include "ui/plots/dialogs/plot_dialog.h"
#include "ui/plots/plot.h"
#include "ui/plots/plot_modes.h"
#include "ui/plots/windows/plot_properties_dialog.h"
#include "ui/plots/windows/window_geometry.h"
#include "ui/widgets/xml_resource_ex.h"

namespace qb {

namespace {

// Saving and restoring must use the same prefix, or the window would not find its stored geometry.
constexpr const char* kPlotGeometryPrefix = "PlotEdit";
const wxSize kReadoutSize(140, 22);

int ToolId(const char* name) { return wxXmlResource::GetXRCID(name); }

}  // namespace

ktPlotEditDialog::ktPlotEditDialog(ktDoc* doc, wxWindow* parent, const wxString& title, const wxSize& size,
                                   const ktPlotDataPtr& data, const ktPlotBounds& viewBox, const wxSize& pixelSize)
    : wxDialogEx(parent, wxID_ANY, title, wxDefaultPosition, size,
                 wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX, wxS("dialogBox")),
      doc_(doc), data_(data ? data : std::make_shared<ktPlotData>()) {
    BuildPopupMenu();
    BuildLayout();
    // wxWidgets sends tool bar clicks as menu events, so this one binding serves the bar and the
    // popup menu, whose entries share the same ids.
    Bind(wxEVT_MENU, &ktPlotEditDialog::OnCommand, this);
    Bind(wxEVT_RIGHT_DOWN, &ktPlotEditDialog::OnPlotMouse, this);
    Bind(ktEVT_PLOT_TRACE, &ktPlotEditDialog::OnTrace, this);
    Bind(ktEVT_PLOT_ZOOM_DONE, &ktPlotEditDialog::OnZoomDone, this);
    SelectTool(ToolId("PE_TRACE_MODE"));
    plot_->SetTraceMode();
    // viewBox may refer to the data's own bounds, as EditPlotBox passes them, so it is used before
    // SetView works on that data.
    plot_->SetWorldViewBox(viewBox);
    pixelSize_ = pixelSize;
    RestoreWindowGeometry(*this, kPlotGeometryPrefix);
    // The chart starts at the box's scale, the box's region framed in its middle.
    if (data_->bounds.width > 0.0 && data_->bounds.height > 0.0 && pixelSize_.x > 0 && pixelSize_.y > 0)
        data_->SetView(data_->bounds, pixelSize_.x, pixelSize_.y);
    plot_->SetScaleX(data_->scaleX);
    plot_->UpdateAll();
    // A scaleY of 0 is not passed on, and the chart keeps the vertical scale it has after
    // SetScaleX.
    if (data_->scaleY != 0.0) plot_->SetScaleY(data_->scaleY);
    plot_->UpdateAll();
    plot_->SetPos(data_->centreX, data_->centreY);
    plot_->UpdateAll();
}

// The window still exists here, since the base destructor runs later. Geometry is saved after
// Cancel as well as OK.
ktPlotEditDialog::~ktPlotEditDialog() { SaveWindowGeometry(*this, kPlotGeometryPrefix); }

void ktPlotEditDialog::BuildLayout() {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    toolBar_ = LoadToolkitToolBar(this, wxS("PLOT_EDIT_TOOLBAR"));
    if (toolBar_ != nullptr) {
        toolBar_->Realize();
        top->Add(toolBar_, 1, wxEXPAND);
    } else {
        // Without a tool bar the spacer still pushes the readout to the right end.
        top->AddStretchSpacer(1);
    }
    readout_ = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, kReadoutSize,
                              wxTE_READONLY | wxTE_RIGHT | wxBORDER_NONE, wxDefaultValidator, wxS("text"));
    if (toolBar_ != nullptr) readout_->SetBackgroundColour(toolBar_->GetBackgroundColour());
    // The readout sits at the right end of the bar's row.
    top->Add(readout_, 0, wxTOP, 8);
    sizer->Add(top, 0, wxEXPAND);
    plot_ = new ktPlot(this, data_, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE);
    sizer->Add(plot_, 1, wxEXPAND);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL | wxNO_DEFAULT), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 4);
    SetSizer(sizer);
}

void ktPlotEditDialog::BuildPopupMenu() {
    popup_.Append(ToolId("PE_TRACE_MODE"), _("Trace"), _("Trace"));
    popup_.Append(ToolId("PE_PAN_MODE"), _("Pan"), _("Pan"));
    popup_.Append(ToolId("PE_ZOOM_IN"), _("Zoom in"), _("Zoom in"));
    popup_.Append(ToolId("PE_ZOOM_OUT"), _("Zoom out"), _("Zoom out"));
    popup_.Append(ToolId("PE_ZOOM_SELECTION"), _("Zoom box"), _("Zoom box"));
    popup_.AppendSeparator();
    popup_.Append(ToolId("PE_PROPERTIES"), _("Properties..."), _("Set Graph Properties"));
}

int ktPlotEditDialog::ShowModal() {
    const int result = wxDialogEx::ShowModal();
    if (result == wxID_OK) {
        // StoreView goes first because the bounds are asked of data_, which must hold the chart's
        // present scales and centre. This also picks up a pan, which no handler here stores. The
        // box's pixel size counts, not the window's: at scale 20 a box 400 pixels wide shows 20
        // units, however large the window is.
        StoreView();
        data_->bounds = data_->GetView(pixelSize_.x, pixelSize_.y);
    }
    return result;
}

void ktPlotEditDialog::SelectTool(int toolId) {
    if (toolBar_ == nullptr) return;
    for (const char* name : {"PE_PAN_MODE", "PE_TRACE_MODE", "PE_ZOOM_SELECTION"}) {
        if (toolBar_->FindById(ToolId(name)) != nullptr) toolBar_->ToggleTool(ToolId(name), false);
    }
    if (toolBar_->FindById(toolId) != nullptr) toolBar_->ToggleTool(toolId, true);
}

void ktPlotEditDialog::StoreView() {
    // Leaves the bounds alone; ShowModal works them out on OK.
    const ktChartView& view = plot_->GetView();
    data_->scaleX = view.scaleX;
    data_->scaleY = view.scaleY;
    data_->centreX = view.centreX;
    data_->centreY = view.centreY;
}

void ktPlotEditDialog::OnCommand(wxCommandEvent& event) {
    const int id = event.GetId();
    if (id == ToolId("PE_ZOOM_IN")) {
        plot_->ZoomIn();
        StoreView();
    } else if (id == ToolId("PE_ZOOM_OUT")) {
        plot_->ZoomOut();
        StoreView();
    } else if (id == ToolId("PE_PAN_MODE")) {
        SelectTool(id);
        plot_->SetPanMode();
    } else if (id == ToolId("PE_ZOOM_SELECTION")) {
        SelectTool(id);
        plot_->SetZoomBoxMode();
    } else if (id == ToolId("PE_TRACE_MODE")) {
        SelectTool(id);
        plot_->SetTraceMode();
    } else if (id == ToolId("PE_EDIT_PLOT")) {
        EditContent();
    } else {
        // Every other command of the bar or the menu asks for the properties.
        EditProperties();
    }
}

void ktPlotEditDialog::OnPlotMouse(wxMouseEvent& event) {
    if (event.GetEventObject() != plot_) {
        event.Skip();
        return;
    }
    // The event's position is relative to the chart, so the menu must pop up through plot_;
    // through the dialog it would be shifted by the chart's offset.
    plot_->PopupMenu(&popup_, event.GetPosition());
}

// ChangeValue, unlike SetValue, sends no text event.
void ktPlotEditDialog::OnTrace(wxCommandEvent& event) { readout_->ChangeValue(event.GetString()); }

void ktPlotEditDialog::OnZoomDone(wxCommandEvent&) {
    // A box zoom serves once, then trace mode returns. The pressed tool and the chart's mode are
    // set separately, so a switch needs both calls.
    SelectTool(ToolId("PE_TRACE_MODE"));
    plot_->SetTraceMode();
}

void ktPlotEditDialog::EditContent() {
    StoreView();
    ktPlotDialog dialog(doc_, this, _("Edit Plot"));
    dialog.RunEdit(data_);
    SetTitle(data_->GetDefaultTitle());
    plot_->SetPlotData(data_);
}

void ktPlotEditDialog::EditProperties() {
    StoreView();
    ktPlotPropertiesDialog dialog(this, data_, plot_->GetClientSize(), _("Properties of ") + data_->GetDefaultTitle());
    if (dialog.ShowModal() != wxID_OK) return;
    data_ = dialog.GetData();
    // New bounds are what the box is to show: the chart frames them at the box's scale.
    if (pixelSize_.x > 0 && pixelSize_.y > 0) data_->SetView(data_->bounds, pixelSize_.x, pixelSize_.y);
    plot_->SetWorldViewBox(data_->bounds);
    plot_->SetPlotData(data_);
    SetTitle(data_->GetDefaultTitle());
}

}  // namespace qb
