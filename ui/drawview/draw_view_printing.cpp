// Printing the figure: the page drawn for a printer, the printout that scales it, and the
// page setup, print and print preview commands.

#include <algorithm>
#include <cmath>
#include <memory>

#include <wx/image.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/intl.h>
#include <wx/printdlg.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/display/display_property_keys.h"
#include "doc/items/item.h"
#include "doc/items/item_visitor.h"
#include "doc/items/boxes/picture.h"
#include "doc/model/doc.h"
#include "ui/draw/dv_dc.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view_printout.h"
#include "ui/drawview/figure_visitors.h"
#include "ui/drawview/item_shape_cache.h"
#include "ui/drawview/page_setup_dialog.h"
#include "ui/modes/select_mode.h"
#include "ui/widgets/graphics/gcdc_ex.h"

namespace qb {

// --- Transparency -----------------------------------------------------------------------

namespace {

// A preview is never smaller than this: the control bar and a page that can be read.
constexpr int kPreviewMinimumWidth = 600;
constexpr int kPreviewMinimumHeight = 500;

// Three quarters of the main window, at least the least size, at most the display.
wxSize PreviewFrameSize(wxWindow* canvas) {
    wxSize size(kPreviewMinimumWidth, kPreviewMinimumHeight);
    if (const wxWindow* top = canvas ? wxGetTopLevelParent(canvas) : nullptr)
        size.IncTo(top->GetSize() * 3 / 4);
    const int index = canvas ? wxDisplay::GetFromWindow(canvas) : wxNOT_FOUND;
    const wxRect display = wxDisplay(index == wxNOT_FOUND ? 0U : static_cast<unsigned>(index)).GetClientArea();
    if (display.width > 0 && display.height > 0) size.DecTo(display.GetSize());
    return size;
}

// Whether some item is drawn with transparency: a display kind that has the transparency
// property and an item whose transparency for it is above 0.
class HasAlphaVisitor : public ktItemVisitor {
public:
    void Visit(ktItem& item, const ktItemWeakRef& /*self*/) override {
        const int kind = item.GetDisplayKind();
        if (!GetDisplayPropertyMask(kind).Test(kTransparencyFlag)) return;
        if (item.GetDisplayProperties().GetTransparency(kind) > 0) found_ = true;
    }
    // A picture shows through where it is faded, or where its image is transparent.
    void VisitPicture(ktPicture& item, const ktItemWeakRef& /*self*/) override {
        if (item.GetDisplayProperties().GetTransparency(item.GetDisplayKind()) > 0) found_ = true;
        const ktCachedImagePtr image = item.GetImage();
        if (image && (image->HasAlpha() || image->HasMask())) found_ = true;
    }
    bool Found() const { return found_; }

private:
    bool found_ = false;
};

}  // namespace

int ktDrawView::CheckTransparency(ktDoc* document) {
    if (document == nullptr) return Printout::kDirectMode;
    HasAlphaVisitor visitor;
    document->VisitItems(visitor, false);
    return visitor.Found() ? Printout::kPictureMode : Printout::kDirectMode;
}

// --- The printed page ---------------------------------------------------------------------

namespace {

// Whatever way DrawPage ends, the screen's transform is current again, the curves follow
// it and no printed shapes are left for picking.
class PrintingScope {
public:
    PrintingScope(ktDrawView& view, bool& printing, ktDrawView::ItemShapeCache& shapes)
        : view_(view), printing_(printing), shapes_(shapes) {
        printing_ = true;
    }
    ~PrintingScope() {
        if (ktDoc* doc = view_.GetDoc()) doc->InvalidateCurveCaches();
        shapes_.Clear();
        view_.UseCanvasTransform();
        printing_ = false;
    }
    PrintingScope(const PrintingScope&) = delete;
    PrintingScope& operator=(const PrintingScope&) = delete;

private:
    ktDrawView& view_;
    bool& printing_;
    ktDrawView::ItemShapeCache& shapes_;
};

}  // namespace

void ktDrawView::DrawPage(wxDC& device, double scale, Printout* printout) {
    const PrintingScope scope(*this, printing_, *shapeCache_);
    int screenX = 96;
    int screenY = 96;
    if (printout != nullptr) printout->GetPPIScreen(&screenX, &screenY);
    SetUpOutputTransform(screenX, screenY);
    device.SetUserScale(scale, scale);
    ktDoc* doc = GetDoc();
    ViewTransform* t = GetTransform();
    if (!doc || !t) return;
    doc->InvalidateCurveCaches();

    // The figure sits on the printed page as on the paper of the page setup, centred.
    int pageWidthMM = 0;
    int pageHeightMM = 0;
    if (printout != nullptr) printout->GetPageSizeMM(&pageWidthMM, &pageHeightMM);
    const ktPageSize paper = doc->GetPageSetupData().GetOrientedPaperSize();
    t->Pan(s_vector(HBReal(-((paper.width - pageWidthMM) / 2)), HBReal(-((paper.height - pageHeightMM) / 2))));

    const ktDisplayProperties props;
    dvDC dc(&device);
    shapeCache_->Clear();
    const ModePtr mode = GetMode();
    auto* selectMode = dynamic_cast<SelectMode*>(mode.get());
    // The first pass only records the shapes that the second pass's highlights are drawn
    // from; only the second reaches the paper.
    for (const bool record : {true, false}) {
        DrawVisitor visitor(this, &dc, record, false);
        dc.SetDrawingEnabled(!record);
        wxRect page;
        wxRect printable;
        const bool clipped = GetPageDeviceRects(page, printable);
        if (clipped) {
            dc.PushClippingRegion(printable);
            dc.SetViewRect(printable);
            t->SetVisibleDeviceRect(page);
        }
        DrawGrid(dc, props, true);
        if (selectMode != nullptr) selectMode->DrawSystemVariables(dc, t);
        doc->VisitItems(visitor, true);
        if (clipped) dc.PopClippingRegion();
    }
    dc.SetDrawingEnabled(true);
}

// --- The printout ------------------------------------------------------------------------

namespace {

// A printer's full resolution would make the picture of a page enormous (at 720 dots per
// inch an A4 page is fifty million pixels, hundreds of megabytes in a PostScript job); at
// this resolution a figure looks as sharp on paper and the job stays small and quick.
constexpr int kPictureDotsPerInch = 300;

// The smallest rectangle holding every pixel of the picture that is not white; empty on a
// white picture. Only that part needs to reach the paper, which is white already.
wxRect InkedRect(const wxImage& image) {
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    const unsigned char* data = image.GetData();
    int left = width;
    int right = -1;
    int top = height;
    int bottom = -1;
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = data + static_cast<size_t>(y) * static_cast<size_t>(width) * 3;
        int first = 0;
        while (first < width && (row[3 * first] & row[3 * first + 1] & row[3 * first + 2]) == 0xFF) ++first;
        if (first == width) continue;
        int last = width - 1;
        while ((row[3 * last] & row[3 * last + 1] & row[3 * last + 2]) == 0xFF) --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    return right < 0 ? wxRect() : wxRect(left, top, right - left + 1, bottom - top + 1);
}

// The device's user scale as it was, whatever way the drawing ends.
class UserScaleScope {
public:
    explicit UserScaleScope(wxDC& device) : device_(device) { device_.GetUserScale(&x_, &y_); }
    ~UserScaleScope() { device_.SetUserScale(x_, y_); }
    UserScaleScope(const UserScaleScope&) = delete;
    UserScaleScope& operator=(const UserScaleScope&) = delete;

private:
    wxDC& device_;
    double x_ = 1.0;
    double y_ = 1.0;
};

}  // namespace

bool ktDrawView::Printout::PrintThroughPicture(wxDC& device, ktDrawView& view, double scale) {
    int width = 0;
    int height = 0;
    GetPageSizePixels(&width, &height);
    int printerX = 0;
    int printerY = 0;
    GetPPIPrinter(&printerX, &printerY);
    // Picture pixels per page pixel: the printer's own dots up to the picture's resolution.
    const double shrink = printerX > kPictureDotsPerInch ? double{kPictureDotsPerInch} / printerX : 1.0;
    const wxSize size(static_cast<int>(std::ceil(width * shrink)), static_cast<int>(std::ceil(height * shrink)));
    wxBitmap picture(size, 24);
    if (!picture.IsOk()) return false;
    {
        wxMemoryDC memory(picture);
        wxGCDCEx smooth(memory);
        smooth.GetImplEx(memory);
        smooth.SetBackground(*wxWHITE_BRUSH);
        smooth.Clear();
        view.DrawPage(smooth, scale * shrink, this);
    }
    const wxImage image = picture.ConvertToImage();
    if (!image.IsOk()) return false;
    const wxRect inked = InkedRect(image);
    if (inked.IsEmpty()) return true;
    const UserScaleScope keep(device);
    device.SetUserScale(1.0 / shrink, 1.0 / shrink);
    device.DrawBitmap(wxBitmap(image.GetSubImage(inked)), inked.GetTopLeft(), false);
    return true;
}

ktDrawView::Printout::Printout(ktDrawView* view, const wxString& title, int mode)
    : wxPrintout(title), view_(view), mode_(mode) {}

void ktDrawView::Printout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    *minPage = 1;
    *maxPage = 1;
    *pageFrom = 1;
    *pageTo = 1;
}

