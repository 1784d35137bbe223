// Exporting pictures of the figure: raster images at a resolution, Encapsulated PostScript,
// enhanced metafiles and SVG, with the commands that ask for the file and the region.
//
// Every export draws through the view's ordinary drawing path. A raster image is drawn off
// screen through the view's own transform at the export's resolution, so the canvas keeps
// its size, zoom and pan. Every file is written complete beside its target and only then
// put in its place: a failed export never loses the file it would have replaced.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/clipbrd.h>
#include <wx/graphics.h>
#include <wx/dcps.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/paper.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

#include "doc/items/item.h"
#include "doc/model/doc.h"
#include "doc/model/file_replacement.h"
#include "ui/dialogs/export_rules.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/emf_dc.h"
#include "ui/draw/raster_picture.h"
#include "ui/draw/scratch_file.h"
#include "ui/draw/svg_picture.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view_printout.h"
#include "ui/drawview/item_shape_cache.h"
#include "ui/drawview/page_setup_dialog.h"
#include "ui/modes/file_export_modes.h"
#include "ui/widgets/graphics/gcdc_ex.h"

namespace qb {

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kPointsPerInch = 72.0;
// SVG files are written at the resolution of PostScript points.
constexpr double kSvgDotsPerInch = 72.0;

void ReportExportError(const wxString& path, const wxString& cause) {
    const wxString message = wxString::Format(wxGetTranslation(wxS("The picture could not be exported to \"%s\".")), path) +
                             "\n" + cause;
    ktDialogRunner::Get().ShowMessage(nullptr, message, wxGetTranslation(wxS("Export Error")), wxOK | wxICON_ERROR);
}

// Puts the bytes in the target's place once they are complete; the cause of a failure as
// a sentence, empty on success.
// Puts what the writer writes in the target's place once it is complete; the cause of a
// failure as a sentence, empty on success. A writer that fails leaves the target as it was.
wxString ReplaceFileBy(const wxString& target, const std::function<bool(wxOutputStream&)>& write,
                       const wxString& writeFailure) {
    if (ktFileReplacement::IsReadOnly(target))
        return wxGetTranslation(wxS("The file is read-only; it was left as it was."));
    ktFileReplacement replacement(target);
    if (!replacement.IsOk()) return wxGetTranslation(wxS("The folder cannot be written to."));
    const bool written = write(replacement.Stream());
    if (!written && replacement.Stream().IsOk()) return writeFailure;
    if (!written || !replacement.Commit())
        return wxGetTranslation(wxS("The disk may be full; any file of that name was left as it was."));
    return wxString();
}

wxString ReplaceFileWith(const wxString& target, const void* bytes, size_t size) {
    return ReplaceFileBy(
        target,
        [bytes, size](wxOutputStream& stream) {
            stream.Write(bytes, size);
            return stream.IsOk();
        },
        wxString());
}

// Replaces the header a PostScript context wrote, up to its end of comments, by the
// header of an Encapsulated PostScript file with the title and the bounding box; any later
// bounding-box comment (the context's own, at the end) goes.
std::string MakeEpsHeader(const std::string& postscript, const wxString& title, const wxString& boundingBox,
                          bool landscape, const wxString& paperName) {
    const std::string endOfComments = "%%EndComments";
    const size_t end = postscript.find(endOfComments);
    std::string body = end == std::string::npos ? postscript : postscript.substr(end + endOfComments.size());
    for (size_t at = body.find("%%BoundingBox:"); at != std::string::npos; at = body.find("%%BoundingBox:", at)) {
        const size_t lineEnd = body.find('\n', at);
        body.erase(at, lineEnd == std::string::npos ? std::string::npos : lineEnd - at + 1);
    }
    wxString header = "%!PS-Adobe-3.0 EPSF-3.0\n";
    header += "%%Title: " + title + "\n";
    if (!boundingBox.empty()) header += boundingBox + "\n";
    header += "%%Creator: wxWidgets PostScript renderer\n";
    header += "%%CreationDate: " + wxNow() + "\n";
    header += landscape ? "%%Orientation: Landscape\n" : "%%Orientation: Portrait\n";
    header += "\n%%DocumentPaperSizes: " + paperName + "\n";
    header += endOfComments;
    return std::string(header.utf8_str()) + body;
}

}  // namespace

// --- Drawing for an export ------------------------------------------------------------------

