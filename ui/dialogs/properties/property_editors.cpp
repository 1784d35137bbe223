/*
 * Supplies property-grid rows that paint samples of their choices, carry a font together with its
 * colour, or hold an integer within limits. The sample rows share one paint routine, which finds
 * the stored value of a list entry and leaves the drawing to the subclass. The font row keeps the
 * full font data in its own member and gives the toolkit's base class a plain font to work on,
 * converting at each crossing between the two. The integer row reads text without limits and
 * leaves refusal to its validator.
 */
#include "ui/dialogs/properties/property_editors.h"

#include <limits>
#include <memory>

#include <wx/dcmemory.h>
#include <wx/fontdlg.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include "doc/items/gui/display_toolkit.h"
#include "ui/widgets/graphics/gcdc_ex.h"

namespace qb {

namespace {

// The odd side of the point sample gives it a true middle pixel: for x = 0 and width 17, CentreX
// is (0 + 17 - 1) / 2 = 8, with eight pixels on either side.
const wxSize kStripSample(48, 16);
const wxSize kPointSample(17, 17);

// Labels and values are passed to the enum property as parallel arrays, so this and ChoiceValues
// must walk the choices in the same order.
wxArrayString ChoiceLabels(const std::vector<ktPropertyChoice>& choices) {
    wxArrayString labels;
    for (const ktPropertyChoice& choice : choices) labels.Add(choice.label);
    return labels;
}

wxArrayInt ChoiceValues(const std::vector<ktPropertyChoice>& choices) {
    wxArrayInt values;
    for (const ktPropertyChoice& choice : choices) values.Add(choice.value);
    return values;
}

// The button-face background every line and point sample is drawn on.
void ClearSample(wxDC& dc, const wxRect& rect) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.DrawRectangle(rect);
}

}  // namespace

// --- Choices with samples -------------------------------------------------------------------

ktSampleChoiceProperty::ktSampleChoiceProperty(const wxString& label, const wxString& name,
                                               const std::vector<ktPropertyChoice>& choices, int value,
                                               const wxSize& sampleSize)
    : wxEnumProperty(label, name, ChoiceLabels(choices), ChoiceValues(choices), value), sampleSize_(sampleSize) {}

wxSize ktSampleChoiceProperty::OnMeasureImage(int item) const {
    // The closed value cell shows the label alone; the list shows a sample per entry.
    return item < 0 ? wxSize(0, 0) : sampleSize_;
}

// The grid hands over a list position, not a stored value, so the position is checked and then
// looked up in m_choices. A position outside the list reports a drawn width of 0, meaning that no
// sample was painted.
void ktSampleChoiceProperty::OnCustomPaint(wxDC& dc, const wxRect& rect, wxPGPaintData& paintData) {
    const int index = paintData.m_choiceItem;
    if (index < 0 || index >= static_cast<int>(m_choices.GetCount())) {
        paintData.m_drawnWidth = 0;
        return;
    }
    DrawSample(dc, rect, m_choices.GetValue(static_cast<unsigned int>(index)));
    // The subclasses select their own pens and brushes; these are dropped here so that the grid's
    // next drawing does not inherit them.
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
}

ktFillStyleProperty::ktFillStyleProperty(const wxString& label, const wxString& name,
                                         const std::vector<ktPropertyChoice>& choices, int value)
    : ktSampleChoiceProperty(label, name, choices, value, kStripSample) {}

void ktFillStyleProperty::DrawSample(wxDC& dc, const wxRect& rect, int value) const {
    // The first rectangle uses the pen and brush the dc arrives with, giving hatched patterns a
    // ground that shows through their gaps.
    dc.DrawRectangle(rect);
    dc.SetBrush(wxBrush(*wxBLACK, BrushStyleFromCode(value)));
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
    dc.DrawRectangle(rect);
}

ktLineThicknessProperty::ktLineThicknessProperty(const wxString& label, const wxString& name,
                                                 const std::vector<ktPropertyChoice>& choices, int value)
    : ktSampleChoiceProperty(label, name, choices, value, kStripSample) {}

void ktLineThicknessProperty::DrawSample(wxDC& dc, const wxRect& rect, int value) const {
    ClearSample(dc, rect);
    dc.SetPen(wxPen(*wxBLACK, value, wxPENSTYLE_SOLID));
    // The stored value is the pen width in pixels, and half of it is added to the centre. In a
    // rect at y = 0 with height 16, CentreY is 15 / 2 = 7, so a width of 4 puts the line at y = 9.
    const int y = value / 2 + CentreY(rect);
    dc.DrawLine(rect.x, y, rect.x + rect.width - 1, y);
}

