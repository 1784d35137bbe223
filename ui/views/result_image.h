#pragma once

// The value display of measures, value constraints and expressions: the item's result
// shown as its output name, a relation sign and the typeset value ("r = 5"), or as
// "(Calculating...)" while the evaluation runs, "(Stopped)" after it was cancelled, or the
// result's own text when it carries one. An angle's value carries the unit of the
// document's angle mode ("60°" in degrees). The display is drawn at a point (its centre or its
// top-left corner), and the shapes it records are collapsed into one solid rectangle, so
// that the whole display is picked as one part.
//
// ktResultImage keeps nothing: value images hold one as a member and call it while they
// draw; every call builds a ktResultLabel from the result record.

#include <wx/gdicmn.h>

#include <memory>

#include "doc/model/results/result.h"
#include "doc/model/results/result_options.h"
#include "engine/expr/hb_name.h"
#include "engine/numeric/s_point.h"
#include "ui/notation/math_style.h"

namespace qb {

class dvDC;

// Bits of the display flags.
namespace ktResultDisplay {
// The output name and the sign come before the value.
inline constexpr int kWithName = 1;
// The position is the display's centre (else its top-left corner).
inline constexpr int kCentred = 2;
// The value counts as shown when the result shows in the output window (else in the figure).
inline constexpr int kForOutputWindow = 8;
// The sign is drawn even when the value is not shown.
inline constexpr int kSignWithoutValue = 16;
// The typeset name is never drawn; without a shown value there is no name part at all.
inline constexpr int kNoName = 32;
// The sign is drawn even when no name was drawn.
inline constexpr int kSignWithoutName = 64;

// What the value images pass: annotations and constraints the value alone, measures the
// name, sign and value, both centred.
inline constexpr int kValueOnly = kCentred;
inline constexpr int kNameAndValue = kWithName | kCentred;
}  // namespace ktResultDisplay

// Sign types (ktSymbolDisplay kinds).
inline constexpr int kResultSignEquals = 2;
inline constexpr int kResultSignColon = 3;

// What one call shows of a result record. It refers to the record's name and options, which
// must outlive it: a label is made for every value at every paint, and a copy of a name
// costs an allocation or two.
struct ktResultLabel {
    int flags = 0;
    const HBName& name;
    const ktResultOptions& options;
    // 2 (equals) for the value images; 3 (colon) for expressions.
    int signType = kResultSignEquals;

    ktResultLabel(const ktResult& result, int displayFlags, int sign);
    ktResultLabel(const HBName& resultName, const ktResultOptions& resultOptions, int displayFlags, int sign)
        : flags(displayFlags), name(resultName), options(resultOptions), signType(sign) {}
};

class ktImageBuffer;

// The three rectangles of one display; and the pictures of the name part and the value
// when the DC keeps pictures, so that drawing after the layout does not look them up again.
struct ktResultLayout {
    wxRect whole;
    wxRect name;
    wxRect value;
    std::shared_ptr<ktImageBuffer> namePicture;
    std::shared_ptr<ktImageBuffer> valuePicture;

    // The same layout with its position moved to the point (a layout at (0, 0) moved to
    // p is the layout at p: every rectangle only shifts).
    ktResultLayout MovedBy(const wxPoint& offset) const;
};

class ktResultImage {
public:
    // Rounds the real device point half away from zero and draws there; an empty rectangle
    // for a null DC.
    wxRect DrawAt(dvDC* dc, const ktResult* result, const s_point& position,
                  const dvMathStyle& style, int flags) const;
    // Draws the name part and the value, collapses the current layer's shapes into one
    // solid rectangle and answers the whole display's rectangle. The DC's pen and brush are
    // those of before.
    wxRect Draw(dvDC* dc, const ktResult* result, const wxPoint& position,
                const dvMathStyle& style, int flags) const;

    // The display laid out once at (0, 0), for an image that measures it, places it and
    // draws it in one pass: laying out looks up both pictures and measures the texts, which
    // costs as much as drawing them.
    ktResultLayout LayOut(dvDC* dc, const ktResult* result, const dvMathStyle& style,
                          int flags) const;
    // Draw from a layout LayOut made with the same result, style and flags: the display at
    // the real device point rounded half away from zero. Answers the whole rectangle.
    wxRect DrawLaidOutAt(dvDC* dc, const ktResult* result, const ktResultLayout& atOrigin,
                         const s_point& position, const dvMathStyle& style, int flags) const;
    // The rectangle Draw would answer, without drawing or recording.
    wxRect GetBounds(dvDC* dc, const ktResult* result, const wxPoint& position,
                     const dvMathStyle& style, int flags) const;
    wxSize GetSize(dvDC* dc, const ktResult* result, const dvMathStyle& style, int flags) const;
    ktResultLayout Layout(dvDC* dc, const ktResult* result, const wxPoint& position,
                          const dvMathStyle& style, int flags, const ktResultLabel& label) const;

    // The value part's size; drawn centred on (x, y) when asked.
    wxSize DrawValue(dvDC* dc, const ktResult* result, int x, int y, const dvMathStyle& style,
                     int flags, bool draw) const;
    // The value part's size, and its picture when it is drawn from one.
    wxSize MeasureValue(dvDC* dc, const ktResult* result, const dvMathStyle& style, int flags,
                        std::shared_ptr<ktImageBuffer>* picture) const;
    // The name part's size (name, sign and a space); drawn with its top-left corner at
    // (x, y) when asked. The picture it came from, if any, goes to picture.
    wxSize DrawName(const ktResultLabel& label, dvDC* dc, int x, int y, const dvMathStyle& style,
                    bool draw, std::shared_ptr<ktImageBuffer>* picture = nullptr) const;
    // The width of " " in the DC's current font.
    int SpaceWidth(dvDC* dc) const;
    // The output-window option with kForOutputWindow, else the figure option.
    static bool IsValueShown(const ktResultOptions& options, int flags);
    // The style a value is typeset in: for an angle, with the unit of the document's angle
    // mode; any other value keeps the style as it is.
    static dvMathStyle WithValueUnit(const ktValuePtr& value, const dvMathStyle& style);

private:
    // Draws the display of a layout in place (the layout's own position).
    void DrawLayout(dvDC* dc, const ktResult* result, const ktResultLayout& layout,
                    const dvMathStyle& resultStyle, int flags, const ktResultLabel& label) const;
    // The style the result asks for: its "show intermediate" option as layout option.
    static dvMathStyle StyleFor(const ktResult& result, const dvMathStyle& style);
    // The name part typeset on the DC itself; nameDrawn and signDrawn say which parts it has.
    wxSize DrawNameDirect(const ktResultLabel& label, dvDC* dc, int x, int y,
                          const dvMathStyle& style, bool nameDrawn, bool signDrawn,
                          bool draw) const;
    // The name part's bitmap in the DC's value buffer set, rendered when new; null when
    // the DC keeps no set.
    std::shared_ptr<ktImageBuffer> NameBuffer(const ktResultLabel& label, dvDC* dc,
                                              const dvMathStyle& style, bool nameDrawn,
                                              bool signDrawn) const;
};

}  // namespace qb
