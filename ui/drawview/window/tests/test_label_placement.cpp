// Where new labels go on a painted figure, measured from the shapes the view recorded at
// its paint: the labels of a triangle's sides, area and perimeter, and of a circle's
// radius, made through the real calculation commands, cover no other label, no point and
// no line; the dimension lines of the sides lie outside the triangle and do not cross.
// The shipped sample documents open in the same state, and labels read from a file stay
// where the file has them. No drawn label meets another, a point's name, a value or a
// point, in every sample and in a triangle with symbolic results, made, dragged and
// reopened: a label that would is shown elsewhere. Each test keeps a picture of the frame
// (drawview-window/<test>.png in the build folder).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dir.h>
#include <wx/dcmemory.h>
#include <wx/dcgraph.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "doc/file/doc_file_io.h"
#include "doc/items/values/area_measure.h"
#include "doc/items/circle.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/values/distance.h"
#include "doc/items/label.h"
#include "doc/items/line_items.h"
#include "doc/items/values/angle.h"
#include "doc/items/values/perimeter_measure.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "ui/draw/dv_shape_set.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_services.h"
#include "ui/drawview/generators/distance_generator.h"
#include "ui/drawview/generators/label_clearance.h"
#include "ui/drawview/item_shape_cache.h"
#include "ui/drawview/label_layout.h"
#include "ui/modes/drag_mode.h"
#include "ui/drawview/window/tests/test_frame.h"
#include "ui/views/view_services.h"

namespace qb {
namespace test_label_placement {

using drawview_window_test::PumpEventsFor;
using drawview_window_test::PumpEventsUntil;
using drawview_window_test::TestDocumentServices;
using drawview_window_test::TestViewFrame;

bool IsTextShape(const dvShapeSet::ShapePtr& shape) {
    return std::dynamic_pointer_cast<const dvShapeSet::SolidRect>(shape) != nullptr;
}

bool LayerHasText(const dvShapeSet& shapes, int layer) {
    const dvShapeSet::ShapeList list = shapes.GetLayerShapes(layer);
    return std::any_of(list.begin(), list.end(), IsTextShape);
}

// The box of what an item wrote (the layers that hold text), empty when it wrote nothing.
wxRect TextBox(const dvShapeSet& shapes) {
    wxRect box;
    for (const int layer : shapes.GetLayers())
        if (LayerHasText(shapes, layer)) box = box.IsEmpty() ? shapes.GetLayerBounds(layer) : box.Union(shapes.GetLayerBounds(layer));
    return box;
}

// What an item drew outside its text: a dimension mark's lines and arrowheads.
dvShapeSet::ShapeList MarkShapes(const dvShapeSet& shapes) {
    dvShapeSet::ShapeList mark;
    for (const int layer : shapes.GetLayers()) {
        if (LayerHasText(shapes, layer)) continue;
        const dvShapeSet::ShapeList list = shapes.GetLayerShapes(layer);
        mark.insert(mark.end(), list.begin(), list.end());
    }
    return mark;
}

// The lines of a mark.
std::vector<std::shared_ptr<const dvShapeSet::Segment>> MarkSegments(const dvShapeSet& shapes) {
    std::vector<std::shared_ptr<const dvShapeSet::Segment>> segments;
    for (const dvShapeSet::ShapePtr& shape : MarkShapes(shapes))
        if (auto segment = std::dynamic_pointer_cast<const dvShapeSet::Segment>(shape)) segments.push_back(segment);
    return segments;
}

long long Turn(const wxPoint& a, const wxPoint& b, const wxPoint& c) {
    return static_cast<long long>(b.x - a.x) * (c.y - a.y) - static_cast<long long>(b.y - a.y) * (c.x - a.x);
}

// Two pixel segments cross or touch.
bool SegmentsMeet(const dvShapeSet::Segment& s, const dvShapeSet::Segment& t) {
    const wxPoint a = s.GetStart(), b = s.GetEnd(), c = t.GetStart(), d = t.GetEnd();
    const long long d1 = Turn(c, d, a), d2 = Turn(c, d, b), d3 = Turn(a, b, c), d4 = Turn(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    const auto within = [](const wxPoint& p, const wxPoint& q, const wxPoint& r) {
        return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
               r.y <= std::max(p.y, q.y);
    };
    return (d1 == 0 && within(c, d, a)) || (d2 == 0 && within(c, d, b)) || (d3 == 0 && within(a, b, c)) ||
           (d4 == 0 && within(a, b, d));
}

// The pixel lies strictly inside the triangle.
bool InsideTriangle(const wxPoint corners[3], const wxPoint& p) {
    const long long a = Turn(corners[0], corners[1], p);
    const long long b = Turn(corners[1], corners[2], p);
    const long long c = Turn(corners[2], corners[0], p);
    return (a > 0 && b > 0 && c > 0) || (a < 0 && b < 0 && c < 0);
}

// What one paint put on the canvas, item by item.
struct PaintedItem {
    ktItemWeakRef item;
    dvShapeSet shapes;
    wxRect text;
    bool isPoint = false;
    bool isAttached = false;
};

class LabelPlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program's display defaults: measures show their dimension marks.
        ktDisplayProperties::InitFactoryDefaults();
        frame = new TestViewFrame(wxSize(900, 700));
        frame->Show();
        document.SetFrameServices(services);
        document.SetDocIO(std::make_shared<ktDocFileIO>());
        view = std::make_unique<ktDrawView>();
        services->view = view.get();
    }
    void TearDown() override {
        EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
        wxTheApp->ProcessPendingEvents();
        drawview_window_test::CloseView(*services, view, frame);
        DestroyDefaultDisplayProperties();
    }

