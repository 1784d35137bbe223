#include "ui/drawview/data_object_factory.h"

#include <cstddef>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>

#include "doc/items/boxes/table_box.h"
#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/gui/display_toolkit.h"
#include "doc/items/item.h"
#include "doc/items/item_visitor.h"
#include "doc/items/label.h"
#include "doc/model/doc.h"
#include "doc/model/doc_io.h"
#include "doc/model/results/background_evaluate.h"
#include "doc/model/results/result.h"
#include "engine/expr/layout_options.h"
#include "engine/expr/printers/mathml_content.h"
#include "engine/expr/wide_string.h"
#include "engine/notation/layout/mui_object.h"
#include "engine/notation/parser/algebra_parser.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/emf_dc.h"
#include "ui/draw/svg_picture.h"
#include "ui/notation/math_drawing.h"
#include "ui/notation/math_style.h"

namespace qb::ktDataObjectFactory {

namespace {

// MathML that leaves the program shows the definitions of intermediate variables and
// keeps radian trigonometry as it is; seven digits, like the figure shows.
constexpr LayoutOptions kMathMLOptions{true, false, 7, false};
// Pictures: the same, with the variables' current values written.
constexpr LayoutOptions kPictureOptions{true, false, 7, true};
// The program's own syntax carries enough digits to read back as the same value.
constexpr int32_t kLinearDigits = 15;

// The expression written in one of the forms.
std::wstring WriteExpression(const SymExpression& expression, int form) {
    if (expression.IsEmpty()) return std::wstring();
    const SymExpressionObject& object = *expression.Object();
    switch (form) {
        case kContentMathML:
            return WriteMathMLSemantics(expression, false, true, kMathMLOptions);
        case kPresentationMathML:
            return WriteMathMLSemantics(expression, true, false, kMathMLOptions);
        case kMathematicaInput:
            return object.ToMathematica();
        case kMapleInput:
            return object.ToMaple();
        case kDeriveInput:
            return object.ToDerive();
        case kMupadInput:
            return object.ToMupad();
        case kMaximaInput:
            return object.ToMaxima();
        case kNspireInput:
            return object.ToNSpire();
        case kLinearInput:
            return object.ToText(kLinearDigits);
        default:
            return WriteMathMLSemantics(expression, true, true, kMathMLOptions);
    }
}

// A formula that is no expression (free text in an annotation), in the form's frame. In
// the MathML frames the text is character data: a "<" or "&" typed into an annotation
// must not end the element or start markup that another program would read.
std::wstring WritePlainFormula(const std::wstring& text, int form) {
    const std::wstring escaped = EscapeXmlText(text);
    switch (form) {
        case kContentMathML:
            return L"<math></math>";
        case kPresentationMathML:
            return L"<math><mrow><mtext>" + escaped + L"</mtext></mrow></math>";
        case kMathematicaInput:
        case kMapleInput:
        case kDeriveInput:
        case kMupadInput:
        case kMaximaInput:
        case kNspireInput:
        case kLinearInput:
            return text;
        default:
            return L"<math><semantics><mrow><mtext>" + escaped +
                   L"</mtext></mrow><annotation-xml encoding='MathML-Content'></annotation-xml></semantics></math>";
    }
}

// Writes the first complete result among the selected items it visits.
class MathMLVisitor : public ktItemVisitor {
public:
    explicit MathMLVisitor(int form) : form_(form) {}

    void Visit(ktItem& item, const ktItemWeakRef& /*self*/) override {
        if (!output_.empty() || !item.IsSelected()) return;
        if (const auto* annotation = dynamic_cast<const ktAnnotation*>(&item)) {
            WriteAnnotation(annotation->GetLabel());
            return;
        }
        ktResult result;
        item.GetResult(result, 0);
        WriteResult(result);
    }

    const std::wstring& GetOutput() const { return output_; }

private:
    void WriteResult(const ktResult& result) {
        if (result.state != ktResult::kStateComplete || !result.value.HasExpression()) return;
        // The semantic form always carries the radian form; the others follow the angle
        // unit the document shows.
        const int index = form_ == kMathMLSemantics ? 0 : ktBackgroundEvaluate::GetAngleMode();
        output_ = WriteExpression(result.value.GetExpression(index), form_);
    }

