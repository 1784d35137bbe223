#pragma once

// The bitmap of one typeset value: rendered once for a style and reused while drawings ask
// for the same style (the key includes the document's angle mode).

#include <wx/brush.h>
#include <wx/gdicmn.h>

#include "doc/model/results/value_object.h"
#include "ui/notation/image_buffer.h"
#include "ui/notation/math_style.h"

namespace qb {

class ktMath2DImageBuffer : public ktImageBuffer {
public:
    ktMath2DImageBuffer() = default;

    // Typesets the value's expression for the current angle mode with its top-left corner
    // at the offset ((0, 0) when null) and renders it: opaque on the background when one is
    // given, else masked against white on screens below 16 bits per pixel, else drawn black
    // on white and turned into the style's colour with alpha. The image is the laid-out box
    // plus the offset, raised to the minimum size. The style is remembered.
    void RenderExpression(const ktValuePtr& value, const dvMathStyle& style,
                          const wxBrush* background, const wxPoint* offset,
                          const wxSize* minimumSize);

    // The same with no offset, minimum or background, for a picture to be drawn on the DC:
    // where a paint only places and records, or culls what lies off the view
    // (ktImageBuffer::IsWorthDeferring), the value is laid out for its size and rendered
    // when the picture is first copied where it shows.
    void RenderFor(const dvDC& dc, const ktValuePtr& value, const dvMathStyle& style);

    void RememberStyle(const dvMathStyle& style) { styleKey_ = style.GetKey(); }
    // True when the remembered key equals the key the style has now.
    bool HasStyle(const dvMathStyle& style) const { return style.HasKey(styleKey_); }

    // The laid-out size of the last rendering (the box without offset or minimum).
    wxSize GetMeasuredSize() const { return wxSize(measuredWidth_, measuredHeight_); }
    // How often this buffer typeset its value: what the cache saves is visible here.
    int GetRenderCount() const { return renderCount_; }

private:
    void RenderLaidOut(const SymExpression& expression, const dvMathStyle& style, const wxBrush* background,
                       const wxPoint* offset, const wxSize* minimumSize);

    dvMathStyleKey styleKey_;
    int measuredWidth_ = 0;
    int measuredHeight_ = 0;
    int renderCount_ = 0;
};

}  // namespace qb