// While a picture is drawn for an export: no selection marks and no mode feedback, the grid
// and ticks keep their screen spacings; afterwards the screen's transform is current, the
// curves are sampled for it again, no exported shapes are left for picking and the
// selection is back.
class ktDrawView::ExportScope {
public:
    explicit ExportScope(ktDrawView& view) : view_(view) {
        ktDoc* doc = view_.GetDoc();
        if (doc != nullptr && !view_.IsDrawSelectedOnly()) {
            selection_ = doc->GetSelectedItems();
            for (const ktItemWeakRef& item : selection_)
                if (const ktItemLock<ktItem> locked(item); locked) locked->SetSelected(false);
        }
        view_.exporting_ = true;
        view_.SetGridFrozen(true);
        view_.SetTicksFrozen(true);
        if (doc != nullptr) doc->InvalidateCurveCaches();
    }
    ~ExportScope() {
        view_.SetGridFrozen(false);
        view_.SetTicksFrozen(false);
        view_.exporting_ = false;
        view_.UseCanvasTransform();
        view_.shapeCache_->Clear();
        for (const ktItemWeakRef& item : selection_)
            if (const ktItemLock<ktItem> locked(item); locked) locked->SetSelected(true);
        if (ktDoc* doc = view_.GetDoc()) doc->InvalidateCurveCaches();
        if (ktCanvas* canvas = view_.GetCanvas()) canvas->Refresh(true);
    }
    ExportScope(const ExportScope&) = delete;
    ExportScope& operator=(const ExportScope&) = delete;

private:
    ktDrawView& view_;
    ktItemWeakList selection_;
};

void ktDrawView::DrawForExport(wxDC& device, const wxRect& viewRect, const wxRect* clip) {
    ktCanvas* canvas = canvas_.get();
    if (canvas == nullptr) return;
    const auto context = canvas->CreateDC(&device, false, false);
    context->SetViewRect(viewRect);
    if (clip != nullptr) context->PushClippingRegion(*clip);
    DrawFigure(*context);
    if (clip != nullptr) context->PopClippingRegion();
}

// --- Raster images -----------------------------------------------------------------------------

bool ktDrawView::RenderImage(wxImage& image, double dpi, int type, const wxRect& deviceRect, wxSize* pixels) {
    ktCanvas* canvas = canvas_.get();
    ViewTransform* screen = GetCanvasTransform();
    if (pixels != nullptr) *pixels = wxSize(0, 0);
    if (canvas == nullptr || screen == nullptr || !screen->IsResolutionSet() || GetDoc() == nullptr || !(dpi > 0.0))
        return false;

    // The page rectangle under the region's first and last pixel.
    const wxSize client = canvas->GetClientSize();
    const wxRect region =
        deviceRect.width > 0 ? export_rules::GrowThinMarquee(deviceRect) : wxRect(0, 0, client.x, client.y);
    const s_point first = screen->DeviceToPage(region.GetTopLeft());
    const s_point last = screen->DeviceToPage(region.GetBottomRight());
    const double left = std::min(first.x.GetValue(), last.x.GetValue());
    const double top = std::min(first.y.GetValue(), last.y.GetValue());
    const double width = std::fabs((last.x - first.x).GetValue());
    const double height = std::fabs((last.y - first.y).GetValue());
    const wxSize size = export_rules::PixelSizeOfPageRegion(width, height, dpi);
    if (pixels != nullptr) *pixels = size;
    if (!export_rules::FitsPixelCap(size)) return false;

    if (!RenderPageRegion(image, s_point(HBReal(left), HBReal(top)), size, dpi / kMillimetresPerInch)) return false;
    export_rules::SetResolutionOptions(image, dpi, type);
    return true;
}

bool ktDrawView::RenderCanvasRegion(wxImage& image, const wxRect& deviceRect) {
    const ViewTransform* screen = GetCanvasTransform();
    if (canvas_.get() == nullptr || screen == nullptr || !screen->IsResolutionSet() || GetDoc() == nullptr ||
        deviceRect.IsEmpty())
        return false;
    // The screen's own scale: the page point under the region's first pixel lands on the
    // picture's first pixel, and the picture has the region's pixels.
    const double pixelsPerMM = screen->GetBaseFactor() * screen->GetZoom().GetValue();
    return RenderPageRegion(image, screen->DeviceToPage(deviceRect.GetTopLeft()), deviceRect.GetSize(), pixelsPerMM);
}

