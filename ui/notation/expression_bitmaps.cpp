#include "ui/notation/expression_bitmaps.h"

#include <map>
#include <string>
#include <tuple>

#include <wx/dcmemory.h>
#include <wx/pen.h>

#include "doc/items/angle_mode.h"
#include "engine/notation/editor/formula_editor.h"
#include "ui/draw/dv_dc.h"
#include "ui/notation/math_2d.h"
#include "ui/notation/math_box.h"
#include "ui/notation/math_drawing.h"
#include "ui/notation/math_image_buffer.h"
#include "ui/notation/value_buffer_set.h"
#include "ui/widgets/graphics/gcdc_ex.h"

namespace qb {

std::shared_ptr<ktImageBuffer> GetCachedExpressionBuffer(dvDC& dc, const ktValuePtr& value,
                                                         const dvMathStyle& style) {
    ktValueBufferSet* buffers = dc.GetValueBufferSet().get();
    // Without a value there is nothing to keep: it is measured (as nothing) directly.
    if (buffers == nullptr || !value) return nullptr;
    // Text mode is cached like the typeset layout: a number shown as text is drawn at
    // every paint just the same, and the mode is part of the style a bitmap remembers, so
    // switching modes renders again into the same entry.
    if (std::shared_ptr<ktImageBuffer> found = buffers->Find(value)) {
        const auto* math = dynamic_cast<const ktMath2DImageBuffer*>(found.get());
        if (math != nullptr && math->HasStyle(style)) return found;
        // Another value still shows this picture: this one gets a picture of its own.
        if (buffers->IsShared(found.get())) {
            auto own = std::make_shared<ktMath2DImageBuffer>();
            buffers->Replace(own, value);
            return own;
        }
        // Rendered again in the new style, it no longer shows what it was filed under.
        buffers->ForgetDescription(found.get());
        found->Reset();
        return found;
    }
    // A new value that looks like one typeset before in this style takes its picture.
    const std::wstring description = dvMathBox::DescribeValue(value.GetExpression(GetAngleMode()), style);
    for (const std::shared_ptr<ktImageBuffer>& candidate : buffers->FindDescribed(description)) {
        const auto* math = dynamic_cast<const ktMath2DImageBuffer*>(candidate.get());
        if (math == nullptr || math->IsEmpty() || !math->HasStyle(style)) continue;
        buffers->Store(candidate, value);
        return candidate;
    }
    auto created = std::make_shared<ktMath2DImageBuffer>();
    buffers->Store(created, value);
    buffers->StoreDescribed(description, created);
    return created;
}

std::shared_ptr<ktImageBuffer> GetExpressionPicture(dvDC& dc, const ktValuePtr& value,
                                                    const dvMathStyle& style) {
    std::shared_ptr<ktImageBuffer> buffer = GetCachedExpressionBuffer(dc, value, style);
    if (auto* math = dynamic_cast<ktMath2DImageBuffer*>(buffer.get()); math && math->IsEmpty())
        math->RenderFor(dc, value, style);
    if (buffer && buffer->IsEmpty()) return nullptr;
    return buffer;
}

void DrawExpression(dvDC& dc, const ktValuePtr& value, const wxPoint& centre,
                    const dvMathStyle& style) {
    if (std::shared_ptr<ktImageBuffer> buffer = GetExpressionPicture(dc, value, style)) {
        const wxSize size = buffer->GetSize();
        buffer->DrawAt(&dc, centre.x - size.x / 2, centre.y - size.y / 2);
        return;
    }
    DrawExpressionCentred(dc, value.GetExpression(GetAngleMode()), centre, style);
}

wxSize GetExpressionSize(dvDC& dc, const ktValuePtr& value, const dvMathStyle& style) {
    if (std::shared_ptr<ktImageBuffer> buffer = GetExpressionPicture(dc, value, style))
        return buffer->GetSize();
    return GetMathSize(dc, value.GetExpression(GetAngleMode()), style);
}

namespace {

// A memory DC on the bitmap with the font, background, pen and text colour of a rendering.
void PrepareRenderingDC(wxMemoryDC& memory, const wxFont* font, const wxColour& colour,
                        const wxBrush* background) {
    if (font != nullptr) memory.SetFont(*font);
    if (background != nullptr) memory.SetBackground(*background);
    memory.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    memory.SetTextForeground(colour);
}

}  // namespace

void RenderTypesetNameToBitmap(wxBitmap& bitmap, const HBName& name, const wxFont* font,
                               const wxColour& colour, const wxBrush* background) {
    const MUIRef tree = name.BuildLayout();
    if (!tree) return;
    wxMemoryDC memory(bitmap);
    PrepareRenderingDC(memory, font, colour, background);
    dvDC dc(&memory);
    dvMathStyle style;
    style.SetColour(colour);
    if (font != nullptr) style.SetFont(*font);
    dvMath2D display(&dc, style);
    const CurrentMathDisplay current(display);
    FormulaEditor layout(tree);
    layout.Measure();
    if (dc.IsDrawingEnabled()) {
        memory.Clear();
        layout.Draw(0, 0);
    }
    memory.SelectObject(wxNullBitmap);
}

void RenderTextToBitmap(wxBitmap& bitmap, const wxString& text, const wxFont* font,
                        const wxColour& colour, const wxBrush* background) {
    wxMemoryDC memory(bitmap);
    PrepareRenderingDC(memory, font, colour, background);
    dvDC dc(&memory);
    if (dc.IsDrawingEnabled()) {
        memory.Clear();
        dc.DrawText(text, 0, 0);
    }
    memory.SelectObject(wxNullBitmap);
}

wxSize MeasureTypesetLayout(const MUIRef& tree, const wxFont* font) {
    if (!tree) return wxSize(0, 0);
    wxBitmap bitmap(1, 1);
    wxMemoryDC memory(bitmap);
    wxGCDCEx graphics(memory);
    graphics.GetImplEx(memory);
    dvDC dc(&graphics);
    dvMathStyle style;
    if (font != nullptr) style.SetFont(*font);
    dvMath2D display(&dc, style);
    const CurrentMathDisplay current(display);
    FormulaEditor layout(tree);
    layout.Measure();
    const MUIBox& box = layout.Root()->Box();
    return wxSize(box.width + 1, box.height + 1);
}

namespace {

// What the size of a typeset name depends on: the name's parts and the font. The size is
// measured off screen, never on the caller's DC, so it is the same for every caller.
struct TypesetNameKey {
    int32_t kind = 0;
    std::wstring base;
    std::wstring subscript;
    dvFontKey font;