ktLineStyleProperty::ktLineStyleProperty(const wxString& label, const wxString& name,
                                         const std::vector<ktPropertyChoice>& choices, int value)
    : ktSampleChoiceProperty(label, name, choices, value, kStripSample) {}

void ktLineStyleProperty::DrawSample(wxDC& dc, const wxRect& rect, int value) const {
    ClearSample(dc, rect);
    wxPen pen(*wxBLACK, 1);
    // The style must be set before the pen goes to the dc: wxPen shares its data until it is
    // changed, so a later change would not reach the dc's pen.
    SetPenLineStyle(pen, value);
    dc.SetPen(pen);
    const int y = CentreY(rect);
    dc.DrawLine(rect.x, y, rect.x + rect.width - 1, y);
}

ktPointSizeProperty::ktPointSizeProperty(const wxString& label, const wxString& name,
                                         const std::vector<ktPropertyChoice>& choices, int value)
    : ktSampleChoiceProperty(label, name, choices, value, kPointSample) {}

void ktPointSizeProperty::DrawSample(wxDC& dc, const wxRect& rect, int value) const {
    // Small circles look ragged without smoothing, which a memory DC gets through a
    // graphics context over it.
    std::unique_ptr<wxGCDCEx> smooth;
    if (auto* memory = dynamic_cast<wxMemoryDC*>(&dc)) {
        smooth = std::make_unique<wxGCDCEx>(*memory);
        smooth->GetImplEx(*memory);
    }
    wxDC& target = smooth ? static_cast<wxDC&>(*smooth) : dc;
    ClearSample(target, rect);
    target.SetPen(*wxBLACK_PEN);
    target.SetBrush(*wxBLACK_BRUSH);
    const int cx = CentreX(rect);
    const int cy = CentreY(rect);
    // The value is a radius. In a 17-pixel rect at 0 a value of 3 gives a circle starting at 8 - 3
    // = 5 and 6 pixels across.
    target.DrawEllipse(cx - value, cy - value, 2 * value, 2 * value);
    // OnCustomPaint resets only the dc it was given, so the smoothing dc has to be reset here,
    // before it is destroyed on return.
    target.SetPen(wxNullPen);
    target.SetBrush(wxNullBrush);
}

// --- Font with colour -----------------------------------------------------------------------

wxVariant MakeFontDataVariant(const wxFontData& data) { return wxVariant(new wxFontDataVariantData(data)); }

// The type name is what makes the cast below valid, so it must be compared first, and it must
// match the string wxFontDataVariantData returns.
bool FontDataFromVariant(const wxVariant& variant, wxFontData& data) {
    if (variant.IsNull() || variant.GetType() != wxS("wxFontData")) return false;
    data = static_cast<const wxFontDataVariantData*>(variant.GetData())->GetFontData();
    return true;
}

namespace {

wxFont ShownFont(const wxFont& font) { return font.IsOk() ? font : *wxNORMAL_FONT; }

}  // namespace

ktFontDataProperty::ktFontDataProperty(const wxString& label, const wxString& name, const wxFontData& data)
    : wxFontProperty(label, name, ShownFont(data.GetInitialFont())), fontData_(data) {
    fontData_.SetChosenFont(ShownFont(data.GetInitialFont()));
    if (!fontData_.GetColour().IsOk()) fontData_.SetColour(*wxBLACK);
    // The base constructor has already added its six children, so this one lands at index 6, which
    // is kColourChild. A private child added before it would break that index.
    AddPrivateChild(new wxColourProperty(_("Colour"), wxS("Colour"), fontData_.GetColour()));
}

// The new value can arrive as font data, from the dialog or ChildChanged, or as a plain font. Font
// data is unpacked first, replacing the whole member; a plain font replaces only the chosen font
// and keeps the colour.
void ktFontDataProperty::OnSetValue() {
    // The toolkit's font row works on a plain font value; the font data is kept here.
    if (FontDataFromVariant(m_value, fontData_)) {
        if (!fontData_.GetColour().IsOk()) fontData_.SetColour(*wxBLACK);
        // The base class reads m_value as a wxFont, so the font data must be swapped for its font
        // before the call below.
        m_value = WXVARIANT(ShownFont(fontData_.GetChosenFont()));
    }
    wxFontProperty::OnSetValue();
    wxFont font;
    font << m_value;
    fontData_.SetChosenFont(font);
}

// Callers get font data although m_value holds a plain font, so the colour travels with the value.
wxVariant ktFontDataProperty::DoGetValue() const { return MakeFontDataVariant(fontData_); }

