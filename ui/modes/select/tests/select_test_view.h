#pragma once

// The draw view as the select mode's window tests drive it. Until the figure is drawn by
// the view itself, this view finds items under the pointer and in a marquee from their
// positions in the engine: points within a few pixels, segments and lines along their
// length. Edits are recorded instead of opening an editor.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <wx/event.h>

#include "doc/items/label.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "engine/graph/gcurve.h"
#include "ui/draw/view_transform.h"
#include "ui/drawview/draw_view.h"
#include "ui/views/item_target.h"

namespace qb {
namespace select_window_test {

class SelectTestView : public ktDrawView {
public:
    struct Edit {
        ktItemWeakRef item;
        wxChar character;
    };

    void DrawFigure(dvDC& /*dc*/) override { ++paints; }

    std::shared_ptr<ktItemTarget> PickItemTarget(const wxPoint& device, int halfSize, int /*flags*/) override {
        // Points are on top of what they lie on.
        for (const bool pointsPass : {true, false}) {
            for (const ktItemPtr& item : Items()) {
                if (IsPoint(*item) != pointsPass) continue;
                const double reach = pointsPass ? halfSize + 4 : halfSize + 2;
                if (DistanceTo(*item, device) <= reach) return std::make_shared<ktItemTarget>(item, 0);
            }
        }
        return nullptr;
    }

    void SelectInRect(int x, int y, int width, int height, bool inside) override {
        const wxRect rect(x, y, width, height);
        const ViewTransform* t = GetTransform();
        for (const ktItemPtr& item : Items()) {
            if (!Meets(*item, rect, inside)) continue;
            item->SetSelected(true);
            if (t) item->SetAnchorPoint(t->DeviceToWorld(wxPoint((2 * x + width - 1) / 2, (2 * y + height - 1) / 2)));
        }
    }

    bool StartEditRequest(const std::shared_ptr<ktEditRequest>& /*request*/) override {
        edits.push_back({ktItemWeakRef(), 0});
        return true;
    }
    bool BeginEditNewItem(const ktItemWeakRef& item, const wxKeyEvent* key) override {
        edits.push_back({item, key ? key->GetUnicodeKey() : wxChar(0)});
        return editsStart;
    }

    int paints = 0;
    std::vector<Edit> edits;
    bool editsStart = true;

private:
    // Front to back, labels left out (they would cover their points).
    std::vector<ktItemPtr> Items() const {
        std::vector<ktItemPtr> items;
        if (ktDoc* doc = GetDoc()) {
            for (const ktItemPtr& item : doc->GetItemSet()->DrawOrder().Items())
                if (!dynamic_cast<const ktLabel*>(item.get())) items.push_back(item);
        }
        std::reverse(items.begin(), items.end());
        return items;
    }
    static bool IsPoint(const ktItem& item) { return dynamic_cast<const ktPoint*>(&item) != nullptr; }

    wxPoint Device(const s_point& world) const { return GetTransform()->WorldToDevicePoint(world); }

    // Device points of a line item: its two ends, or two far points of an infinite line.
    bool Ends(const ktItem& item, wxPoint& a, wxPoint& b, bool& infinite) const {
        const auto* line = dynamic_cast<const ktLine*>(&item);
        if (!line) return false;
        infinite = dynamic_cast<const ktLineSegment*>(&item) == nullptr;
        if (!infinite) {
            a = Device(HBGObject(line->GetStartPointObject())->as_point());
            b = Device(HBGObject(line->GetEndPointObject())->as_point());
            return true;
        }
        const s_line l = line->GetNumericLine();
        const double nx = l.n.x.GetValue(), ny = l.n.y.GetValue(), c = l.c.GetValue();
        const double n2 = nx * nx + ny * ny;
        const s_point foot(HBReal(-c * nx / n2), HBReal(-c * ny / n2));
        const s_vector along(HBReal(-ny * 1000.0), HBReal(nx * 1000.0));
        a = Device(s_point(foot - along));
        b = Device(s_point(foot + along));
        return true;
    }

    static double SegmentDistance(const wxPoint& p, const wxPoint& a, const wxPoint& b) {
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double l2 = dx * dx + dy * dy;
        double t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
    }

    double DistanceTo(const ktItem& item, const wxPoint& device) const {
        if (IsPoint(item)) {
            const wxPoint at = Device(item.GetPositionOrOrigin());
            return std::hypot(at.x - device.x, at.y - device.y);
        }
        wxPoint a, b;
        bool infinite = false;
        if (Ends(item, a, b, infinite)) return SegmentDistance(device, a, b);
        // Other curves (function graphs): from their nearest point.
        const HBGObject object = item.GetEngineObject();
        if (const auto* curve = dynamic_cast<const gcurve*>(object.get())) {
            const wxPoint at = Device(curve->nearest_point(GetTransform()->DeviceToWorld(device)));
            return std::hypot(at.x - device.x, at.y - device.y);
        }
        return 1e9;
    }

    bool Meets(const ktItem& item, const wxRect& rect, bool inside) const {
        if (IsPoint(item)) return rect.Contains(Device(item.GetPositionOrOrigin()));
        wxPoint a, b;
        bool infinite = false;
        if (!Ends(item, a, b, infinite)) return false;
        if (inside) return !infinite && rect.Contains(a) && rect.Contains(b);
        if (infinite) {
            // Corners on both sides of the line.
            int sides = 0;
            for (const wxPoint& corner : {rect.GetTopLeft(), rect.GetTopRight(), rect.GetBottomLeft(), rect.GetBottomRight()}) {
                const double cross = double(b.x - a.x) * (corner.y - a.y) - double(b.y - a.y) * (corner.x - a.x);
                sides |= cross > 0 ? 1 : cross < 0 ? 2 : 3;
            }
            return sides == 3;
        }
        for (int i = 0; i <= 400; ++i) {
            const double t = i / 400.0;
            if (rect.Contains(wxPoint(static_cast<int>(std::lround(a.x + t * (b.x - a.x))),
                                      static_cast<int>(std::lround(a.y + t * (b.y - a.y))))))
                return true;
        }
        return false;
    }
};

}  // namespace select_window_test
}  // namespace qb
