#include "ui/draw/real_polygon.h"

#include <algorithm>

namespace qb {

bool wxRealPolygon::IsClosed() const {
    return points_.size() > 2 && points_.back() == points_.front();
}

void wxRealPolygon::Close() {
    if (points_.size() < 2 || IsClosed()) return;
    points_.push_back(points_.front());
}

wxRect2DDouble wxRealPolygon::GetBoundingBox() const {
    if (points_.size() < 2) return {0, 0, 0, 0};
    double minX = points_.front().m_x;
    double maxX = minX;
    double minY = points_.front().m_y;
    double maxY = minY;
    for (const wxPoint2DDouble& p : points_) {
        minX = std::min(minX, p.m_x);
        maxX = std::max(maxX, p.m_x);
        minY = std::min(minY, p.m_y);
        maxY = std::max(maxY, p.m_y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool wxRealPolygon::Contains(double x, double y) const {
    const std::size_t n = points_.size();
    if (n < 2) return false;
    const double mx = x - 1e-10;
    const double my = y - 1e-10;
    bool inside = false;
    // The edges from the second-to-last point to the first, then from each point to the next
    // up to the second-to-last: all edges of a closed list, whose last point repeats the first.
    std::size_t from = n - 2;
    for (std::size_t to = 0; to + 1 < n; from = to, ++to) {
        const wxPoint2DDouble& a = points_[from];
        const wxPoint2DDouble& b = points_[to];
        const bool crossesRow = (a.m_y >= my) != (b.m_y >= my);
        if (!crossesRow) continue;
        if (a.m_x >= mx && b.m_x >= mx) {
            inside = !inside;
        } else if ((a.m_x >= mx) != (b.m_x >= mx)) {
            const double xAtRow = a.m_x + (y - a.m_y) * (b.m_x - a.m_x) / (b.m_y - a.m_y);
            if (xAtRow >= mx) inside = !inside;
        }
    }
    return inside;
}

}  // namespace qb
