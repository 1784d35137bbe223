#include "ui/drawview/draw_view_state.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <wx/dcscreen.h>

#include "doc/file/xml_attribute_map.h"
#include "doc/file/xml_output_stream.h"
#include "doc/items/display/display_kinds.h"
#include "doc/model/doc.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/zoom_rules.h"

namespace qb {

namespace {

// A stored view state is outside input: a value that is not finite, a scale that the
// scale commands could never reach, or a zoom that puts the page outside the widths the
// zoom commands allow would mirror, blank or poison every later mapping. Such a value is
// refused and the view keeps what it has; the limits are the zoom and scale commands' own.
bool IsFinitePoint(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

// Whether the page, taken from its width now to the stored zoom, stays within the widths
// the zoom commands allow.
bool IsRestorableZoom(const ktDrawView& view, double zoom) {
    if (!(zoom > 0.0) || !std::isfinite(zoom)) return false;
    const ViewTransform* transform = view.GetTransform();
    wxRect page;
    wxRect printable;
    if (transform == nullptr || !view.GetPageDeviceRects(page, printable)) return false;
    const double width = static_cast<double>(page.width - 1) * zoom / transform->GetZoom().GetValue();
    return width > kSmallestZoomOutPageWidth && width <= kLargestZoomInPageWidth;
}

// A view that was never painted has a transform without a device; its first paint would
// learn the screen and place the figure anew, dropping what is restored now. So the
// transform learns the screen first, as a paint would.
void KnowScreenResolution(ktDrawView& view) {
    ViewTransform* transform = view.GetTransform();
    if (transform == nullptr || transform->IsResolutionSet()) return;
    const wxScreenDC screen;
    transform->SetDevice(screen);
}

// Both reals of a pair, or neither: a view keeps its value where the text lacks one.
bool ReadRealPair(XmlAttributeMap& attributes, const wchar_t* first, const wchar_t* second, double& a,
                  double& b) {
    return ktXMLHandler::ReadReal(wxString(attributes[first]), a) &&
           ktXMLHandler::ReadReal(wxString(attributes[second]), b);
}

// "document": the document's id comes back with its view state. The flag is cleared at
// both ends, so that nothing outside a "draw_view" counts as inside one.
class DVXH_Document final : public ktDrawViewXmlParser::ktDrawViewXmlHandler {
  public:
    using ktDrawViewXmlHandler::ktDrawViewXmlHandler;
    void StartElement(const XmlChString&, XmlAttributeMap& attributes) override {
        Parser().SetInsideDrawView(false);
        ktDrawView* view = Parser().GetView();
        ktDoc* document = view != nullptr ? view->GetDoc() : nullptr;
        int id = 0;
        if (document != nullptr && ReadInteger(wxString(attributes[L"id"]), id)) document->SetDocumentId(id);
    }
    void EndElement(const XmlChString&, wxString) override { Parser().SetInsideDrawView(false); }
};

class DVXH_DrawView final : public ktDrawViewXmlParser::ktDrawViewXmlHandler {
  public:
    using ktDrawViewXmlHandler::ktDrawViewXmlHandler;
    void StartElement(const XmlChString&, XmlAttributeMap&) override { Parser().SetInsideDrawView(true); }
    void EndElement(const XmlChString&, wxString) override { Parser().SetInsideDrawView(false); }
};

class DVXH_Geometry final : public ktDrawViewXmlParser::ktDrawViewXmlHandler {
  public:
    using ktDrawViewXmlHandler::ktDrawViewXmlHandler;
    void StartElement(const XmlChString&, XmlAttributeMap& attributes) override {
        ktDrawView* view = Parser().GetView();
        if (view == nullptr || !Parser().IsInsideDrawView()) return;
        KnowScreenResolution(*view);
        double x = 0.0;
        double y = 0.0;
        if (ReadRealPair(attributes, L"originx", L"originy", x, y)) view->RestoreWorldOrigin(s_point(HBReal(x), HBReal(y)));
        double scale = 0.0;
        if (ReadReal(wxString(attributes[L"scale"]), scale)) view->RestoreUnitScale(scale);
        // An absent value leaves the visibility as it is.
        const wxString axes(attributes[L"axes_visible"]);
        if (!axes.empty()) view->GetAxesProperties().SetVisible(ReadBool(axes));
        const wxString grid(attributes[L"grid_visible"]);
        if (!grid.empty()) view->GetGridProperties().SetVisible(ReadBool(grid));
    }
};

class DVXH_Display final : public ktDrawViewXmlParser::ktDrawViewXmlHandler {
  public:
    using ktDrawViewXmlHandler::ktDrawViewXmlHandler;
    void StartElement(const XmlChString&, XmlAttributeMap& attributes) override {
        ktDrawView* view = Parser().GetView();
        if (view == nullptr || !Parser().IsInsideDrawView()) return;
        KnowScreenResolution(*view);
        double panX = 0.0;
        double panY = 0.0;
        double zoom = 0.0;
        if (ReadRealPair(attributes, L"panx", L"pany", panX, panY) && ReadReal(wxString(attributes[L"zoom"]), zoom) &&
            view->RestoreZoomAndPan(zoom, s_vector(HBReal(panX), HBReal(panY))))
            Parser().SetRestoredDisplay();
    }
};

std::int32_t VisibleAttribute(const ktDisplayProperties& properties, int kind) {
    return properties.GetVisible(kind) ? 1 : 0;
}

}  // namespace

ktDrawViewXmlParser::ktDrawViewXmlParser(ktDrawView* view) : view_(view) {
    RegisterHandler("document", std::make_shared<DVXH_Document>(*this));
    RegisterHandler("draw_view", std::make_shared<DVXH_DrawView>(*this));
    RegisterHandler("geometry", std::make_shared<DVXH_Geometry>(*this));
    RegisterHandler("display", std::make_shared<DVXH_Display>(*this));
}

bool ktDrawView::WriteViewState(wxXmlOutputStream& stream, bool withDisplay) {
    stream.WriteBanner(wxS("draw view"), wxS("*"), 3);
    stream.StartElement(wxS("draw_view"));
    if (const ViewTransform* transform = GetTransform()) {
        const s_point origin = transform->GetWorldOriginOnPage();
        stream.StartElement(wxS("geometry"));
        stream.WriteAttribute(wxS("originx"), origin.x.GetValue());
        stream.WriteAttribute(wxS("originy"), origin.y.GetValue());
        stream.WriteAttribute(wxS("scale"), transform->GetUnitScale());
        stream.WriteAttribute(wxS("axes_visible"), VisibleAttribute(axesProperties_, kAxesDisplayKind));
        stream.WriteAttribute(wxS("grid_visible"), VisibleAttribute(gridProperties_, kMajorGridDisplayKind));
        stream.EndElement();
        if (withDisplay) {
            const s_vector pan = transform->GetPan();
            stream.StartElement(wxS("display"));
            stream.WriteAttribute(wxS("panx"), pan.x.GetValue());
            stream.WriteAttribute(wxS("pany"), pan.y.GetValue());
            stream.WriteAttribute(wxS("zoom"), transform->GetZoom().GetValue());
            stream.EndElement();
        }
    }
    stream.EndElement();
    return true;
}

bool ktDrawView::ReadViewState(const unsigned char* text, std::size_t length) {
    ktDrawViewXmlParser parser(this);
    return parser.ParseMemory(text, length);
}

bool ktDrawView::ReadViewStateFile(const wxString& fileName) {
    ktDrawViewXmlParser parser(this);
    return parser.ParseFile(fileName);
}

void ktDrawView::RestoreWorldOrigin(const s_point& pageOrigin) {
    if (!IsFinitePoint(pageOrigin.x.GetValue(), pageOrigin.y.GetValue())) return;
    if (ViewTransform* transform = GetTransform()) transform->SetWorldOriginOnPage(pageOrigin);
}

void ktDrawView::RestoreUnitScale(double scale) {
    if (!(scale >= kSmallestUnitScale && scale <= kLargestUnitScale)) return;
    if (ViewTransform* transform = GetTransform()) transform->SetUnitScale(scale);
}

bool ktDrawView::RestoreZoomAndPan(double zoom, const s_vector& pan) {
    ViewTransform* transform = GetTransform();
    if (transform == nullptr || !IsFinitePoint(pan.x.GetValue(), pan.y.GetValue())) return false;
    if (!IsRestorableZoom(*this, zoom)) return false;
    transform->SetZoomAndPan(HBReal(zoom), pan);
    UpdateScrollbars();
    MarkModified();
    if (ktCanvas* canvas = GetCanvas()) canvas->Refresh(false);
    return true;
}

void ktDrawView::RestoreViewStateOfOpenedFile() {
    ktDoc* document = GetDoc();
    if (document == nullptr) return;
    const std::vector<unsigned char> text = document->TakeTextForViewState();
    if (text.empty()) return;
    const bool wasModified = document->IsModified();
    ktDrawViewXmlParser parser(this);
    const bool read = parser.ParseMemory(text.data(), text.size());
    // Showing the file as it was saved changes nothing of the document.
    if (!wasModified && document->IsModified()) document->Modify(false);
    frameOnFirstPaint_ = !read || !parser.HasRestoredDisplay();
}

}  // namespace qb