double ktDrawView::Printout::GetDrawingScale() const {
    wxDC* dc = GetDC();
    int pageWidth = 0;
    int pageHeight = 0;
    GetPageSizePixels(&pageWidth, &pageHeight);
    int printerX = 0;
    int printerY = 0;
    GetPPIPrinter(&printerX, &printerY);
    int screenX = 0;
    int screenY = 0;
    GetPPIScreen(&screenX, &screenY);
    if (dc == nullptr || pageWidth <= 0 || screenX <= 0) return 0.0;
    int width = 0;
    int height = 0;
    dc->GetSize(&width, &height);
    // Single precision, as the toolkit's printing examples compute it.
    const float share = static_cast<float>(width) / static_cast<float>(pageWidth);
    const float resolution = static_cast<float>(printerX) / static_cast<float>(screenX);
    return static_cast<double>(share * resolution);
}

bool ktDrawView::Printout::OnPrintPage(int /*page*/) {
    wxDC* dc = GetDC();
    ktDrawView* view = view_.get();
    // Nothing to draw is no reason to stop the job.
    if (dc == nullptr || view == nullptr) return true;
    const double scale = GetDrawingScale();
    if (scale <= 0.0) return true;
    switch (mode_) {
        case kPreviewMode:
            if (auto* memory = dynamic_cast<wxMemoryDC*>(dc)) {
                wxGCDCEx smooth(*memory);
                smooth.GetImplEx(*memory);
                view->DrawPage(smooth, scale, this);
            } else {
                view->DrawPage(*dc, scale, this);
            }
            break;
        case kPictureMode:
            if (!PrintThroughPicture(*dc, *view, scale)) view->DrawPage(*dc, scale, this);
            break;
        default:
            view->DrawPage(*dc, scale, this);
            break;
    }
    return true;
}