    void WriteAnnotation(const MUIRef& formula) {
        if (!formula) return;
        SymExpression expression;
        if (ParseAlgebraText(formula, expression, false, false) && !expression.IsEmpty()) {
            const ktResult result(expression, ktResult::kStateComplete);
            WriteResult(result);
            return;
        }
        output_ = WritePlainFormula(formula->ToLinearText(), form_);
    }

    int form_;
    std::wstring output_;
};

// The single selected item, or null.
ktItemPtr SingleSelected(ktDoc& document) { return document.GetSingleSelectedItem().lock(); }

// The typeset forms of the item's values, in order; the annotation's formula for an
// annotation without value forms.
std::vector<MUIRef> SelectionLayouts(ktDoc& document) {
    std::vector<MUIRef> layouts;
    const ktItemPtr item = SingleSelected(document);
    if (!item) return layouts;
    const int count = item->HasValueForms();
    for (int index = 0; index < count; ++index) {
        SymExpression expression;
        item->GetValueExpression(expression, index);
        if (expression.IsEmpty()) continue;
        if (MUIRef layout = expression.Object()->BuildLayout(kPictureOptions)) layouts.push_back(std::move(layout));
    }
    if (count <= 0) {
        if (const auto* annotation = dynamic_cast<const ktAnnotation*>(item.get())) {
            if (MUIRef label = annotation->GetLabel()) layouts.push_back(std::move(label));
        }
    }
    return layouts;
}

// Pictures look like a fresh expression item: the kind defaults' font and colour.
dvMathStyle PictureStyle() {
    const ktDisplayProperties defaults;
    dvMathStyle style;
    const wxFont font = MakeFont(defaults.GetTextFont(kExpressionDisplayKind));
    if (font.IsOk()) style.SetFont(font);
    style.SetColour(ToWxColour(defaults.GetTextColor(kExpressionDisplayKind)));
    return style;
}

// Layouts one under another, left-aligned at x = 0, measured once for every picture made
// of them (bitmap, SVG, metafile), so that all of them are one size: as wide as the
// widths added up, as high as the heights added up.
class StackedLayouts {
public:
    explicit StackedLayouts(std::vector<MUIRef> layouts) : layouts_(std::move(layouts)), style_(PictureStyle()) {
        if (layouts_.empty()) return;
        wxBitmap probe(1, 1);
        wxMemoryDC memory(probe);
        if (!memory.IsOk()) {
            layouts_.clear();
            return;
        }
        dvDC dc(&memory);
        for (const MUIRef& layout : layouts_) {
            sizes_.push_back(GetLayoutSize(dc, layout, style_));
            total_.x += sizes_.back().x;
            total_.y += sizes_.back().y;
        }
    }

    bool IsEmpty() const { return layouts_.empty() || total_.x <= 0 || total_.y <= 0; }
    wxSize GetSize() const { return total_; }

