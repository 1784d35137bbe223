#pragma once

// A point held at a proportion along a path: the proportion shown as a value next to the
// point (layer 1), and, when the item's display properties ask for the symbol, two marks
// that bracket the stretch of the path from its start to the point (layer 0), each a short
// tick across the path with an arrow along it, the two arrows pointing in opposite senses.
// The value is edited in place as a symbolic value and validated as a scalar number.

#include "engine/numeric/s_point.h"
#include "ui/views/item_image.h"
#include "ui/views/item_target.h"
#include "ui/views/result_image.h"

namespace qb {

class ktPointProportional;

class ktPointProportionalImage : public ktItemImage {
public:
    static constexpr int kMarkLayer = 0;
    static constexpr int kValueLayer = 1;

    // One mark: where it stands on the path, the far end of its tick, the tick's middle
    // (where the arrow starts) and the arrow's tip.
    struct MarkPoints {
        s_point base;
        s_point tickEnd;
        s_point tickMiddle;
        s_point arrowTip;
    };

    using ktItemImage::ktItemImage;

    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;
    // A proportional-point target holding a symbolic request with the value's text, for
    // every part; none for a gone item or one of another class.
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item, const wxRect& partBounds,
                                               int part) const override;
    int GetEditKind() const override { return kValueLayer; }
    int ValidateEdit(ktDoc* document, const ktItemWeakRef& item, const SymExpression& value,
                     bool report) const override;
    // The value is placed by its top-left corner, without a name.
    virtual int GetDisplayFlags() const { return 0; }

    // Both marks, with the tick three and the arrow two character widths long; also stores
    // five character widths as the distance of the value's label from the point.
    static void ComputeMarks(dvDC* dc, const ViewTransform* view, ktPointProportional* item, MarkPoints& start,
                             MarkPoints& point);
    // Whether the start arrow turns counter-clockwise from the tick (and the point arrow
    // clockwise), by the kind of path.
    static bool ChooseArrowSide(const ktPointProportional& item, const MarkPoints& start, const MarkPoints& point);

private:
    ktResultImage resultImage_;
};

// The marks (part 0) give no request; the value (part 1) and the whole item (-1) give the
// symbolic request.
class ktPointProportionalTarget : public ktRequestTarget {
public:
    ktPointProportionalTarget(const ktItemWeakRef& item, int part, std::shared_ptr<ktEditRequest> request)
        : ktRequestTarget(item, part, std::move(request)) {}
    std::shared_ptr<ktEditRequest> CreateEditRequest(ktDoc* document) override;
};

}  // namespace qb