    // Opens the view on the document and waits until its first paint has placed the
    // figure; nothing but the figure is painted.
    void Open() {
        view->GetGridProperties().SetVisible(false);
        ASSERT_TRUE(view->OnCreate(&document, 0));
        ktCanvas* canvas = view->GetCanvas();
        ASSERT_NE(canvas, nullptr);
        ASSERT_TRUE(PumpEventsUntil([canvas] { return canvas->GetClientSize().x > 400; }));
        canvas->Refresh();
        ASSERT_TRUE(PumpEventsUntil([canvas] { return canvas->GetTransform()->IsResolutionSet(); }));
        Paint();
    }
    void Paint() {
        view->RepaintNow();
        PumpEventsFor(std::chrono::milliseconds(100));
    }

    ktItemWeakRef Point(double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); }
    void Select(const ktItemWeakList& items) {
        document.DeselectAll();
        document.SelectItems(items, true, true);
        document.MarkSelectionOutOfDate();
    }
    // The command as the menu sends it, then the paint that follows it.
    void Choose(const char* command) {
        wxCommandEvent event(wxEVT_MENU, CommandId(command));
        view->ProcessEvent(event);
        Paint();
    }
    template <class Kind>
    std::vector<ktItemWeakRef> AllOf() {
        std::vector<ktItemWeakRef> found;
        for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
            if (std::dynamic_pointer_cast<Kind>(item)) found.push_back(item);
        return found;
    }

