#include "ui/drawview/data_object_factory.h"

#include <cstddef>
#include <exception>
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
#include "engine/notation/layout/mui_object.h"
#include "engine/notation/parser/algebra_parser.h"
#include "ui/draw/dv_dc.h"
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

// A formula that is no expression (free text in an annotation), in the form's frame; the
// text goes in as it is.
std::wstring WritePlainFormula(const std::wstring& text, int form) {
    switch (form) {
        case kContentMathML:
            return L"<math></math>";
        case kPresentationMathML:
            return L"<math><mrow><mtext>" + text + L"</mtext></mrow></math>";
        case kMathematicaInput:
        case kMapleInput:
        case kDeriveInput:
        case kMupadInput:
        case kMaximaInput:
        case kNspireInput:
        case kLinearInput:
            return text;
        default:
            return L"<math><semantics><mrow><mtext>" + text +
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
    const std::vector<MUIRef> layouts = SelectionLayouts(document);
    if (layouts.empty()) return nullptr;
    const dvMathStyle style = PictureStyle();
    std::vector<wxSize> sizes;
    wxSize total(0, 0);
    {
        wxBitmap probe(1, 1);
        wxMemoryDC memory(probe);
        if (!memory.IsOk()) return nullptr;
        dvDC dc(&memory);
        for (const MUIRef& layout : layouts) {
            sizes.push_back(GetLayoutSize(dc, layout, style));
            total.x += sizes.back().x;
            total.y += sizes.back().y;
        }
    }
    if (total.x <= 0 || total.y <= 0) return nullptr;
    wxBitmap bitmap(total.x + 1, total.y + 1, 24);
    {
        wxMemoryDC memory(bitmap);
        if (!memory.IsOk()) return nullptr;
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        dvDC dc(&memory);
        int y = 0;
        for (std::size_t i = 0; i < layouts.size(); ++i) {
            DrawLayoutCentred(dc, layouts[i], wxPoint(sizes[i].x / 2, y + sizes[i].y / 2), style);
            y += sizes[i].y;
        }
    }
    return std::make_unique<wxBitmapDataObject>(bitmap);
}

}  // namespace qb::ktDataObjectFactory