    void Draw(wxDC& device) const {
        dvDC dc(&device);
        int y = 0;
        for (std::size_t i = 0; i < layouts_.size(); ++i) {
            DrawLayoutCentred(dc, layouts_[i], wxPoint(sizes_[i].x / 2, y + sizes_[i].y / 2), style_);
            y += sizes_[i].y;
        }
    }

private:
    std::vector<MUIRef> layouts_;
    dvMathStyle style_;
    std::vector<wxSize> sizes_;
    wxSize total_{0, 0};
};

// Vector pictures of typeset values are written at the resolution of PostScript points,
// as the SVG export writes.
constexpr double kSvgDotsPerInch = 72.0;

// The stacked layouts as vector pictures, as large as their bitmap.
std::vector<std::unique_ptr<wxDataObjectSimple>> VectorObjectsOf(const StackedLayouts& stacked) {
    if (stacked.IsEmpty()) return {};
    const wxSize size = stacked.GetSize() + wxSize(1, 1);
    const std::string svg = DrawSvgPicture(size, kSvgDotsPerInch, wxString(), [&stacked](wxDC& dc) { stacked.Draw(dc); });
    EmfDC metafile(size);
    stacked.Draw(metafile);
    return CreateVectorPictureObjects(svg, metafile.Finish());
}

}  // namespace

wxDataFormat GetXMLDataFormat() { return wxDataFormat(wxS("XML")); }

std::unique_ptr<wxCustomDataObject> CreateXMLDataObject(const ktDoc& document) {
    ktDocIO* io = document.GetDocIO();
    if (io == nullptr) return nullptr;
    std::vector<unsigned char> bytes;
    if (!io->WriteClipboardData(document, bytes) || bytes.empty()) return nullptr;
    auto object = std::make_unique<wxCustomDataObject>(GetXMLDataFormat());
    object->SetData(bytes.size(), bytes.data());
    return object;
}

std::wstring ResultText(ktDoc& document, int form) {
    MathMLVisitor visitor(form);
    try {
        document.VisitItems(visitor, false);
    } catch (const std::exception&) {
        // A printer the engine cannot finish for this value: there is no text to offer.
        return std::wstring();
    }
    return visitor.GetOutput();
}

std::unique_ptr<wxTextDataObject> CreateMathMLDataObject(ktDoc& document, int form) {
    const std::wstring text = ResultText(document, form);
    if (text.empty()) return nullptr;
    return std::make_unique<wxTextDataObject>(text);
}

std::wstring ItemText(ktDoc& document) {
    const ktItemPtr item = SingleSelected(document);
    if (const auto* label = dynamic_cast<const ktLabel*>(item.get())) return label->GetText();
    if (const auto* table = dynamic_cast<const ktTableBox*>(item.get())) return table->GetText().ToStdWstring();
    return std::wstring();
}

std::unique_ptr<wxTextDataObject> CreateItemTextDataObject(ktDoc& document) {
    const std::wstring text = ItemText(document);
    if (text.empty()) return nullptr;
    return std::make_unique<wxTextDataObject>(text);
}

std::unique_ptr<wxBitmapDataObject> CreateSelectionBitmapDataObject(ktDoc& document) {
    const StackedLayouts stacked(SelectionLayouts(document));
    if (stacked.IsEmpty()) return nullptr;
    const wxSize total = stacked.GetSize();
    wxBitmap bitmap(total.x + 1, total.y + 1, 24);
    {
        wxMemoryDC memory(bitmap);
        if (!memory.IsOk()) return nullptr;
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        stacked.Draw(memory);
    }
    return std::make_unique<wxBitmapDataObject>(bitmap);
}

wxDataFormat GetSvgDataFormat() { return wxDataFormat(wxS("image/svg+xml")); }

std::vector<wxDataFormat> GetEmfDataFormats() {
    return {wxDataFormat(wxS("image/emf")), wxDataFormat(wxS("image/x-emf"))};
}

std::vector<std::unique_ptr<wxDataObjectSimple>> CreateVectorPictureObjects(const std::string& svg,
                                                                            const std::vector<unsigned char>& emf) {
    std::vector<std::unique_ptr<wxDataObjectSimple>> objects;
    const auto add = [&objects](const wxDataFormat& format, const void* bytes, std::size_t size) {
        if (size == 0) return;
        auto object = std::make_unique<wxCustomDataObject>(format);
        object->SetData(size, bytes);
        objects.push_back(std::move(object));
    };
    add(GetSvgDataFormat(), svg.data(), svg.size());
    for (const wxDataFormat& format : GetEmfDataFormats()) add(format, emf.data(), emf.size());
    return objects;
}

std::vector<std::unique_ptr<wxDataObjectSimple>> CreateSelectionVectorObjects(ktDoc& document) {
    return VectorObjectsOf(StackedLayouts(SelectionLayouts(document)));
}

std::vector<std::unique_ptr<wxDataObjectSimple>> CreateExpressionVectorObjects(const SymExpression& expression) {
    if (expression.IsEmpty()) return {};
    MUIRef layout = expression.Object()->BuildLayout(kPictureOptions);
    if (!layout) return {};
    return VectorObjectsOf(StackedLayouts({std::move(layout)}));
}

}  // namespace qb::ktDataObjectFactory