    // Every item's shapes of the last paint.
    std::vector<PaintedItem> Painted() {
        std::vector<PaintedItem> painted;
        for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items()) {
            PaintedItem entry;
            entry.item = item;
            if (!view->GetShapeCache().GetShapes(entry.item, entry.shapes)) continue;
            entry.text = TextBox(entry.shapes);
            entry.isPoint = std::dynamic_pointer_cast<ktPoint>(item) != nullptr;
            entry.isAttached = std::dynamic_pointer_cast<ktAttachedItem>(item) != nullptr;
            painted.push_back(entry);
        }
        return painted;
    }
    const PaintedItem* Find(const std::vector<PaintedItem>& painted, const ktItemWeakRef& item) {
        for (const PaintedItem& entry : painted)
            if (SameItem(entry.item, item)) return &entry;
        return nullptr;
    }

    // Every box of the last paint that a label must keep clear of: what each item wrote
    // (values, names, texts, boxes) and each point's mark.
    struct DrawnBox {
        ktItemPtr item;
        wxRect box;
        bool point = false;
    };
    std::vector<DrawnBox> DrawnBoxes() {
        std::vector<DrawnBox> boxes;
        for (const PaintedItem& entry : Painted()) {
            DrawnBox drawn{entry.item.lock(), entry.isPoint ? entry.shapes.GetBounds() : entry.text, entry.isPoint};
            if (drawn.item && !drawn.box.IsEmpty()) boxes.push_back(drawn);
        }
        return boxes;
    }
    // A name or a value sits at its own point by rule.
    static bool IsParentOf(const ktItemPtr& parent, const ktItemPtr& item) {
        const ktAttachedItem* attached = item->AsAttachedItem();
        if (!attached) return false;
        for (const ktItemWeakRef& reference : attached->GetParentVector())
            if (reference.lock() == parent) return true;
        return false;
    }
    static std::string Describe(const DrawnBox& drawn) {
        wxString text = drawn.item->GetKindName();
        if (const auto name = std::dynamic_pointer_cast<ktLabel>(drawn.item)) text += wxS(" \"") + name->GetText() + wxS("\"");
        text += wxString::Format(" at (%d, %d) %d x %d", drawn.box.x, drawn.box.y, drawn.box.width, drawn.box.height);
        return text.ToStdString();
    }
    // No label, name or value the last paint drew meets another, or a point other than
    // its own; the two are named when they do.
    void ExpectNoLabelMeetsAnother(const std::string& what) {
        const std::vector<DrawnBox> boxes = DrawnBoxes();
        int labels = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (!boxes[i].point) ++labels;
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const DrawnBox& a = boxes[i];
                const DrawnBox& b = boxes[j];
                if ((a.point && b.point) || IsParentOf(a.item, b.item) || IsParentOf(b.item, a.item)) continue;
                EXPECT_FALSE(a.box.Intersects(b.box)) << what << ": " << Describe(a) << " meets " << Describe(b);
            }
        }
        EXPECT_GT(labels, 0) << what << " shows no label";
        // No dimension line, leader or arc of another point's label runs through a point's
        // name (a name may stand inside a filled mark; the extension lines of a dimension
        // start beside the names of its own points).
        const std::vector<PaintedItem> painted = Painted();
        for (const PaintedItem& name : painted) {
            const auto label = std::dynamic_pointer_cast<ktLabel>(name.item.lock());
            if (!label || name.text.IsEmpty()) continue;
            const ktItemPtr point = label->GetParent(0).lock();
            for (const PaintedItem& other : painted) {
                if (!other.isAttached || SameItem(other.item, name.item)) continue;
                if (point && IsParentOf(point, other.item.lock())) continue;
                for (const dvShapeSet::ShapePtr& shape : MarkShapes(other.shapes))
                    EXPECT_FALSE(shape->IntersectsRect(name.text, true))
                        << what << ": the mark of a " << other.item.lock()->GetKindName() << " runs through the name "
                        << std::dynamic_pointer_cast<ktLabel>(name.item.lock())->GetText();
            }
        }
    }
    // The results are evaluated and the paint shows them.
    void PaintResults() {
        // Evaluations that a later change of the figure stopped start again.
        document.UpdateSymbolicResults(true);
        ASSERT_TRUE(results_test_support::WaitForNoRunningEvaluations());
        wxTheApp->ProcessPendingEvents();
        document.UpdateAllViews();
        Paint();
        Paint();
    }

    // The label of the item covers no other text, no point and no line of the figure
    // (segments, circles, polygon outlines), and its mark runs through no other text.
    void ExpectCoversNothing(const ktItemWeakRef& label, const char* what) {
        const std::vector<PaintedItem> painted = Painted();
        const PaintedItem* own = Find(painted, label);
        ASSERT_NE(own, nullptr) << what << " was not painted";
        ASSERT_FALSE(own->text.IsEmpty()) << what << " wrote nothing";
        const dvShapeSet::ShapeList mark = MarkShapes(own->shapes);
        for (const dvShapeSet::ShapePtr& shape : mark)
            EXPECT_FALSE(shape->IntersectsRect(own->text, false)) << "the mark of " << what << " runs through its value";
        for (const PaintedItem& other : painted) {
            if (SameItem(other.item, label)) continue;
            const wxString kind = other.item.lock()->GetKindName();
            if (other.isPoint) {
                EXPECT_FALSE(own->text.Intersects(other.shapes.GetBounds())) << what << " covers a point";
            } else if (!other.text.IsEmpty()) {
                EXPECT_FALSE(own->text.Intersects(other.text)) << what << " covers the text of a " << kind;
                // A point's name sits at the point, where every extension line of a
                // dimension starts: only the values of other items count.
                if (std::dynamic_pointer_cast<ktLabel>(other.item.lock())) continue;
                for (const dvShapeSet::ShapePtr& shape : mark)
                    EXPECT_FALSE(shape->IntersectsRect(other.text, false))
                        << "the mark of " << what << " runs through the text of a " << kind;
            }
            if (!other.isAttached && !other.isPoint) {
                for (const int layer : other.shapes.GetLayers())
                    EXPECT_FALSE(other.shapes.HitLayerOutline(own->text, layer)) << what << " crosses a " << kind;
            }
        }
    }

    // The dimension marks and labels of the sides lie outside the triangle, and no two
    // marks meet.
    void ExpectDimensionsOutside(const ktItemWeakRef corners[3]) {
        wxPoint device[3];
        for (int i = 0; i < 3; ++i)
            device[i] = view->GetTransform()->WorldToDevicePoint(corners[i].lock()->GetPositionOrOrigin());
        const std::vector<PaintedItem> painted = Painted();
        std::vector<std::vector<std::shared_ptr<const dvShapeSet::Segment>>> marks;
        for (const ktItemWeakRef& distance : AllOf<ktDistanceMeasure>()) {
            const PaintedItem* entry = Find(painted, distance);
            ASSERT_NE(entry, nullptr);
            const wxPoint centre(entry->text.x + entry->text.width / 2, entry->text.y + entry->text.height / 2);
            EXPECT_FALSE(InsideTriangle(device, centre)) << "a side's label lies inside the triangle";
            marks.push_back(MarkSegments(entry->shapes));
            ASSERT_FALSE(marks.back().empty()) << "a side has no dimension mark";
            for (const auto& segment : marks.back()) {
                EXPECT_FALSE(InsideTriangle(device, segment->GetStart())) << "a dimension line runs inside";
                EXPECT_FALSE(InsideTriangle(device, segment->GetEnd())) << "a dimension line runs inside";
            }
        }
        ASSERT_EQ(marks.size(), 3u);
        for (std::size_t i = 0; i < marks.size(); ++i)
            for (std::size_t j = i + 1; j < marks.size(); ++j)
                for (const auto& s : marks[i])
                    for (const auto& t : marks[j]) EXPECT_FALSE(SegmentsMeet(*s, *t)) << "two dimension marks cross";
    }

    // The canvas as its paint draws it, saved as drawview-window/<test><suffix>.png in the
    // build folder for a person to look at.
    void Screenshot(const std::string& suffix = "") {
        ktCanvas* canvas = view->GetCanvas();
        const wxSize size = canvas->GetClientSize();
        wxBitmap bitmap(size.x, size.y, 24);
        {
            wxMemoryDC memory(bitmap);
            memory.SetBackground(*wxWHITE_BRUSH);
            memory.Clear();
            wxGCDC graphics(memory);
            canvas->Draw(graphics, true, true);
        }
        wxFileName::Mkdir("drawview-window", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A test of a list of cases is named "test/case".
        std::replace(name.begin(), name.end(), '/', '_');
        EXPECT_TRUE(bitmap.ConvertToImage().SaveFile("drawview-window/" + name + suffix + ".png", wxBITMAP_TYPE_PNG));
    }

    results_test_support::ResultsEnvironment environment;
    // The figure is painted as in the program.
    ktScopedViewServices viewServices{std::make_shared<ktDrawViewServices>()};
    TestViewFrame* frame = nullptr;
    ktDoc document;
    std::shared_ptr<TestDocumentServices> services = std::make_shared<TestDocumentServices>();
    std::unique_ptr<ktDrawView> view;
};

