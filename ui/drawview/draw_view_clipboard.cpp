// The draw view's clipboard: Copy, Cut and Paste of the document's items, the copies of
// one result in another notation and of the drawing. The figure travels as document text
// in the program's own format, so a paste into any document of any instance of the
// program recreates the items with fresh names; other programs get the result's MathML or
// text and a picture.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/intl.h>

#include "doc/items/boxes/image_manager.h"
#include "doc/items/boxes/resizeable_box.h"
#include "doc/items/gui/wx_image_codec.h"
#include "doc/items/item.h"
#include "doc/items/transforms.h"
#include "doc/model/doc.h"
#include "doc/model/doc_io.h"
#include "ui/draw/dv_shape_set.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/copy_marquee_mode.h"
#include "ui/drawview/data_object_factory.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_mode.h"
#include "ui/drawview/item_shape_cache.h"
#include "ui/drawview/opened_clipboard.h"
#include "ui/drawview/paste_rules.h"
#include "ui/drawview/select_pasted_items_visitor.h"

namespace qb {

namespace {

// The copy-as commands and the notation each puts on the clipboard.
struct ResultFormCommand {
    const char* name;
    int form;
};
constexpr ResultFormCommand kResultFormCommands[] = {
    {"COPY_CONTENT_MATHML", ktDataObjectFactory::kContentMathML},
    {"COPY_PRESENTATION_MATHML", ktDataObjectFactory::kPresentationMathML},
    {"COPY_MATHEMATICA_INPUT", ktDataObjectFactory::kMathematicaInput},
    {"COPY_MAPLE_INPUT", ktDataObjectFactory::kMapleInput},
    {"COPY_DERIVE_INPUT", ktDataObjectFactory::kDeriveInput},
    {"COPY_MUPAD_INPUT", ktDataObjectFactory::kMupadInput},
    {"COPY_MAXIMA_INPUT", ktDataObjectFactory::kMaximaInput},
    {"COPY_NSPIRE_INPUT", ktDataObjectFactory::kNspireInput},
    {"COPY_STRING_INPUT", ktDataObjectFactory::kLinearInput},
};

// The selection code of one item of no figure kind (a measure, a constraint, ...).
constexpr int kOneResultItemSelection = 34;
// The picture of the selection has a tenth of its size to spare around the items.
constexpr double kSelectionPictureMargin = 1.1;
// Figure data larger than this come from no copy of a figure; they are not read.
constexpr std::size_t kMaxFigureDataBytes = std::size_t{64} << 20;

constexpr const char* kCutRefused =
    wxTRANSLATE("Nothing was cut: the selected items could not be put on the clipboard.");
constexpr const char* kFigureDataRefused =
    wxTRANSLATE("The figure on the clipboard could not be read, so nothing was pasted.");
constexpr const char* kPictureRefused = wxTRANSLATE("The picture on the clipboard could not be added. %s");

constexpr const char* kSelectOneResult =
    wxTRANSLATE("Select one measurement, value constraint or expression with a result to copy it.");

// Data objects collected in order; the first is the preferred format.
class ClipboardContents {
public:
    void Add(std::unique_ptr<wxDataObjectSimple> object) {
        if (object) objects_.push_back(std::move(object));
    }
    void Add(std::vector<std::unique_ptr<wxDataObjectSimple>> objects) {
        for (std::unique_ptr<wxDataObjectSimple>& object : objects) Add(std::move(object));
    }
    bool IsEmpty() const { return objects_.empty(); }
    bool HasBitmap() const {
        for (const auto& object : objects_)
            if (object->GetFormat() == wxDF_BITMAP) return true;
        return false;
    }
    // Hands everything to the open clipboard as one composite; false when it refused.
    bool PutOn() {
        if (objects_.empty()) return false;
        auto composite = std::make_unique<wxDataObjectComposite>();
        for (std::unique_ptr<wxDataObjectSimple>& object : objects_)
            composite->Add(object.release(), composite->GetFormatCount() == 0);
        objects_.clear();
        return wxTheClipboard->SetData(composite.release());
    }

private:
    std::vector<std::unique_ptr<wxDataObjectSimple>> objects_;
};

// Hands the pictures to the clipboard; false when there were none or it took nothing.
bool PutPicturesOnClipboard(std::vector<std::unique_ptr<wxDataObjectSimple>> pictures) {
    if (pictures.empty()) return false;
    const OpenedClipboard clipboard;
    if (!clipboard.IsOpen()) return false;
    ClipboardContents contents;
    contents.Add(std::move(pictures));
    return contents.PutOn();
}

wxRect ScaledAboutCentre(const wxRect& r, double factor) {
    const int width = static_cast<int>(r.width * factor);
    const int height = static_cast<int>(r.height * factor);
    return wxRect(r.x - (width - r.width) / 2, r.y - (height - r.height) / 2, width, height);
}

}  // namespace

// --- Binding and enabling ------------------------------------------------------------------

void ktDrawView::BindClipboardCommands() {
    Bind(wxEVT_MENU, &ktDrawView::OnCopy, this, wxID_COPY);
    Bind(wxEVT_MENU, &ktDrawView::OnCut, this, wxID_CUT);
    Bind(wxEVT_MENU, &ktDrawView::OnPaste, this, wxID_PASTE);
    for (const int id : {wxID_COPY, wxID_CUT, wxID_PASTE})
        Bind(wxEVT_UPDATE_UI, &ktDrawView::OnUpdateClipboard, this, id);
    Bind(wxEVT_MENU, &ktDrawView::OnCopyDrawing, this, CommandId("EDIT_COPY_DRAWING"));
    Bind(wxEVT_UPDATE_UI, &ktDrawView::OnUpdateEnable, this, CommandId("EDIT_COPY_DRAWING"));
    Bind(wxEVT_MENU, &ktDrawView::OnCopyMarquee, this, CommandId("EDIT_COPY_MARQUEE"));
    Bind(wxEVT_UPDATE_UI, &ktDrawView::OnUpdateEnable, this, CommandId("EDIT_COPY_MARQUEE"));
    for (const ResultFormCommand& command : kResultFormCommands) {
        Bind(wxEVT_MENU, &ktDrawView::OnCopyResultAs, this, CommandId(command.name));
        Bind(wxEVT_UPDATE_UI, &ktDrawView::OnUpdateCopyResult, this, CommandId(command.name));
    }
}

void ktDrawView::OnUpdateClipboard(wxUpdateUIEvent& event) {
    const ModePtr mode = GetMode();
    event.Enable((mode && mode->TakesClipboard()) || GetDoc() != nullptr);
}

void ktDrawView::OnUpdateCopyResult(wxUpdateUIEvent& event) { event.Enable(CanCopyResult()); }

bool ktDrawView::CanCopyResult() const {
    ktDoc* doc = GetDoc();
    if (!doc || GetModeId() != kSelectModeId) return false;
    if (!doc->GetSelectionType().Contains(kOneResultItemSelection)) return false;
    const ktItemPtr item = doc->GetSingleSelectedItem().lock();
    if (!item) return false;
    // Relations between figure elements and transforms have no value to copy.
    return item->GetConstraintKind() != ktConstraintKind::kRelation && dynamic_cast<ktTransform*>(item.get()) == nullptr;
}

wxString ktDrawView::GetClipboardDisabledReason(int commandId) const {
    for (const ResultFormCommand& command : kResultFormCommands)
        if (commandId == CommandId(command.name)) return CanCopyResult() ? wxString() : wxGetTranslation(kSelectOneResult);
    return wxString();
}

// --- Command handlers ----------------------------------------------------------------------

void ktDrawView::OnCopy(wxCommandEvent& /*event*/) {
    if (const ModePtr mode = GetMode(); mode && mode->OnCopy()) return;
    CopySelection();
}

void ktDrawView::OnCut(wxCommandEvent& /*event*/) {
    if (const ModePtr mode = GetMode(); mode && mode->OnCut()) return;
    CutSelection();
}

void ktDrawView::OnPaste(wxCommandEvent& /*event*/) {
    if (const ModePtr mode = GetMode(); mode && mode->OnPaste()) return;
    Paste();
}

void ktDrawView::OnCopyDrawing(wxCommandEvent& /*event*/) { CopyDrawing(); }

void ktDrawView::OnCopyMarquee(wxCommandEvent& /*event*/) {
    ResetMode();
    PushMode(std::make_shared<CopyMarqueeMode>(this));
}

void ktDrawView::OnCopyResultAs(wxCommandEvent& event) {
    if (const ModePtr mode = GetMode(); mode && mode->OnCopy()) return;
    for (const ResultFormCommand& command : kResultFormCommands) {
        if (event.GetId() == CommandId(command.name)) {
            CopyResultAs(command.form);
            return;
        }
    }
}

// --- Copy ----------------------------------------------------------------------------------

bool ktDrawView::CopySelection() {
    ktDoc* doc = GetDoc();
    if (!doc) return false;
    const OpenedClipboard clipboard;
    if (!clipboard.IsOpen()) return false;

    ClipboardContents contents;
    const int selected = doc->GetSelectionCount();
    {
        // With nothing selected the whole figure goes: selected for the moment of
        // writing, after which neither the selection nor the modified flag shows it.
        const bool modified = doc->IsModified();
        if (selected == 0) doc->SelectAll();
        contents.Add(ktDataObjectFactory::CreateXMLDataObject(*doc));
        if (selected == 0) {
            doc->DeselectAll();
            doc->Modify(modified);
        }
    }
    if (selected == 1) {
        std::unique_ptr<wxTextDataObject> text = ktDataObjectFactory::CreateMathMLDataObject(*doc, 0);
        if (!text) text = ktDataObjectFactory::CreateItemTextDataObject(*doc);
        contents.Add(std::move(text));
        if (std::unique_ptr<wxBitmapDataObject> values = ktDataObjectFactory::CreateSelectionBitmapDataObject(*doc)) {
            contents.Add(std::move(values));
            contents.Add(ktDataObjectFactory::CreateSelectionVectorObjects(*doc));
        }
    }
    // Without a picture of the values, a picture of the items as the figure shows them.
    if (!contents.HasBitmap()) contents.Add(SelectionPictureObjects());
    return contents.PutOn();
}

bool ktDrawView::CutSelection() {
    ktDoc* doc = GetDoc();
    if (!doc || doc->GetSelectionCount() == 0) return false;
    {
        // The items go only once the clipboard holds them: a cut that reached no
        // clipboard would lose them.
        const OpenedClipboard clipboard;
        ClipboardContents contents;
        if (clipboard.IsOpen()) contents.Add(ktDataObjectFactory::CreateXMLDataObject(*doc));
        if (!clipboard.IsOpen() || !contents.PutOn()) {
            ktDialogRunner::Get().ShowMessage(GetCanvas(), wxGetTranslation(kCutRefused), wxGetTranslation(wxS("Cut")),
                                              wxOK | wxICON_ERROR);
            return false;
        }
    }
    {
        ktDoc::CommandScope step(doc, wxGetTranslation(wxS("Cut")));
        doc->DeleteSelectedItems();
        step.SetDiscard(false);
    }
    ResetMode();
    doc->UpdateAllViews();
    return true;
}

bool ktDrawView::CopyResultAs(int form) {
    ktDoc* doc = GetDoc();
    if (!doc) return false;
    // No text, no change: the clipboard keeps what the user put there before.
    std::unique_ptr<wxTextDataObject> text = ktDataObjectFactory::CreateMathMLDataObject(*doc, form);
    if (!text) return false;
    const OpenedClipboard clipboard;
    if (!clipboard.IsOpen()) return false;
    ClipboardContents contents;
    contents.Add(std::move(text));
    return contents.PutOn();
}

bool ktDrawView::CopyDrawing() { return GetDoc() && GetCanvas() && PutPicturesOnClipboard(CanvasPictureObjects(wxRect())); }

bool ktDrawView::CopyRectToClipboard(const wxRect& rect) {
    if (!GetDoc() || !GetCanvas() || rect.IsEmpty()) return false;
    return PutPicturesOnClipboard(CanvasPictureObjects(rect));
}

wxBitmap ktDrawView::RenderCanvasPicture(const wxRect& part) {
    const wxRect inside = CanvasPart(part);
    wxImage image;
    if (inside.IsEmpty() || !RenderCanvasRegion(image, inside)) return wxBitmap();
    return wxBitmap(image);
}

wxRect ktDrawView::CanvasPart(const wxRect& part) const {
    const ktCanvas* canvas = canvas_.get();
    if (!canvas) return wxRect();
    const wxSize size = canvas->GetClientSize();
    if (size.x <= 0 || size.y <= 0) return wxRect();
    return part.IsEmpty() ? wxRect(size) : part.Intersect(wxRect(size));
}

std::vector<std::unique_ptr<wxDataObjectSimple>> ktDrawView::CanvasPictureObjects(const wxRect& part) {
    std::vector<std::unique_ptr<wxDataObjectSimple>> objects;
    const wxBitmap picture = RenderCanvasPicture(part);
    if (!picture.IsOk()) return objects;
    objects.push_back(std::make_unique<wxBitmapDataObject>(picture));
    // The same part as vector data, for programs that scale or edit what they paste.
    const wxRect inside = CanvasPart(part);
    for (std::unique_ptr<wxDataObjectSimple>& vector :
         ktDataObjectFactory::CreateVectorPictureObjects(RenderSvgPicture(inside), RenderEmfPicture(inside)))
        objects.push_back(std::move(vector));
    return objects;
}

std::vector<std::unique_ptr<wxDataObjectSimple>> ktDrawView::SelectionPictureObjects() {
    ktDoc* doc = GetDoc();
    if (!doc || !GetCanvas()) return {};
    if (doc->GetSelectionCount() == 0) return CanvasPictureObjects(wxRect());
    // The items as the last paint drew them give the extent of the picture.
    RepaintNow();
    wxRect extent;
    for (const ktItemWeakRef& item : doc->GetSelectedItems()) {
        const dvShapeSet* shapes = shapeCache_->FindShapes(item);
        if (!shapes) continue;
        const wxRect bounds = shapes->GetBounds();
        if (bounds.IsEmpty()) continue;
        extent = extent.IsEmpty() ? bounds : extent.Union(bounds);
    }
    if (extent.IsEmpty()) return {};
    // Neither the boxes' resize handles nor unselected items go into the picture.
    std::map<ktItemWeakRef, bool, std::owner_less<ktItemWeakRef>> handles;
    for (const ktItemWeakRef& item : doc->GetSelectedItems()) {
        if (auto box = std::dynamic_pointer_cast<ktResizeableBox>(item.lock())) {
            handles[item] = box->GetShowHandles();
            box->SetShowHandles(false);
        }
    }
    const bool modified = doc->IsModified();
    const bool selectedOnly = drawSelectedOnly_;
    drawSelectedOnly_ = true;
    std::vector<std::unique_ptr<wxDataObjectSimple>> pictures =
        CanvasPictureObjects(ScaledAboutCentre(extent, kSelectionPictureMargin));
    drawSelectedOnly_ = selectedOnly;
    for (const auto& [item, shown] : handles)
        if (auto box = std::dynamic_pointer_cast<ktResizeableBox>(item.lock())) box->SetShowHandles(shown);
    doc->Modify(modified);
    return pictures;
}

// --- Paste ---------------------------------------------------------------------------------

bool ktDrawView::Paste() {
    ktDoc* doc = GetDoc();
    if (!doc || !GetTransform()) return false;
    std::vector<unsigned char> figure;
    std::vector<unsigned char> picture;
    {
        const OpenedClipboard clipboard;
        if (!clipboard.IsOpen()) return false;
        // The program's own figure data win over a picture of the same copy.
        const wxDataFormat format = ktDataObjectFactory::GetXMLDataFormat();
        if (wxTheClipboard->IsSupported(format)) {
            wxCustomDataObject object(format);
            if (!wxTheClipboard->GetData(object)) return false;
            const std::size_t size = object.GetSize();
            if (size == 0 || size > kMaxFigureDataBytes || object.GetData() == nullptr) return false;
            const auto* bytes = static_cast<const unsigned char*>(object.GetData());
            figure.assign(bytes, bytes + size);
        } else if (wxTheClipboard->IsSupported(wxDF_BITMAP)) {
            // The picture's encoded bytes (PNG on this toolkit), not the toolkit's bitmap
            // object, which decodes whatever size another program declared before it can
            // be checked.
            wxCustomDataObject object{wxDataFormat(wxDF_BITMAP)};
            if (!wxTheClipboard->GetData(object) || object.GetData() == nullptr) return false;
            const auto* bytes = static_cast<const unsigned char*>(object.GetData());
            picture.assign(bytes, bytes + std::min(object.GetSize(), ktImageManager::kMaximumDataBytes + 1));
        } else {
            return false;
        }
    }
    // The clipboard is closed again before the document reads: reading may show messages.
    if (!figure.empty()) return PasteFigureData(figure.data(), figure.size());
    wxString refusal = wxGetTranslation(wxS("The picture is too large."));
    const wxImage image = picture.size() > ktImageManager::kMaximumDataBytes ? wxImage() : ReadCheckedPicture(picture, refusal);
    if (!image.IsOk()) {
        ktDialogRunner::Get().ShowMessage(GetCanvas(), wxString::Format(wxGetTranslation(kPictureRefused), refusal),
                                          wxGetTranslation(wxS("Paste Image")), wxOK | wxICON_ERROR);
        return false;
    }
    return PasteImage(image);
}

bool ktDrawView::PasteFigureData(const unsigned char* bytes, std::size_t count) {
    ktDoc* doc = GetDoc();
    ViewTransform* transform = GetTransform();
    ktDocIO* io = doc ? doc->GetDocIO() : nullptr;
    if (!io || !transform || bytes == nullptr || count == 0) return false;

    const std::uint32_t checksum = ktPasteRules::Checksum(bytes, count);
    if (checksum == lastPasteChecksum_) {
        ++pasteRepeatCount_;
    } else {
        lastPasteChecksum_ = checksum;
        pasteRepeatCount_ = 0;
    }
    lastPasteOffset_ = 0;

    bool pasted = false;
    {
        ktDoc::CommandScope step(doc, wxGetTranslation(wxS("Paste")));
        ktSelectPastedItemsVisitor visitor;
        visitor.SetPhase(ktSelectPastedItemsVisitor::kRecordBefore);
        doc->VisitItems(visitor, false);
        doc->DeselectAll();
        if (!io->PasteData(*doc, bytes, count, true)) {
            ktDialogRunner::Get().ShowMessage(GetCanvas(), wxGetTranslation(kFigureDataRefused),
                                              wxGetTranslation(wxS("Paste")), wxOK | wxICON_ERROR);
            return false;
        }
        doc->SolveAndRefresh(false);
        doc->Recompute(false);
        visitor.SetPhase(ktSelectPastedItemsVisitor::kSelectPasted);
        doc->VisitItems(visitor, false);
        doc->MarkSelectionOutOfDate();
        visitor.SetPhase(ktSelectPastedItemsVisitor::kFindOverlap);
        doc->VisitItems(visitor, false);
        pasted = !visitor.GetPasted().empty();
        if (visitor.FoundOverlap()) {
            // Right and up on the screen, further for every repeat of the same data.
            const int d = ktPasteRules::NudgeDistance(pasteRepeatCount_);
            const s_vector world = transform->DeviceToWorldVector(wxSize(d, -d));
            const s_vector page = transform->DeviceToPageVector(wxSize(d, -d));
            const s_point origin(HBReal(0.0), HBReal(0.0));
            doc->DragSelection(origin, s_point(world.x, world.y), origin, s_point(page.x, page.y));
            lastPasteOffset_ = d;
        }
        visitor.SetPhase(ktSelectPastedItemsVisitor::kDeselectMarkers);
        doc->VisitItems(visitor, false);
        doc->MarkSelectionOutOfDate();
        step.SetDiscard(!pasted);
    }
    doc->RefreshViews();
    doc->UpdateAllViews();
    return pasted;
}

bool ktDrawView::PasteImage(const wxImage& image) {
    ktDoc* doc = GetDoc();
    ViewTransform* transform = GetTransform();
    if (!doc || !transform || !image.IsOk()) return false;
    const wxRect at = ktPasteRules::FitPastedPicture(image.GetSize(), GetCanvasClientSize());
    if (at.IsEmpty()) return false;
    const s_point first = transform->DeviceToPage(at.GetTopLeft());
    const s_point second = transform->DeviceToPage(wxPoint(at.GetRight() + 1, at.GetBottom() + 1));
    const double x1 = first.x.GetValue();
    const double y1 = first.y.GetValue();
    const double x2 = second.x.GetValue();
    const double y2 = second.y.GetValue();
    const ktBoxRect box{std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
    bool added = false;
    {
        // A picture the cache refuses leaves no step behind.
        ktDoc::CommandScope step(doc, wxGetTranslation(wxS("Paste Image")));
        added = !doc->AddPictureFromImage(box, wxImageEx(image)).expired();
        step.SetDiscard(!added);
    }
    doc->UpdateAllViews();
    if (!added) {
        ktDialogRunner::Get().ShowMessage(
            GetCanvas(), wxString::Format(wxGetTranslation(kPictureRefused), ktImageManager::Get().GetLastError()),
            wxGetTranslation(wxS("Paste Image")), wxOK | wxICON_ERROR);
    }
    return added;
}

}  // namespace qb
