#pragma once

// ktSystemVariableHandler: the select mode's collector of system variables. When the
// engine evaluates a measurement symbolically it may bring in variables of its own (the
// distance between two points, the direction of the line through them, a radius, a
// point's coordinates, a point's place along a path). When such a measurement is
// selected, the handler watches the variables of its result, the engine reports those it
// brought in with the geometry each stands for, and the handler shows each name next to
// that geometry on the canvas.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/constraint/added_variable_notifiers.h"
#include "engine/geometry/sym_vector.h"
#include "engine/numeric/s_point.h"
#include "ui/views/line_images.h"
#include "ui/views/values/coordinate_images.h"
#include "ui/views/values/direction_images.h"
#include "ui/views/values/distance_images.h"
#include "ui/views/values/proportional_point_image.h"
#include "ui/views/values/radius_images.h"

namespace qb {

class dvDC;
class ktDrawView;
class ktItem;
class ViewTransform;

class ktSystemVariableHandler : public AddedVariableInExpressionNotifier {
public:
    // One system variable and what it stands for. The label is an item of the kind a
    // measurement of that quantity would be (a distance between two points, a radius, a
    // point's coordinates, a line's direction, a point's place along its path), standing
    // on transient items over the engine's objects: it lives only here, never in the
    // document, and is drawn with the measurement's image.
    struct DisplayItem {
        SymScalar variable{0};
        HBGObject first;
        HBGObject second;
        std::optional<SymVector> coordinates;
        std::shared_ptr<ktItem> label;
        // The line a direction label stands on, drawn after the label.
        std::shared_ptr<ktItem> line;
    };
    // Categories: "distance", "angle" (directions), "radius", "coordinate",
    // "point_proportional".
    using DisplayItems = std::map<std::wstring, std::vector<DisplayItem>>;

    explicit ktSystemVariableHandler(ktDrawView* view = nullptr) : view_(view) {}

    void SetView(ktDrawView* view) { view_ = view; }
    // Forgets the display items and the watched variables.
    void Clear() override;
    // Watches exactly the variables of the expression.
    void SetVariables(SymScalar expression);

    void AddDistance(const HBGObject& a, const HBGObject& b, const SymScalar& value) override;
    void AddDirectionBetweenPoints(const HBGObject& a, const HBGObject& b, const SymScalar& value) override;
    void AddRadius(const HBGObject& circle, const SymScalar& value) override;
    void AddCoordinates(const HBGObject& point, const SymVector& position) override;
    // A point's place along a path: a proportional point on a transient animation of the
    // point along the other object; nothing when neither object is a point.
    void AddAnimation(const HBGObject& a, const HBGObject& b, const SymScalar& value) override;

    // Draws each label, the coordinates first, then the distances, radii, places along
    // paths and directions (each followed by its line); true when any was drawn. Nothing
    // is drawn while the default result options hide system variables.
    bool Draw(dvDC& dc, const ViewTransform& transform) const;

    const DisplayItems& GetDisplayItems() const { return items_; }

private:
    bool CanReport() const;
    void Add(const wchar_t* category, DisplayItem item);
    // A transient item over the engine object, kept alive for the labels standing on it.
    template <class Item, class... Arguments>
    std::shared_ptr<Item> MakeParent(Arguments&&... arguments);
    void DrawLabel(dvDC& dc, const ViewTransform& transform, const wchar_t* category,
                   const DisplayItem& item) const;

    DisplayItems items_;
    // The transient points, circles and lines the labels stand on (they refer to them
    // only weakly).
    std::vector<std::shared_ptr<ktItem>> parents_;
    ktDrawView* view_;
    ktCoordinateImage coordinateImage_;
    ktDistanceImage distanceImage_;
    ktCircleRadiusImage radiusImage_;
    ktPointProportionalImage proportionalImage_;
    ktDirectionImage directionImage_;
    ktLineSegmentImage lineImage_;
};

}  // namespace qb