TEST_F(LabelPlacementTest, TheSidesAreaAndPerimeterOfATriangleAreLabelledWithoutCoveringAnything) {
    const ktItemWeakRef a = Point(-3, -2);
    const ktItemWeakRef b = Point(4, -2);
    const ktItemWeakRef c = Point(0, 3);
    const ktItemWeakRef sides[] = {document.AddLineSegment(a, b), document.AddLineSegment(b, c),
                                   document.AddLineSegment(c, a)};
    const ktItemWeakRef triangle = document.AddPolygon(
        std::list<HBGObject>{a.lock()->GetEngineObject(), b.lock()->GetEngineObject(), c.lock()->GetEngineObject()},
        {});
    ASSERT_FALSE(triangle.expired());
    Open();

    for (const ktItemWeakRef& side : sides) {
        Select({side});
        Choose("CALC_DISTANCE_REAL");
    }
    Select({triangle});
    Choose("CALC_AREA_REAL");
    Select({triangle});
    Choose("CALC_PERIMETER_REAL");
    document.DeselectAll();
    Paint();
    Screenshot();

    const auto distances = AllOf<ktDistanceMeasure>();
    const auto areas = AllOf<ktAreaMeasure>();
    const auto perimeters = AllOf<ktPerimeterMeasure>();
    ASSERT_EQ(distances.size(), 3u);
    ASSERT_EQ(areas.size(), 1u);
    ASSERT_EQ(perimeters.size(), 1u);
    for (const ktItemWeakRef& distance : distances) ExpectCoversNothing(distance, "a side's length");
    ExpectCoversNothing(areas[0], "the area");
    ExpectCoversNothing(perimeters[0], "the perimeter");
    const ktItemWeakRef corners[] = {a, b, c};
    ExpectDimensionsOutside(corners);

    // The perimeter moved off the area within its own step: undone and done again, it
    // comes back where it went.
    const s_point moved = ktItemLock<ktAttachedItem>(perimeters[0])->GetAttachedPosition(true);
    const s_point area = ktItemLock<ktAttachedItem>(areas[0])->GetAttachedPosition(true);
    EXPECT_GT(Distance(moved, area).GetValue(), 1e-6);
    ASSERT_TRUE(document.Undo());
    EXPECT_TRUE(AllOf<ktPerimeterMeasure>().empty());
    ASSERT_TRUE(document.Redo());
    const auto redone = AllOf<ktPerimeterMeasure>();
    ASSERT_EQ(redone.size(), 1u);
    const s_point again = ktItemLock<ktAttachedItem>(redone[0])->GetAttachedPosition(true);
    EXPECT_NEAR(again.x.GetValue(), moved.x.GetValue(), 1e-9);
    EXPECT_NEAR(again.y.GetValue(), moved.y.GetValue(), 1e-9);
}