wxString ktFontDataProperty::ValueToString(wxVariant& value, int argFlags) const {
    wxFontData data;
    if (!FontDataFromVariant(value, data)) return wxFontProperty::ValueToString(value, argFlags);
    wxVariant font = WXVARIANT(ShownFont(data.GetChosenFont()));
    return wxFontProperty::ValueToString(font, argFlags);
}

// Builds the new value without touching the row; fontData_ takes it over only when the value is
// set. Starting from a copy of fontData_ keeps the colour and the dialog settings when thisValue
// is just a plain font.
wxVariant ktFontDataProperty::ChildChanged(wxVariant& thisValue, int childIndex, wxVariant& childValue) const {
    wxFontData data = fontData_;
    if (!FontDataFromVariant(thisValue, data) && thisValue.GetType() == wxS("wxFont")) {
        wxFont font;
        font << thisValue;
        data.SetChosenFont(font);
    }
    if (childIndex == static_cast<int>(kColourChild)) {
        // The colour changes alone; the font stays as it is.
        wxColour colour;
        colour << childValue;
        if (colour.IsOk()) data.SetColour(colour);
    } else {
        // The base class knows only its own six children and a plain font, so the font is taken
        // out, changed there and put back into the data.
        wxVariant font = WXVARIANT(ShownFont(data.GetChosenFont()));
        const wxVariant changed = wxFontProperty::ChildChanged(font, childIndex, childValue);
        wxFont chosen;
        chosen << changed;
        if (chosen.IsOk()) data.SetChosenFont(chosen);
    }
    return MakeFontDataVariant(data);
}

void ktFontDataProperty::RefreshChildren() {
    m_value = WXVARIANT(ShownFont(fontData_.GetChosenFont()));
    wxFontProperty::RefreshChildren();
    // The base refresh covers its own children only. The count is checked because the colour child
    // is added after the base constructor has run, so a refresh may come before it exists.
    if (GetChildCount() > kColourChild) Item(kColourChild)->SetValue(WXVARIANT(fontData_.GetColour()));
}

bool ktFontDataProperty::DisplayEditorDialog(wxPropertyGrid* grid, wxVariant& value) {
    wxFontData data = fontData_;
    // The font dialog opens on the initial font, whereas the row keeps its current one as the
    // chosen font. The change is made on a copy, so cancelling leaves the row's data as it was.
    data.SetInitialFont(ShownFont(data.GetChosenFont()));
    wxFontDialog dialog(grid != nullptr ? grid->GetPanel() : nullptr, data);
    if (!m_dlgTitle.empty()) dialog.SetTitle(m_dlgTitle);
    if (dialog.ShowModal() != wxID_OK) return false;
    value = MakeFontDataVariant(dialog.GetFontData());
    return true;
}

// --- Integers in a range --------------------------------------------------------------------

ktRangedIntProperty::ktRangedIntProperty(const wxString& label, const wxString& name, int value, int min, int max)
    : wxIntProperty(label, name, value) {
    SetValidator(wxIntPropertyValidator(min, max));
}

// Text that yields no number is stored as 0 and still reported as converted, so a refusal can come
// only from the validator.
bool ktRangedIntProperty::StringToValue(wxVariant& variant, const wxString& text, int /*argFlags*/) const {
    // Read without a range: the validator that runs next names the range when it refuses.
    const std::optional<int> number =
        ParseRangedInteger(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    variant = static_cast<long>(number.value_or(0));
    return true;
}

// The limits may come in either order: (10, 1) and (1, 10) both accept 1 to 10.
wxIntPropertyValidator::wxIntPropertyValidator(int a, int b)
    : wxTextValidator(wxFILTER_NUMERIC), min_(std::min(a, b)), max_(std::max(a, b)) {}

// Clone() copies through this constructor, so the limits have to be carried over along with the
// text filter.
wxIntPropertyValidator::wxIntPropertyValidator(const wxIntPropertyValidator& other)
    : wxTextValidator(other), min_(other.min_), max_(other.max_) {}

bool wxIntPropertyValidator::Validate(wxWindow* parent) {
    auto* text = dynamic_cast<wxTextCtrl*>(GetWindow());
    if (text == nullptr) return true;
    // The numeric filter lets signs, digits and decimal points through as they are typed;
    // the range is checked here.
    if (const std::optional<int> number = ParseRangedInteger(text->GetValue(), min_, max_)) {
        // ChangeValue, unlike SetValue, sends no text event, so rewriting the text does not look
        // like another edit by the user.
        text->ChangeValue(wxString::Format(wxS("%d"), *number));
        return true;
    }
    text->SetFocus();
    wxMessageBox(RangeRefusalMessage(min_, max_), RangeRefusalCaption(), wxOK | wxICON_EXCLAMATION, parent);
    return false;
}

}  // namespace qb