bool ktDrawView::RenderPageRegion(wxImage& image, const s_point& topLeft, const wxSize& size, double pixelsPerMM) {
    RasterPicture picture(size);
    if (!picture.IsOk()) return false;
    const wxBusyCursor busy;
    {
        const ExportScope scope(*this);
        // The view's own transform at the picture's scale, the page point on the picture's
        // first pixel.
        SetUpOutputTransform(static_cast<int>(ViewTransform::kReferenceDotsPerInch),
                             static_cast<int>(ViewTransform::kReferenceDotsPerInch));
        ViewTransform* t = GetTransform();
        t->SetZoomAndPan(HBReal(pixelsPerMM / t->GetBaseFactor()), s_vector(HBReal(0.0), HBReal(0.0)));
        const s_point corner = transform::ApplyToPoint(t->GetPageToDevice(), topLeft);
        t->Pan(s_vector(-corner.x / HBReal(pixelsPerMM), -corner.y / HBReal(pixelsPerMM)));
        t->SetVisibleDeviceRect(wxRect(0, 0, size.x, size.y));

        wxGraphicsContext* context = picture.CreateContext();
        if (context == nullptr) return false;
        // The picture is an image of the drawing library's own: no plain DC lies under it.
        wxGCDCEx smooth(context);
        DrawForExport(smooth, wxRect(0, 0, size.x, size.y), nullptr);
    }
    image = picture.ToImage();
    return image.IsOk();
}

bool ktDrawView::WriteImage(const wxString& path, double dpi, int type, const wxRect& deviceRect) {
    wxImage image;
    wxSize pixels;
    if (!RenderImage(image, dpi, type, deviceRect, &pixels)) {
        if (pixels.x > 0 && !export_rules::FitsPixelCap(pixels)) {
            ReportExportError(
                path, wxString::Format(wxGetTranslation(wxS("At %g dots per inch the picture would be %d by %d pixels, "
                                                            "more than an export can make (%d pixels a side, %lld "
                                                            "million pixels in all). Choose a lower resolution or a "
                                                            "smaller region.")),
                                       dpi, pixels.x, pixels.y, export_rules::kMaximumPixelSide,
                                       export_rules::kMaximumPixelCount / 1000000));
        } else {
            ReportExportError(path, wxGetTranslation(wxS("The figure could not be drawn into a picture.")));
        }
        return false;
    }
    if (type == export_rules::kClipboard) {
        if (!wxTheClipboard->Open()) {
            ktDialogRunner::Get().ShowMessage(
                nullptr, wxGetTranslation(wxS("The picture could not be put on the clipboard: another program is using it.")),
                wxGetTranslation(wxS("Export Error")), wxOK | wxICON_ERROR);
            return false;
        }
        wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(image)));
        wxTheClipboard->Close();
        return true;
    }
    const wxBitmapType writer = export_rules::TypeWriter(type);
    // Encoded straight into the file that replaces the target: a picture of tens of
    // millions of pixels is not copied through memory first.
    const wxString failure = ReplaceFileBy(
        path,
        [&image, writer](wxOutputStream& stream) {
            return writer != wxBITMAP_TYPE_INVALID && image.SaveFile(stream, writer) && stream.IsOk();
        },
        wxGetTranslation(wxS("The picture could not be encoded in that file type.")));
    if (!failure.empty()) ReportExportError(path, failure);
    return failure.empty();
}

bool ktDrawView::WriteImageOfSize(const wxString& path, int width, int height, int type) {
    const ViewTransform* screen = GetCanvasTransform();
    const ktCanvas* canvas = canvas_.get();
    if (screen == nullptr || canvas == nullptr || width <= 0 || height <= 0) return false;
    const wxSize client = canvas->GetClientSize();
    const s_point first = screen->DeviceToPage(wxPoint(0, 0));
    const s_point last = screen->DeviceToPage(wxPoint(client.x - 1, client.y - 1));
    const double pageWidth = std::fabs((last.x - first.x).GetValue());
    const double pageHeight = std::fabs((last.y - first.y).GetValue());
    if (!(pageWidth > 0.0) || !(pageHeight > 0.0)) return false;
    const double dpi = std::min(width * kMillimetresPerInch / pageWidth, height * kMillimetresPerInch / pageHeight);
    return WriteImage(path, dpi, type, wxRect());
}

// --- Vector files ------------------------------------------------------------------------------

wxRect ktDrawView::GetExportRect() {
    const ktCanvas* canvas = canvas_.get();
    if (canvas == nullptr || GetCanvasTransform() == nullptr) return {};
    const wxSize client = canvas->GetClientSize();
    return export_rules::ExportRectOfExtent(wxRect(0, 0, client.x, client.y), GetVisibleFigureExtent());
}