TEST_F(LabelPlacementTest, TheRadiusOfASmallCircleLeavesItsCentreFree) {
    const ktItemWeakRef centre = Point(0, 0);
    const ktItemWeakRef circle = document.AddCircle(centre, Point(0.6, 0.0));
    ASSERT_FALSE(circle.expired());
    Open();
    Select({circle});
    Choose("CALC_CIRCLE_RADIUS_REAL");
    document.DeselectAll();
    Paint();
    Screenshot();

    const auto radii = AllOf<ktCircleRadiusMeasure>();
    ASSERT_EQ(radii.size(), 1u);
    ExpectCoversNothing(radii[0], "the radius");

    // Where the rule alone puts it, halfway to the circle, the label covers the centre: the
    // free place was needed. Stored there, it is still shown clear of the centre.
    const ktItemLock<ktAttachedItem> radius(radii[0]);
    radius->MoveAttachedTo(s_point(HBReal(-0.3), HBReal(0.0)), false);
    Paint();
    Screenshot("_by_rule_alone");
    dvShapeSet atRule;
    ASSERT_TRUE(ktLabelClearance(*view).Record(radii[0], atRule));
    const std::vector<PaintedItem> painted = Painted();
    const PaintedItem* mark = Find(painted, centre);
    ASSERT_TRUE(mark);
    EXPECT_TRUE(TextBox(atRule).Intersects(mark->shapes.GetBounds()));
    ExpectCoversNothing(radii[0], "the radius stored over the centre");
}

