// The draw view's figure gallery commands: importing a figure from the gallery into the
// document (fitted into the canvas, the labels of its points placed anew), and the
// developer's commands that open the browser alone. The browser itself lives above the
// view and is reached through ktFigureGalleryServices.

#include <algorithm>
#include <cmath>
#include <vector>

#include <wx/intl.h>

#include "doc/items/label.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "ui/draw/dv_dc.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/figure_gallery_services.h"
#include "ui/drawview/item_shape_cache.h"
#include "ui/drawview/paste_rules.h"
#include "ui/drawview/select_pasted_items_visitor.h"
#include "ui/views/label_image.h"

namespace qb {

namespace {

constexpr const char* kGalleryMissingReason = wxTRANSLATE("The figure gallery is not part of the program yet.");

// The share of the canvas an imported figure fills in its tighter direction.
constexpr double kImportFill = 0.9;
constexpr int kFitPasses = 4;
constexpr double kFitTolerance = 0.01;
// Pixels between a figure the document holds and one imported beside it.
constexpr int kImportGap = 24;

// The centre of a device rectangle by integer halving.
wxPoint CentreOf(const wxRect& r) { return {r.x + (r.width - 1) / 2, r.y + (r.height - 1) / 2}; }

}  // namespace

void ktDrawView::BindGalleryCommands() {
    const auto bindCommand = [this](const char* name, void (ktDrawView::*handler)(wxCommandEvent&)) {
        Bind(wxEVT_MENU, handler, this, CommandId(name));
        Bind(wxEVT_UPDATE_UI, &ktDrawView::OnUpdateGallery, this, CommandId(name));
    };
    bindCommand("FILE_LOAD_FIGURE_FROM_DB", &ktDrawView::OnLoadFigureFromDB);
    bindCommand("TEST_LOAD_FIGURE_FROM_DB", &ktDrawView::OnTestLoadFigureFromDB);
    bindCommand("TEST_LOAD_FIGURE_FROM_PELLORY", &ktDrawView::OnTestLoadFigureFromPellory);
}

void ktDrawView::OnUpdateGallery(wxUpdateUIEvent& event) {
    event.Enable(GetDoc() != nullptr && ktFigureGalleryServices::Get() != nullptr);
}

wxString ktDrawView::GetGalleryDisabledReason(int commandId) const {
    const bool galleryCommand = commandId == CommandId("FILE_LOAD_FIGURE_FROM_DB") ||
                                commandId == CommandId("TEST_LOAD_FIGURE_FROM_DB") ||
                                commandId == CommandId("TEST_LOAD_FIGURE_FROM_PELLORY");
    if (!galleryCommand || ktFigureGalleryServices::Get() != nullptr) return wxString();
    return wxGetTranslation(kGalleryMissingReason);
}

void ktDrawView::OnLoadFigureFromDB(wxCommandEvent& /*event*/) {
    ktFigureGalleryServices* gallery = ktFigureGalleryServices::Get();
    if (!GetDoc() || !gallery) return;
    const std::optional<ktGalleryFigure> figure =
        gallery->RunFigureBrowser(*this, ktFigureGalleryServices::BrowserMode::kGallery);
    if (figure) ImportGalleryFigure(*figure);
}

void ktDrawView::OnTestLoadFigureFromDB(wxCommandEvent& /*event*/) {
    // The browser alone: nothing reaches the document.
    if (ktFigureGalleryServices* gallery = ktFigureGalleryServices::Get(); gallery && GetDoc())
        gallery->RunFigureBrowser(*this, ktFigureGalleryServices::BrowserMode::kGallery);
}

void ktDrawView::OnTestLoadFigureFromPellory(wxCommandEvent& /*event*/) {
    // The online collection: its import opens a document of its own.
    if (ktFigureGalleryServices* gallery = ktFigureGalleryServices::Get(); gallery && GetDoc())
        gallery->RunFigureBrowser(*this, ktFigureGalleryServices::BrowserMode::kCollection);
}

bool ktDrawView::ImportGalleryFigure(const ktGalleryFigure& figure) {
    ktDoc* doc = GetDoc();
    if (!doc) return false;
    std::vector<ktItemWeakRef> imported;
    {
        ktDoc::CommandScope step(doc, wxGetTranslation(wxS("Import Figure")));
        imported = ImportClipboardFigure(figure.figureData.data(), figure.figureData.size());
        // Only the imported points get new label places: those of the figure the document
        // held keep theirs, even where an old point shares a coordinate with a new one.
        // Outward from the imported figure's own middle, which lies beside a figure that
        // was there.
        std::vector<s_point> positions(imported.size());
        wxRect importedArea;
        const ViewTransform* transform = GetTransform();
        for (std::size_t i = 0; i < imported.size(); ++i) {
            const ktItemPtr point = imported[i].lock();
            if (!point || !dynamic_cast<ktPoint*>(point.get()) || !point->GetPosition(positions[i]) || !transform)
                continue;
            const wxRect dot(transform->WorldToDevicePoint(positions[i]), wxSize(1, 1));
            importedArea = importedArea.IsEmpty() ? dot : importedArea.Union(dot);
        }
        for (std::size_t i = 0; i < imported.size(); ++i) {
            const ktItemPtr point = imported[i].lock();
            if (point && dynamic_cast<ktPoint*>(point.get()) && !importedArea.IsEmpty())
                PlacePointLabel(imported[i], positions[i], importedArea);
        }
        if (imported.empty()) return false;
        if (!doc->IsSavedYet() && !figure.fileName.empty()) doc->SetFilename(figure.fileName, false);
        doc->Modify(true);
        step.SetDiscard(false);
    }
    doc->RefreshViews();
    doc->UpdateAllViews();
    return true;
}

std::vector<ktItemWeakRef> ktDrawView::ImportClipboardFigure(const unsigned char* bytes, std::size_t count) {
    ktDoc* doc = GetDoc();
    if (!doc) return {};
    ktDoc::CommandScope step(doc, wxGetTranslation(wxS("Import Figure")));
    ktSelectPastedItemsVisitor visitor;
    visitor.SetPhase(ktSelectPastedItemsVisitor::kRecordBefore);
    doc->VisitItems(visitor, false);
    doc->DeselectAll();
    // The figure the document holds already: the imported one goes beside it.
    const wxRect occupied = GetFigureDeviceExtent(false);
    if (!PasteFigureData(bytes, count)) return {};
    // Exactly the imported items are selected now, labels included: they scale and move
    // together.
    visitor.SetPhase(ktSelectPastedItemsVisitor::kSelectPasted);
    doc->VisitItems(visitor, false);
    doc->MarkSelectionOutOfDate();
    bool beyondCanvas = false;
    FitSelectionInto(ktPasteRules::ImportArea(GetCanvasClientSize(), occupied, kImportGap, beyondCanvas));
    // Without room beside the figure on the canvas, the view shows both figures.
    if (beyondCanvas) ZoomToFit();
    visitor.SetPhase(ktSelectPastedItemsVisitor::kDeselectMarkers);
    doc->VisitItems(visitor, false);
    doc->MarkSelectionOutOfDate();
    doc->RefreshViews();
    step.SetDiscard(visitor.GetPasted().empty());
    return visitor.GetPasted();
}

void ktDrawView::FitSelectionInto(const wxRect& area) {
    ktDoc* doc = GetDoc();
    const ViewTransform* transform = GetTransform();
    if (!doc || !transform || !canvas_ || area.IsEmpty()) return;
    const wxSize fill(static_cast<int>(area.width * kImportFill), static_cast<int>(area.height * kImportFill));
    // Point marks and label texts keep their size while the geometry scales, so one scaling
    // misses the mark for a tiny figure: a few passes settle it.
    for (int pass = 0; pass < kFitPasses; ++pass) {
        const wxRect extent = GetSelectionDeviceExtent();
        if (extent.width == 0 || extent.height == 0) break;
        const double factor = std::min(static_cast<double>(fill.x) / extent.width,
                                       static_cast<double>(fill.y) / extent.height);
        if (!(factor > 0) || !std::isfinite(factor) || std::abs(factor - 1.0) < kFitTolerance) break;
        doc->ScaleSelectedItems(factor);
        doc->SolveAndRefresh(false);
    }
    const wxRect extent = GetSelectionDeviceExtent();
    if (extent.IsEmpty()) return;
    const wxPoint from = CentreOf(extent);
    const wxPoint to = CentreOf(area);
    const wxSize shift(to.x - from.x, to.y - from.y);
    if (shift.x == 0 && shift.y == 0) return;
    const s_vector world = transform->DeviceToWorldVector(shift);
    const s_vector page = transform->DeviceToPageVector(shift);
    const s_point origin(HBReal(0.0), HBReal(0.0));
    doc->DragSelection(origin, s_point(world.x, world.y), origin, s_point(page.x, page.y));
}

void ktDrawView::PlacePointLabel(const ktItemWeakRef& point, const s_point& position) {
    PlacePointLabel(point, position, wxRect(GetCanvasClientSize()));
}

void ktDrawView::PlacePointLabel(const ktItemWeakRef& point, const s_point& position, const wxRect& figure) {
    ktDoc* doc = GetDoc();
    const ViewTransform* transform = GetTransform();
    if (!doc || !transform || !canvas_) return;
    const ktItemLock<ktLabel> label(doc->FindLabelForPoint(point));
    if (!label) return;
    // Outward from the figure's centre, so that the label stands clear of the figure.
    const s_point centre = transform->DeviceToWorld(CentreOf(figure));
    double ux = position.x.GetValue() - centre.x.GetValue();
    double uy = position.y.GetValue() - centre.y.GetValue();
    const double distance = std::hypot(ux, uy);
    if (!(distance > 1e-12) || !std::isfinite(distance)) {
        ux = 1.0;
        uy = 0.0;
    } else {
        ux /= distance;
        uy /= distance;
    }
    const std::shared_ptr<dvDC> dc = CreateClientDC(true, true);
    if (!dc) return;
    ktLabelImage::SetLabelFont(*dc, *label, transform);
    const wxSize text = dc->TextExtent(wxString(label->GetText()));
    const s_vector box = transform->DeviceToWorldVector(text);
    const double bx = box.x.GetValue();
    const double by = box.y.GetValue();
    // Three quarters of the text box's diagonal outward, then back by half the box, so
    // that the box is centred there.
    const double reach = 0.75 * std::hypot(bx, by);
    const s_point at(HBReal(position.x.GetValue() + ux * reach - 0.5 * bx),
                     HBReal(position.y.GetValue() + uy * reach - 0.5 * by));
    label->MoveAttachedTo(at, false);
}

}  // namespace qb
