#pragma once

// A document shown in a draw view without a window: the view draws through its own
// transform (48 pixels per world unit, the world origin at device pixel (378, 378)) onto a
// device context that only logs, so the record and draw passes, the item shape cache and
// everything that reads it run headless with the real item images.

#include <list>
#include <memory>

#include "doc/items/display/display_properties.h"
#include "ui/drawview/figure/tests/figure_gui_environment.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/numeric/s_point.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/recording_dc.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_services.h"
#include "ui/drawview/item_shape_cache.h"

namespace qb {
namespace figure_test {

class HeadlessFigure {
public:
    static constexpr int kCanvasWidth = 800;
    static constexpr int kCanvasHeight = 600;

    HeadlessFigure() {
        view.SetDocument(&document);
        view.UseOwnTransform();
        ViewTransform& t = *view.GetOwnTransform();
        t.SetResolution(96, 96);
        // 100 mm at 96 dots per inch: pixel 378.
        t.SetWorldOriginOnPage(s_point(HBReal(100.0), HBReal(100.0)));
        t.SetVisibleDeviceRect(wxRect(0, 0, kCanvasWidth, kCanvasHeight));
        dc.SetViewRect(wxRect(0, 0, kCanvasWidth, kCanvasHeight));
    }
    ~HeadlessFigure() { DestroyDefaultDisplayProperties(); }
    HeadlessFigure(const HeadlessFigure&) = delete;
    HeadlessFigure& operator=(const HeadlessFigure&) = delete;

    ktItemWeakRef Point(double x, double y) {
        return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0));
    }
    ktItemWeakRef Segment(const ktItemWeakRef& a, const ktItemWeakRef& b) {
        return document.AddLineSegment(a, b);
    }
    // A variable of the figure's engine, made as a name typed into a distance constraint
    // makes one (at 0, the distance then 5): an envelope traces only over such a variable.
    SymScalar EngineVariable(const wchar_t* name) {
        const ktItemWeakRef constraint =
            document.AddDistanceConstraint(Point(20, 0), Point(20, 5), ktValuePtr(std::wstring(name) + L"+5"));
        EXPECT_FALSE(constraint.expired()) << "the constraint that makes the variable";
        return SymScalar(name, HBReal(0.0));
    }
    ktItemWeakRef Polygon(const std::list<ktItemWeakRef>& corners) {
        std::list<HBGObject> vertices;
        for (const ktItemWeakRef& corner : corners) vertices.push_back(corner.lock()->GetEngineObject());
        return document.AddPolygon(vertices, {});
    }
    wxPoint Device(double x, double y) const {
        return view.GetTransform()->WorldToDevicePoint(s_point(HBReal(x), HBReal(y)));
    }
    // What a paint does with the items: record, then draw.
    void Paint() {
        view.RecordItems(dc);
        view.DrawItems(dc);
    }
    bool IsRecorded(const ktItemWeakRef& item) const {
        dvShapeSet shapes;
        return view.GetShapeCache().GetShapes(item, shapes);
    }
    wxRect RecordedBounds(const ktItemWeakRef& item) const {
        dvShapeSet shapes;
        view.GetShapeCache().GetShapes(item, shapes);
        return shapes.GetBounds();
    }

    // The toolkit, an empty configuration and the evaluations' cancel monitor.
    results_test_support::ResultsEnvironment environment;
    ktScopedViewServices services{std::make_shared<ktDrawViewServices>()};
    ktDoc document;
    ktDrawView view;
    RecordingDC device;
    dvDC dc{&device};
};

}  // namespace figure_test
}  // namespace qb