TEST_F(LabelPlacementTest, ADistanceLabelThatWouldCoverAPointGoesWhereItCoversNothing) {
    // A pair below the middle of the canvas: the rule puts its label below it, away from
    // the middle, one eighth of the length off, where a third point stands.
    const ktItemWeakRef a = Point(-2, -3);
    const ktItemWeakRef b = Point(2, -3);
    const ktItemWeakRef under = Point(0, -3.6);
    Point(0, 1);
    Open();
    Select({a, b});
    Choose("CALC_DISTANCE_REAL");
    document.DeselectAll();
    Paint();
    Screenshot();

    const auto distances = AllOf<ktDistanceMeasure>();
    ASSERT_EQ(distances.size(), 1u);
    ExpectCoversNothing(distances[0], "the distance");

    // Where the rule alone puts it, the label covers the point.
    const wxRect client = view->GetCanvas()->GetClientRect();
    const s_point middle = view->GetTransform()->DeviceToWorld(
        wxPoint(client.x + (client.width - 1) / 2, client.y + (client.height - 1) / 2));
    ktDrawView::DistanceGenerator::PlaceDistance(document, distances[0], &middle);
    Paint();
    Screenshot("_by_rule_alone");
    dvShapeSet atRule;
    ASSERT_TRUE(ktLabelClearance(*view).Record(distances[0], atRule));
    const std::vector<PaintedItem> painted = Painted();
    const PaintedItem* point = Find(painted, under);
    ASSERT_TRUE(point);
    EXPECT_TRUE(TextBox(atRule).Intersects(point->shapes.GetBounds()));
    // Stored there, it is shown where it covers nothing.
    ExpectCoversNothing(distances[0], "the distance stored over a point");
}

// The documents in samples/: their labels sit where the program places new ones.
TEST_F(LabelPlacementTest, TheShippedSamplesShowEveryLabelClearOfTheFigure) {
    const wxString samples = wxString::FromUTF8(QB_SOURCE_DIR) + wxS("/samples/");
    ASSERT_TRUE(document.OnOpenDocument(samples + wxS("triangle-measures.qb")));
    Open();
    Screenshot("_triangle");
    const auto points = AllOf<ktPoint>();
    ASSERT_EQ(points.size(), 3u);
    for (const ktItemWeakRef& distance : AllOf<ktDistanceMeasure>()) ExpectCoversNothing(distance, "a side's length");
    const ktItemWeakRef corners[] = {points[0], points[1], points[2]};
    ExpectDimensionsOutside(corners);
}

TEST_F(LabelPlacementTest, TheShippedCircleSampleLeavesTheCentreFree) {
    const wxString samples = wxString::FromUTF8(QB_SOURCE_DIR) + wxS("/samples/");
    ASSERT_TRUE(document.OnOpenDocument(samples + wxS("circle-radius.qb")));
    Open();
    Screenshot("_circle");
    const auto radii = AllOf<ktCircleRadiusMeasure>();
    ASSERT_EQ(radii.size(), 1u);
    ExpectCoversNothing(radii[0], "the radius");
}

// A file keeps its labels where it has them, even where they cover each other: only new
// labels are moved.
TEST_F(LabelPlacementTest, LabelsReadFromAFileStayWhereTheFileHasThem) {
    const wxString base = wxFileName::CreateTempFileName(wxS("qb_labels_"));
    wxRemoveFile(base);
    const wxString path = base + wxS(".qb");
    {
        // Area and perimeter made without the commands: both at the triangle's centroid.
        ktDoc made;
        const ktItemWeakRef a = made.AddPoint(s_point(HBReal(-2.0), HBReal(-1.0)), HBReal(0.0));
        const ktItemWeakRef b = made.AddPoint(s_point(HBReal(2.0), HBReal(-1.0)), HBReal(0.0));
        const ktItemWeakRef c = made.AddPoint(s_point(HBReal(0.0), HBReal(2.0)), HBReal(0.0));
        const ktItemWeakRef triangle = made.AddPolygon(
            std::list<HBGObject>{a.lock()->GetEngineObject(), b.lock()->GetEngineObject(), c.lock()->GetEngineObject()},
            {});
        ASSERT_FALSE(made.AddAreaMeasure(triangle, 1, nullptr, nullptr, false).expired());
        ASSERT_FALSE(made.AddPerimeterMeasure(triangle, 1, nullptr, nullptr, false).expired());
        made.SetDocIO(std::make_shared<ktDocFileIO>());
        ASSERT_TRUE(made.OnSaveDocument(path));
    }
    ASSERT_TRUE(document.OnOpenDocument(path));
    wxRemoveFile(path);
    Open();
    Paint();

    std::vector<s_point> places;
    for (const ktItemWeakRef& measure : AllOf<ktAreaPerimeterMeasure>())
        places.push_back(ktItemLock<ktAttachedItem>(measure)->GetAttachedPosition(true));
    ASSERT_EQ(places.size(), 2u);
    for (const s_point& place : places) {
        EXPECT_NEAR(place.x.GetValue(), 0.0, 1e-9);
        EXPECT_NEAR(place.y.GetValue(), 0.0, 1e-9);
    }
}

