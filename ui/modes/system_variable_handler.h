#pragma once

// ktSystemVariableHandler: the select mode's collector of system variables. When the
// engine evaluates a measurement symbolically it may bring in variables of its own (the
// distance between two points, the direction of the line through them, a radius, a
// point's coordinates, a point's place along a path). When such a measurement is
// selected, the handler watches the variables of its result, the engine reports those it
// brought in with the geometry each stands for, and the handler shows each name next to
// that geometry on the canvas.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/constraint/added_variable_notifiers.h"
#include "engine/geometry/sym_vector.h"
#include "engine/numeric/s_point.h"

namespace qb {

class dvDC;
class ktDrawView;
class ViewTransform;

class ktSystemVariableHandler : public AddedVariableInExpressionNotifier {
public:
    // One system variable and what it stands for.
    struct DisplayItem {
        SymScalar variable{0};
        HBGObject first;
        HBGObject second;
        std::optional<SymVector> coordinates;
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
    void AddAnimation(const HBGObject& a, const HBGObject& b, const SymScalar& value) override;

    // Writes each variable's name beside its geometry, the coordinates first, then the
    // distances, radii, places along paths and directions; true when any was drawn.
    // Nothing is drawn while the default result options hide system variables.
    bool Draw(dvDC& dc, const ViewTransform& transform) const;

    const DisplayItems& GetDisplayItems() const { return items_; }

private:
    bool CanReport() const;
    void Add(const wchar_t* category, DisplayItem item);

    DisplayItems items_;
    ktDrawView* view_;
};

}  // namespace qb