std::string ktDrawView::RenderSvgPicture(const wxRect& rect) {
    ktCanvas* canvas = canvas_.get();
    if (canvas == nullptr || GetCanvasTransform() == nullptr || rect.IsEmpty()) return std::string();
    const wxWindowUpdateLocker frozen(canvas);
    const wxSize size = canvas->GetSize();
    // The part is moved to the origin, and the picture's bounds cut off what lies outside.
    // No clip: the toolkit's SVG context writes a clip path in coordinates before the
    // move, which would hide the picture.
    return DrawSvgPicture(rect.GetSize(), kSvgDotsPerInch, GetDocumentTitle(), [&](wxDC& svg) {
        svg.SetDeviceOrigin(-rect.x, -rect.y);
        const ExportScope scope(*this);
        DrawForExport(svg, wxRect(0, 0, size.x, size.y), nullptr);
    });
}

std::vector<unsigned char> ktDrawView::RenderEmfPicture(const wxRect& rect) {
    ktCanvas* canvas = canvas_.get();
    if (canvas == nullptr || GetCanvasTransform() == nullptr || rect.width <= 0 || rect.height <= 0) return {};
    const wxWindowUpdateLocker frozen(canvas);
    EmfDC metafile(rect.GetSize());
    metafile.SetDeviceOrigin(-rect.x, -rect.y);
    {
        const ExportScope scope(*this);
        const wxSize size = canvas->GetSize();
        DrawForExport(metafile, wxRect(0, 0, size.x, size.y), &rect);
    }
    return metafile.Finish();
}

bool ktDrawView::WriteSvg(const wxString& path) {
    ktCanvas* canvas = canvas_.get();
    if (canvas == nullptr || GetCanvasTransform() == nullptr) return false;
    const std::string bytes = RenderSvgPicture(wxRect(canvas->GetSize()));
    if (bytes.empty()) {
        ReportExportError(path, wxGetTranslation(wxS("The drawing could not be written as SVG.")));
        return false;
    }
    const wxString failure = ReplaceFileWith(path, bytes.data(), bytes.size());
    if (!failure.empty()) ReportExportError(path, failure);
    return failure.empty();
}

bool ktDrawView::WriteEps(const wxString& path, const wxRect& rect) {
    ktCanvas* canvas = canvas_.get();
    if (canvas == nullptr || GetCanvasTransform() == nullptr) return false;
    const wxWindowUpdateLocker frozen(canvas);
    const wxSize canvasSize = canvas->GetSize();
    const ScratchFile scratch;
    if (!scratch.IsOk()) {
        ReportExportError(path, wxGetTranslation(wxS("No temporary file could be made to draw into.")));
        return false;
    }
    // The default page, not the document's: the figure is fitted onto it as the canvas
    // window would be.
    const ktPageSetupData pageSetup;
    wxPrintData printData = MakePrintData(pageSetup);
    printData.SetFilename(scratch.GetPath());
    printData.SetPrintMode(wxPRINT_MODE_FILE);
    // A note is the size of a letter; PostScript readers know the letter.
    if (printData.GetPaperId() == wxPAPER_NOTE) printData.SetPaperId(wxPAPER_LETTER);
    const ktPageSize paper = pageSetup.GetOrientedPaperSize();

    wxPostScriptDC postscript(printData);
    if (!postscript.IsOk()) {
        ReportExportError(path, wxGetTranslation(wxS("The PostScript drawing could not be started.")));
        return false;
    }
    const wxSize pageMM = postscript.GetSizeMM();
    const wxSize pageUnits = postscript.GetSize();
    const double scale = export_rules::EpsFitScale(pageUnits, pageMM, wxSize(paper.width, paper.height), canvasSize);
    wxString boundingBox;
    if (scale > 0.0) {
        postscript.SetUserScale(scale, scale);
        // The context's units are its resolution's dots; a bounding box is in points.
        const double pointsPerUnit = kPointsPerInch / postscript.GetPPI().y;
        const export_rules::EpsBoundingBox box =
            export_rules::EpsBoundingBoxOf(rect, scale * pointsPerUnit, static_cast<int>(pageUnits.y * pointsPerUnit));
        boundingBox = export_rules::EpsBoundingBoxLine(box);
    }
    const wxString title = wxS("Tarnwick EPS Exported File...");
    if (!postscript.StartDoc(title)) {
        ReportExportError(path, wxGetTranslation(wxS("The PostScript drawing could not be started.")));
        return false;
    }
    postscript.StartPage();
    {
        const ExportScope scope(*this);
        DrawForExport(postscript, wxRect(0, 0, canvasSize.x, canvasSize.y), &rect);
    }
    postscript.EndPage();
    postscript.EndDoc();

    std::string bytes;
    if (!scratch.Read(bytes) || bytes.empty()) {
        ReportExportError(path, wxGetTranslation(wxS("The PostScript drawing could not be read back.")));
        return false;
    }
    const std::string eps = MakeEpsHeader(bytes, title, boundingBox, printData.GetOrientation() == wxLANDSCAPE,
                                          wxThePrintPaperDatabase ? wxThePrintPaperDatabase->ConvertIdToName(
                                                                        printData.GetPaperId())
                                                                  : wxString());
    const wxString failure = ReplaceFileWith(path, eps.data(), eps.size());
    if (!failure.empty()) ReportExportError(path, failure);
    return failure.empty();
}