    auto Tied() const {
        return std::tie(kind, base, subscript, font.pointSize, font.family, font.style,
                        font.weight, font.underlined, font.faceName);
    }
    bool operator<(const TypesetNameKey& other) const { return Tied() < other.Tied(); }
};

// The value images ask for the size of the same output names several times per item and
// paint; each measuring makes an off-screen graphics context and lays the name out. The
// answers are kept (GUI thread only, like all drawing); the table is emptied when it grows
// beyond what any figure shows.
constexpr std::size_t kMaxRememberedNameSizes = 4096;

std::map<TypesetNameKey, wxSize>& RememberedNameSizes() {
    static std::map<TypesetNameKey, wxSize> sizes;
    return sizes;
}

}  // namespace

wxSize MeasureTypesetName(const HBName& name, const wxFont* font) {
    TypesetNameKey key;
    key.kind = name.Kind();
    key.base = name.Name().BaseText();
    key.subscript = name.Name().SubscriptText();
    if (font != nullptr && font->IsOk()) key.font = dvFontKey(*font);
    std::map<TypesetNameKey, wxSize>& sizes = RememberedNameSizes();
    if (const auto found = sizes.find(key); found != sizes.end()) return found->second;
    const wxSize size = MeasureTypesetLayout(name.BuildLayout(), font);
    if (sizes.size() >= kMaxRememberedNameSizes) sizes.clear();
    sizes.emplace(std::move(key), size);
    return size;
}

}  // namespace qb
