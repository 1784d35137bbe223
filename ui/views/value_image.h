#pragma once

// The common scheme of the annotation, constraint and measure images of one value kind
// (angle, arc distance, circle radius, coordinate, direction, distance, equation, vector
// coefficient; transforms and the proportional point take the constraint role):
//
//   role        shows                                     edit kind    value part's target
//   annotation  the mark and the annotation's typeset     value part   annotation request
//               text (ktNotationLabel)                                 with the shown text
//   constraint  the mark and the constrained value        value part   symbolic request with
//               (ktResultImage, value only)                            the value's text
//   measure     the mark and the result display with      -1           output-name target
//               its output name (ktResultImage)
//
// A family image derives from ktValueImage with its role and value part, draws its mark
// and calls DrawResultDisplay (or its notation label) for the value. Constraint images
// override ValidateEdit with their kind's validator list (validators.h). Families whose
// targets are classes of their own override MakeValueTarget; parts other than the value
// part get CreatePartTarget.

#include <memory>

#include <wx/string.h>

#include "engine/numeric/s_point.h"
#include "ui/views/item_image.h"
#include "ui/views/result_image.h"

namespace qb {

class ktEditRequest;

enum class ktValueRole : int { kAnnotation, kConstraint, kMeasure };

class ktValueImage : public ktItemImage {
public:
    ktValueImage(ktValueRole role, int valuePart, int size = kDefaultSize)
        : ktItemImage(size), role_(role), valuePart_(valuePart) {}

    ktValueRole GetRole() const { return role_; }
    // The layer the value text is drawn in.
    int GetValuePart() const { return valuePart_; }

    // The value part for annotations and constraints; -1 for measures.
    int GetEditKind() const override;
    // The value part's target by the role (empty for a gone item); other parts:
    // CreatePartTarget.
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item,
                                               const wxRect& partBounds,
                                               int part) const override;

    // The display flags of the role: name, sign and value for measures, the value alone
    // otherwise; both centred.
    int GetResultFlags() const;
    const ktResultImage& GetResultImage() const { return resultImage_; }

protected:
    // Draws the item's display result centred on the device point in the item's math style
    // (in the item's value mode), in the current layer, then the icon beside it; answers
    // the display's rectangle with the icon. Nothing for a null DC.
    wxRect DrawResultDisplay(dvDC* dc, const ViewTransform* view, ktItem& item,
                             const s_point& centre) const;

    // The target for a part other than the value part: a plain target.
    virtual std::shared_ptr<ktItemTarget> CreatePartTarget(const ktItemWeakRef& item,
                                                           const wxRect& partBounds,
                                                           int part) const;
    // The value part's target holding the request: a ktRequestTarget by default.
    virtual std::shared_ptr<ktItemTarget> MakeValueTarget(
        const ktItemWeakRef& item, int part, std::shared_ptr<ktEditRequest> request) const;
    // The editor's initial text: by default the text of the item's first value expression
    // (a constraint's value); annotations override it with their shown text.
    virtual wxString GetValueText(const ktItem& item) const;
    // Sets the pair and angle-value flags of a constraint's request; nothing by default.
    virtual void PrepareRequest(ktEditRequest& request) const;

private:
    ktValueRole role_;
    int valuePart_;
    ktResultImage resultImage_;
};

}  // namespace qb