bool ktDrawView::WriteEmf(const wxString& path, const wxRect& rect) {
    if (canvas_.get() == nullptr || GetCanvasTransform() == nullptr || rect.width <= 0 || rect.height <= 0) return false;
    const std::vector<unsigned char> bytes = RenderEmfPicture(rect);
    const wxString failure = ReplaceFileWith(path, bytes.data(), bytes.size());
    if (!failure.empty()) ReportExportError(path, failure);
    return failure.empty();
}

// --- Commands ----------------------------------------------------------------------------------

void ktDrawView::BindExportCommands() {
    const auto bindCommand = [this](const char* name, void (ktDrawView::*handler)(wxCommandEvent&)) {
        Bind(wxEVT_MENU, handler, this, CommandId(name));
        Bind(wxEVT_BUTTON, handler, this, CommandId(name));
        Bind(wxEVT_UPDATE_UI, &ktDrawView::OnUpdateEnable, this, CommandId(name));
    };
    bindCommand("FILE_EXPORT_BITMAP", &ktDrawView::OnExportBitmap);
    bindCommand("FILE_EXPORT_EPS", &ktDrawView::OnExportEPS);
    bindCommand("FILE_EXPORT_EMF", &ktDrawView::OnExportEMF);
    bindCommand("FILE_EXPORT_SVG", &ktDrawView::OnExportSVG);
    BindPageExportCommands();
}

void ktDrawView::OnExportBitmap(wxCommandEvent& /*event*/) {
    ktImageExportChoice choice;
    if (!ktDialogRunner::Get().RunImageExportDialog(GetCanvas(), choice)) return;
    PushMode(std::make_shared<ImageExportMode>(this, choice.path, choice.dpi, choice.type));
}

namespace {

// The warning before a vector export of a figure with see-through items; true to go on.
bool AcceptTransparencyLoss(ktDoc* doc, const wxString& format) {
    if (ktDrawView::CheckTransparency(doc) != ktDrawView::Printout::kPictureMode) return true;
    const wxString text = wxString::Format(wxGetTranslation(wxS("Semi-transparent objects or images with transparent "
                                                                "backgrounds may not appear correctly when exported to %s.")),
                                           format);
    return ktDialogRunner::Get().ShowMessage(nullptr, text, wxGetTranslation(wxS("Export Warning")),
                                             wxOK | wxCANCEL | wxICON_WARNING) == wxOK;
}

}  // namespace

void ktDrawView::OnExportEPS(wxCommandEvent& /*event*/) {
    if (!AcceptTransparencyLoss(GetDoc(), wxS("EPS"))) return;
    const wxString path = ktDialogRunner::Get().ChooseFileToSave(GetCanvas(), wxGetTranslation(wxS("Export EPS file")),
                                                                 wxGetTranslation(wxS("EPS files (*.eps)|*.eps")));
    if (!path.empty()) PushMode(std::make_shared<EPSExportMode>(this, path));
}

void ktDrawView::OnExportEMF(wxCommandEvent& /*event*/) {
    if (!AcceptTransparencyLoss(GetDoc(), wxS("EMF"))) return;
    const wxString path = ktDialogRunner::Get().ChooseFileToSave(
        GetCanvas(), wxGetTranslation(wxS("Export EMF file")), wxGetTranslation(wxS("Windows metafiles (*.emf)|*.emf")));
    if (!path.empty()) PushMode(std::make_shared<EMFExportMode>(this, path));
}

void ktDrawView::OnExportSVG(wxCommandEvent& /*event*/) {
    const wxString path = ktDialogRunner::Get().ChooseFileToSave(GetCanvas(), wxGetTranslation(wxS("Export SVG file")),
                                                                 wxGetTranslation(wxS("SVG files (*.svg)|*.svg")));
    if (!path.empty()) WriteSvg(path);
}

}  // namespace qb