// A triangle with AB = 3, CA = a and the angle at A constrained, its area and BC measured
// symbolically, in a document of its own or the fixture's.
struct RoadTriangle {
    ktItemWeakRef a, b, c;
};
RoadTriangle MakeRoadTriangle(ktDoc& document) {
    const auto point = [&document](double x, double y) {
        return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0));
    };
    RoadTriangle road{point(0, 0), point(3, 0), point(1.5, 2.6)};
    const ktItemWeakRef ab = document.AddLineSegment(road.a, road.b);
    document.AddLineSegment(road.b, road.c);
    const ktItemWeakRef ac = document.AddLineSegment(road.a, road.c);
    const ktItemWeakRef triangle = document.AddPolygon(std::list<HBGObject>{road.a.lock()->GetEngineObject(),
                                                                           road.b.lock()->GetEngineObject(),
                                                                           road.c.lock()->GetEngineObject()},
                                                       {});
    EXPECT_TRUE(document.AddDistanceConstraint(road.a, road.b, ktValuePtr(std::wstring(L"3"))).lock());
    EXPECT_TRUE(document.AddDistanceConstraint(road.c, road.a, ktValuePtr(std::wstring(L"a"))).lock());
    EXPECT_TRUE(
        document.AddAngleConstraint(dvAngleQuadrant(true, true), ab, ac, ktValuePtr(std::wstring(L"pi/3"))).lock());
    EXPECT_TRUE(document.AddAreaMeasure(triangle, 0, nullptr, nullptr, false).lock());
    EXPECT_TRUE(document.AddDistanceMeasure(road.b, road.c, 0, nullptr, nullptr, false).lock());
    return road;
}

TEST_F(LabelPlacementTest, NoLabelOfTheSymbolicTriangleMeetsAnotherMadeOrDragged) {
    const RoadTriangle road = MakeRoadTriangle(document);
    Open();
    PaintResults();
    Screenshot("_made");
    ExpectNoLabelMeetsAnother("the triangle as made");

    // C dragged toward A: the sides shorten and their labels crowd.
    document.DeselectAll();
    document.SelectItems({road.c}, true, true);
    const s_point from = road.c.lock()->GetPositionOrOrigin();
    document.DragSelection(from, s_point(from.x - HBReal(0.8), from.y - HBReal(1.2)), from, from);
    document.DeselectAll();
    PaintResults();
    Screenshot("_dragged");
    ExpectNoLabelMeetsAnother("the triangle dragged");
}

TEST_F(LabelPlacementTest, NoLabelOfTheSymbolicTriangleMeetsAnotherWhenReopened) {
    const wxString base = wxFileName::CreateTempFileName(wxS("qb_road_labels_"));
    wxRemoveFile(base);
    const wxString path = base + wxS(".qb");
    {
        ktDoc made;
        MakeRoadTriangle(made);
        made.SetDocIO(std::make_shared<ktDocFileIO>());
        ASSERT_TRUE(made.OnSaveDocument(path));
    }
    ASSERT_TRUE(document.OnOpenDocument(path));
    wxRemoveFile(path);
    Open();
    PaintResults();
    Screenshot();
    ExpectNoLabelMeetsAnother("the triangle reopened");
}

