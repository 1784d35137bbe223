#pragma once

// The editors the toolkit's property grid lacks for display properties: drop-down
// choices that draw a sample of each choice (fill style, line thickness, line style,
// point size), a font row whose seventh child is the text colour, and an integer
// validator with a range that refuses what lies outside it with a message naming the
// range.

#include <vector>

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

// The toolkit's font row (size, family, face, style, weight, underline) with the text
// colour as a seventh child, "Colour". A font that is not set shows the toolkit's normal
// font; a colour that is not set shows black.
class ktFontDataProperty : public wxFontProperty {
public:
    static constexpr unsigned int kColourChild = 6;

    ktFontDataProperty(const wxString& label, const wxString& name, const wxFont& font, const wxColour& colour);

    wxFont GetFontValue() const;
    wxColour GetColourValue() const { return colour_; }

    wxVariant ChildChanged(wxVariant& thisValue, int childIndex, wxVariant& childValue) const override;
    void RefreshChildren() override;

private:
    // The font's colour: the toolkit's font value has no place for it, and the grid
    // refreshes the children from the value after every change.
    mutable wxColour colour_;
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
