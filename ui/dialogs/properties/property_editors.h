#pragma once

// The editors the toolkit's property grid lacks for display properties: drop-down
// choices that draw a sample of each choice (fill style, line thickness, line style,
// point size), a font row whose value carries the text colour as well (shown as its
// seventh child) and whose button opens the font dialog, and an integer
// validator with a range that refuses what lies outside it with a message naming the
// range.

#include <vector>

#include <wx/fontdata.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/props.h>
#include <wx/valtext.h>

#include "ui/dialogs/properties/display_property_rows.h"

namespace qb {

// A choice row that draws a sample of each entry in its drop-down list (the closed value
// cell shows only the label).
class ktSampleChoiceProperty : public wxEnumProperty {
public:
    ktSampleChoiceProperty(const wxString& label, const wxString& name, const std::vector<ktPropertyChoice>& choices,
                           int value, const wxSize& sampleSize);

    wxSize OnMeasureImage(int item) const override;
    void OnCustomPaint(wxDC& dc, const wxRect& rect, wxPGPaintData& paintData) override;

protected:
    // Draws the sample of the choice with stored value `value` into `rect`.
    virtual void DrawSample(wxDC& dc, const wxRect& rect, int value) const = 0;
    static int CentreX(const wxRect& rect) { return (2 * rect.x + rect.width - 1) / 2; }
    static int CentreY(const wxRect& rect) { return (2 * rect.y + rect.height - 1) / 2; }

private:
    wxSize sampleSize_;
};

class ktFillStyleProperty : public ktSampleChoiceProperty {
public:
    ktFillStyleProperty(const wxString& label, const wxString& name, const std::vector<ktPropertyChoice>& choices,
                        int value);

protected:
    void DrawSample(wxDC& dc, const wxRect& rect, int value) const override;
};

class ktLineThicknessProperty : public ktSampleChoiceProperty {
public:
    ktLineThicknessProperty(const wxString& label, const wxString& name, const std::vector<ktPropertyChoice>& choices,
                            int value);

protected:
    void DrawSample(wxDC& dc, const wxRect& rect, int value) const override;
};

class ktLineStyleProperty : public ktSampleChoiceProperty {
public:
    ktLineStyleProperty(const wxString& label, const wxString& name, const std::vector<ktPropertyChoice>& choices,
                        int value);

protected:
    void DrawSample(wxDC& dc, const wxRect& rect, int value) const override;
};

class ktPointSizeProperty : public ktSampleChoiceProperty {
public:
    ktPointSizeProperty(const wxString& label, const wxString& name, const std::vector<ktPropertyChoice>& choices,
                        int value);

protected:
    void DrawSample(wxDC& dc, const wxRect& rect, int value) const override;
};

// A font together with its colour and the other settings of the font dialog, as one
// value of the property grid. Two such values never compare equal, so assigning one
// always counts as a change.
class wxFontDataVariantData : public wxVariantData {
public:
    explicit wxFontDataVariantData(const wxFontData& data) : data_(data) {}

    bool Eq(wxVariantData& /*other*/) const override { return false; }
    wxString GetType() const override { return wxS("wxFontData"); }
    wxVariantData* Clone() const override { return new wxFontDataVariantData(data_); }
    const wxFontData& GetFontData() const { return data_; }

private:
    wxFontData data_;
};

// A value holding a copy of `data`.
wxVariant MakeFontDataVariant(const wxFontData& data);
// The font data held by `variant`; false (leaving `data` alone) for a value of another type.
bool FontDataFromVariant(const wxVariant& variant, wxFontData& data);

// The text font row: the toolkit's font row (size, family, face, style, weight, underline)
// whose value is font data, with the font's colour as a seventh child, "Colour". Its
// button opens the toolkit's font dialog over the font and colour. A font that is not set
// shows the toolkit's normal font; a colour that is not set shows black.
class ktFontDataProperty : public wxFontProperty {
public:
    static constexpr unsigned int kColourChild = 6;

    // The font to edit is `data`'s initial font; from then on the row works on the
    // chosen font.
    ktFontDataProperty(const wxString& label, const wxString& name, const wxFontData& data);

    const wxFontData& GetFontData() const { return fontData_; }
    wxFont GetFontValue() const { return fontData_.GetChosenFont(); }
    wxColour GetColourValue() const { return fontData_.GetColour(); }

    void OnSetValue() override;
    wxVariant DoGetValue() const override;
    wxString ValueToString(wxVariant& value, int argFlags = 0) const override;
    wxVariant ChildChanged(wxVariant& thisValue, int childIndex, wxVariant& childValue) const override;
    void RefreshChildren() override;

protected:
    // The button of the font cell: the font dialog; its OK makes the dialog's font data the
    // row's new value, Cancel changes nothing.
    bool DisplayEditorDialog(wxPropertyGrid* grid, wxVariant& value) override;

private:
    wxFontData fontData_;
};

// An integer row whose text is read as the range validator reads it: a decimal number is
// cut toward zero, so that "12.9" becomes 12 instead of being dropped as no integer. Every
// edit is offered to the validator, which refuses what lies outside the row's range.
class ktRangedIntProperty : public wxIntProperty {
public:
    ktRangedIntProperty(const wxString& label, const wxString& name, int value, int min, int max);

    bool StringToValue(wxVariant& variant, const wxString& text, int argFlags = 0) const override;
};

// Integers typed into a row: the text is read as a whole number (a decimal number is cut
// toward zero) and rewritten; a number outside the range is refused with a message box
// that names the range, and the editor keeps the focus.
class wxIntPropertyValidator : public wxTextValidator {
public:
    wxIntPropertyValidator(int a, int b);
    wxIntPropertyValidator(const wxIntPropertyValidator& other);

    wxObject* Clone() const override { return new wxIntPropertyValidator(*this); }
    bool Validate(wxWindow* parent) override;

    int GetMin() const { return min_; }
    int GetMax() const { return max_; }

private:
    int min_;
    int max_;
};

}  // namespace qb