// A label stored over another is shown clear of it and keeps its stored place; dragged by
// the user onto the other, it stays where it was put and the other makes way.
TEST_F(LabelPlacementTest, ALabelStoredOverAnotherIsShownBesideItUnlessTheUserPutItThere) {
    const ktItemWeakRef a = Point(-2, -1);
    const ktItemWeakRef b = Point(2, -1);
    const ktItemWeakRef c = Point(0, 2);
    const ktItemWeakRef triangle = document.AddPolygon(
        std::list<HBGObject>{a.lock()->GetEngineObject(), b.lock()->GetEngineObject(), c.lock()->GetEngineObject()},
        {});
    const ktItemWeakRef area = document.AddAreaMeasure(triangle, 1, nullptr, nullptr, false);
    const ktItemWeakRef perimeter = document.AddPerimeterMeasure(triangle, 1, nullptr, nullptr, false);
    ASSERT_TRUE(area.lock() && perimeter.lock());
    Open();
    const s_point stored = ktItemLock<ktAttachedItem>(perimeter)->GetAttachedPosition(true);
    PaintResults();
    ExpectNoLabelMeetsAnother("two labels stored at one place");
    EXPECT_EQ(view->GetLabelLayout().GetShownCount(), 1u);
    const s_point kept = ktItemLock<ktAttachedItem>(perimeter)->GetAttachedPosition(true);
    EXPECT_NEAR(kept.x.GetValue(), stored.x.GetValue(), 1e-12);
    EXPECT_NEAR(kept.y.GetValue(), stored.y.GetValue(), 1e-12);

    // Moving the area away frees the stored place: the perimeter goes back to it.
    ktItemLock<ktAttachedItem>(area)->MoveAttachedTo(s_point(HBReal(0.0), HBReal(-4.0)), false);
    PaintResults();
    EXPECT_EQ(view->GetLabelLayout().GetShownCount(), 0u);
    ExpectNoLabelMeetsAnother("the area moved away");

    // The user drags the perimeter onto the area: it stays there, and is taken from where
    // it was shown.
    ktItemLock<ktAttachedItem>(area)->MoveAttachedTo(stored, false);
    PaintResults();
    ASSERT_EQ(view->GetLabelLayout().GetShownCount(), 1u);
    const wxRect shownBox = Find(Painted(), perimeter)->text;
    document.DeselectAll();
    document.SelectItems({perimeter}, true, true);
    const wxRect areaBox = Find(Painted(), area)->text;
    const wxPoint grab(shownBox.x + shownBox.width / 2, shownBox.y + shownBox.height / 2);
    const wxPoint drop(areaBox.x + areaBox.width / 2, areaBox.y + areaBox.height / 2);
    {
        ktDrawView::DragMode drag(view.get(), grab);
        EXPECT_TRUE(drag.DragBy(grab, drop));
        drag.EndDrag();
    }
    document.DeselectAll();
    PaintResults();
    const PaintedItem* dropped = Find(Painted(), perimeter);
    ASSERT_TRUE(dropped);
    EXPECT_TRUE(dropped->text.Intersects(areaBox)) << "the dragged label was moved off where the user put it";
    // The other label makes way.
    EXPECT_FALSE(view->GetLabelLayout().FindShown(*perimeter.lock()));
    EXPECT_TRUE(view->GetLabelLayout().FindShown(*area.lock()));
    ExpectNoLabelMeetsAnother("a label dropped on another");
}

// Every document under samples/, as opened from the program.
class SampleLabelsTest : public LabelPlacementTest, public ::testing::WithParamInterface<std::string> {};

std::vector<std::string> SampleNames() {
    wxArrayString files;
    wxDir::GetAllFiles(wxString::FromUTF8(QB_SOURCE_DIR) + wxS("/samples"), &files, wxS("*.qb"), wxDIR_FILES);
    std::vector<std::string> names;
    for (const wxString& file : files) names.push_back(wxFileName(file).GetName().ToStdString());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_P(SampleLabelsTest, NoLabelMeetsAnother) {
    const wxString path = wxString::FromUTF8(QB_SOURCE_DIR) + wxS("/samples/") + wxString::FromUTF8(GetParam()) + wxS(".qb");
    ASSERT_TRUE(document.OnOpenDocument(path));
    Open();
    PaintResults();
    Screenshot("_" + GetParam());
    ExpectNoLabelMeetsAnother(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleLabelsTest, ::testing::ValuesIn(SampleNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace test_label_placement
}  // namespace qb