std::unique_ptr<ktDrawView::Printout> ktDrawView::CreatePrintout(int mode) {
    const ktDoc* doc = GetDoc();
    const wxString title = doc ? doc->GetFilename() : wxString();
    return std::make_unique<Printout>(this, title, mode == -1 ? Printout::kDirectMode : mode);
}

// --- Commands ------------------------------------------------------------------------------

void ktDrawView::OnPageSetup(wxCommandEvent& /*event*/) {
    ktDoc* doc = GetDoc();
    if (!doc) return;
    ktPageSetupData data = doc->GetPageSetupData();
    wxWindow* parent = GetCanvas() ? wxGetTopLevelParent(GetCanvas()) : nullptr;
    if (!ktDialogRunner::Get().EditPageSetup(parent, data)) return;
    // Accepting the dialog counts as a change even when nothing was edited.
    MarkModified();
    doc->SetPageSetupData(data);
    doc->UpdateAllViews();
}

void ktDrawView::OnPrint(wxCommandEvent& /*event*/) {
    ktDoc* doc = GetDoc();
    if (!doc) return;
    const int mode = CheckTransparency(doc);
    wxPrintDialogData dialogData(MakePrintData(doc->GetPageSetupData()));
    const std::unique_ptr<Printout> printout = CreatePrintout(mode);
    // A cancel by the user is no error.
    if (ktDialogRunner::Get().RunPrintJob(GetCanvas(), dialogData, *printout) == wxPRINTER_ERROR)
        ktDialogRunner::Get().ShowMessage(nullptr, _("Printing error"), _("Printing"), wxOK);
}

void ktDrawView::OnPrintPreview(wxCommandEvent& /*event*/) {
    ktDoc* doc = GetDoc();
    if (!doc) return;
    wxPrintDialogData dialogData(MakePrintData(doc->GetPageSetupData()));
    const int mode = CheckTransparency(doc);
    std::unique_ptr<wxPrintPreviewBase> made = ktDialogRunner::Get().MakePrintPreview(
        CreatePrintout(Printout::kPreviewMode).release(), CreatePrintout(mode).release(), dialogData);
    if (!made || !made->IsOk()) {
        // Without a usable printer the toolkit cannot lay out a preview page: an empty
        // preview window would tell the user nothing.
        ktDialogRunner::Get().ShowMessage(nullptr, _("Printing error"), _("Printing"), wxOK);
        return;
    }
    // The frame owns the preview from here on.
    wxPrintPreviewBase* preview = made.release();
    constexpr long kPreviewFrameStyle = wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT;
    const wxSize size = PreviewFrameSize(GetCanvas());
    auto* frame = new wxPreviewFrame(preview, GetCanvas(), _("Print Preview"), wxDefaultPosition, size,
                                     kPreviewFrameStyle, wxS("frame"));
    frame->Initialize();
    // Under a window manager a preview opened after another had been closed came out as a
    // strip of its control bar alone: the size is given again once the bar and the page
    // are laid out, and the least size keeps the page from collapsing (with the whole bar).
    frame->SetMinSize(wxSize(std::max(kPreviewMinimumWidth, frame->GetBestSize().x), kPreviewMinimumHeight));
    frame->SetSize(size);
    frame->Centre(wxBOTH);
    frame->Show(true);
}

}  // namespace qb
