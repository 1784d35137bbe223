#pragma once

// A polygon with real coordinates: the outline the shape set keeps of a recorded polygon,
// for its bounds and its hit test.

#include <cstddef>
#include <vector>

#include <wx/geometry.h>

namespace qb {

class wxRealPolygon {
public:
    wxRealPolygon() = default;
    wxRealPolygon(const wxRealPolygon&) = default;
    wxRealPolygon& operator=(const wxRealPolygon&) = default;
    virtual ~wxRealPolygon() = default;

    void AddPoint(const wxPoint2DDouble& p) { points_.push_back(p); }
    std::size_t GetCount() const { return points_.size(); }
    const wxPoint2DDouble& GetPoint(std::size_t i) const { return points_[i]; }

    // More than two points and the last equal to the first.
    bool IsClosed() const;
    // Repeats the first point at the end, unless closed already or shorter than two points.
    void Close();
    // (min x, min y, extent x, extent y); all zero for fewer than two points.
    wxRect2DDouble GetBoundingBox() const;
    // Even-odd ray test, made for closed polygons. The point is nudged by -1e-10 in both
    // coordinates first, so that one lying on a vertex or a horizontal edge falls to one side
    // consistently.
    bool Contains(double x, double y) const;

private:
    std::vector<wxPoint2DDouble> points_;
};

}  // namespace qb
