// The curve images on the recording DC with curves of a real document: cached pieces drawn
// as polylines joined where they meet and broken where they do not, the parameter range
// cut, pieces beyond the bounds dropped while collecting, graphs sampled into the cache,
// the nearest point of a polyline, arcs on circles, and the dialog targets.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <set>
#include <string>

#include <wx/app.h>

#include "doc/items/arc.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/curves/envelope.h"
#include "doc/items/curves/function.h"
#include "doc/items/item_visitor.h"
#include "doc/items/curves/locus.h"
#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_point.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/recording_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/arc_image.h"
#include "ui/views/curve_images.h"
#include "ui/views/item_image_set.h"
#include "ui/views/item_target.h"
#include "ui/views/tests/recorded_drawing_fixture.h"
#include "ui/views/tests/views_test_support.h"

namespace qb {
namespace test_curve_images {

using views_test::At;
using views_test::LayersWithShapes;
using views_test::LinesStartingWith;

// A function graph y = f(x) over the engine's function object: the graph item the
// program's function kinds derive from, with nothing of its own.
class PlainFunctionGraph final : public ktFunction {
public:
    explicit PlainFunctionGraph(const HBGObject& curve) : ktFunction(curve, HBReal(0.0), HBReal(0.0)) {}
    int GetFunctionKind() const override { return kCartesianKind; }
};

ktLineCacheSegment Piece(double x0, double y0, double x1, double y1, double t0 = 0.0, double t1 = 0.0) {
    return ktLineCacheSegment{At(x0, y0), At(x1, y1), HBReal(t0), HBReal(t1)};
}

// One world unit is 48 pixels; the world origin is at device (192, 192), y upward.
class CurveImageTest : private views_test::ToolkitForTest, public views_test::RecordedDrawingTest {
protected:
    ktItemWeakRef Point(double x, double y) { return document_.AddPoint(At(x, y), HBReal(0.0)); }

    // The graph of the expression in x, in the document.
    ktItemWeakRef Function(const SymScalar& expression, const SymScalar& x) {
        const HBGObject curve = document_.GetEngine()->AddFunction(expression, x);
        auto graph = std::make_shared<PlainFunctionGraph>(curve);
        document_.GetItemSet()->Insert(graph);
        return graph;
    }
    // The locus of the point held at (x(t), y(t)) while t runs from -2 to 2.
    ktItemWeakRef Locus(const wchar_t* x, const wchar_t* y) {
        SymScalar t;
        EXPECT_TRUE(ktDoc::ParseVariableName(wxS("t"), t));
        SymScalar xt;
        SymScalar yt;
        EXPECT_TRUE(ktDoc::ParseExpression(wxString(x), xt, 0));
        EXPECT_TRUE(ktDoc::ParseExpression(wxString(y), yt, 0));
        const ktItemWeakRef traced = Point(0.5, 0.25);
        bool accepted = false;
        document_.GetEngine()->AddCoordinates(document_.GetEngineObject(traced), xt, yt, accepted);
        EXPECT_TRUE(accepted);
        const ktItemWeakRef locus = document_.AddLocus(traced, t, HBReal(-2.0), HBReal(2.0));
        EXPECT_TRUE(locus.lock());
        document_.Recompute(false);
        return locus;
    }
    ktItemWeakRef LineGraph() {
        const SymScalar x(L"x", HBReal(0.0));
        return Function(x, x);
    }

    const ktFunctionImage functionImage_{};
};

TEST_F(CurveImageTest, CachedPiecesAreJoinedWhereTheyMeetAndBrokenWhereTheyDoNot) {
    const ktItemWeakRef graph = LineGraph();
    ktLineCacheItem& item = *ktItemLock<ktLineCacheItem>(graph);
    struct Case {
        const char* what;
        ktLineCacheList pieces;
        const char* expected;
    };
    const Case cases[] = {
        {"a chain is one polyline",
         {Piece(0, 0, 1, 0), Piece(1, 0, 1, 1), Piece(1, 1, 2, 1)},
         "lines 192,192 240,192 240,144 288,144 pen=#000000/1 brush=#040506\n"},
        {"a gap starts a new polyline, no line bridges it",
         {Piece(0, 0, 1, 0), Piece(2, 0, 3, 0)},
         "lines 192,192 240,192 pen=#000000/1 brush=#040506\nlines 288,192 336,192 pen=#000000/1 brush=#040506\n"},
        {"ends within a pixel join",
         {Piece(0, 0, 1, 0), Piece(1.004, 0.004, 2, 0)},
         "lines 192,192 240,192 288,192 pen=#000000/1 brush=#040506\n"},
        {"nothing cached, nothing drawn", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        item.SetCache(c.pieces);
        const std::set<int> layers = DrawRecorded(functionImage_, graph);
        EXPECT_EQ(target_.GetLogText(), c.expected);
        if (!c.pieces.empty()) {
            EXPECT_EQ(layers, std::set<int>{1});
        }
        ExpectCallersPenAndBrush();
    }
}

TEST_F(CurveImageTest, ARangeCutsThePiecesAtTheCurvesOwnPoints) {
    // y = x: the curve's point at parameter t is (t, t).
    const ktItemWeakRef graph = LineGraph();
    ktItemLock<ktLineCacheItem>(graph)->SetCache({Piece(0, 0, 0.5, 0.5, 0, 0.5), Piece(0.5, 0.5, 1.5, 1.5, 0.5, 1.5),
                                                 Piece(1.5, 1.5, 2.5, 2.5, 1.5, 2.5),
                                                 Piece(2.5, 2.5, 3, 3, 2.5, 3)});
    target_.ClearLog();
    functionImage_.DrawRange(&dc_, &view_, graph, HBReal(1.0), HBReal(2.0));
    // From the point at 1 to the second piece's end, then on to the point at 2.
    EXPECT_EQ(target_.GetLogText(), "lines 240,144 264,120 288,96 pen=#000000/1 brush=#040506\n");
    // Equal ends draw everything, whatever the parameters.
    target_.ClearLog();
    functionImage_.DrawRange(&dc_, &view_, graph, HBReal(7.0), HBReal(7.0));
    EXPECT_EQ(target_.GetLogText(), "lines 192,192 216,168 264,120 312,72 336,48 pen=#000000/1 brush=#040506\n");
}

TEST_F(CurveImageTest, AnOutOfDateCacheIsSampledFromTheGraphOnce) {
    // y = x^2 over the visible region: one polyline through the parabola.
    const SymScalar x(L"x", HBReal(0.0));
    const ktItemWeakRef graph = Function(x * x, x);
    ktLineCacheItem& item = *ktItemLock<ktLineCacheItem>(graph);
    ASSERT_FALSE(item.IsCacheValid());
    EXPECT_EQ(DrawRecorded(functionImage_, graph), std::set<int>{1});
    ASSERT_TRUE(item.IsCacheValid());
    ktLineCacheList pieces;
    item.GetCache(pieces);
    ASSERT_GT(pieces.size(), 10u);
    // On the parabola, up to where the pieces are cut at the edge of the region.
    for (const ktLineCacheSegment& piece : pieces) {
        EXPECT_NEAR(piece.start.y.GetValue(), piece.start.x.GetValue() * piece.start.x.GetValue(), 1e-2);
    }
    const auto polylines = LinesStartingWith(target_, "lines ");
    ASSERT_EQ(polylines.size(), 1u) << target_.GetLogText();
    // The vertex of the parabola is on the screen where the origin is.
    EXPECT_NE(polylines[0].find(" 192,192 "), std::string::npos) << polylines[0];
    // The shapes are picked on the curve and not beside it.
    EXPECT_TRUE(dc_.GetShapeSet().HitLayer(wxRect(190, 190, 4, 4), 1));
    EXPECT_FALSE(dc_.GetShapeSet().HitLayer(wxRect(190, 100, 4, 4), 1));

    // A valid cache is drawn as it is: a hand-made one stays.
    item.SetCache({Piece(0, 0, 1, 0)});
    DrawRecorded(functionImage_, graph);
    EXPECT_EQ(target_.GetLogText(), "lines 192,192 240,192 pen=#000000/1 brush=#040506\n");
    // Once the document marks it out of date, the graph is sampled again.
    document_.InvalidateCurveCaches();
    DrawRecorded(functionImage_, graph);
    item.GetCache(pieces);
    EXPECT_GT(pieces.size(), 10u);
}

TEST_F(CurveImageTest, PiecesBeyondTheBoundsAreDroppedWhileCollecting) {
    ktLineCacheGraphDrawTarget collector(&dc_, &view_, true);
    target_.ClearLog();
    collector.AddSegment(At(0, 0), At(1, 0), HBReal(0.0), HBReal(1.0));
    collector.AddSegment(At(1, 0), At(2e7, 0), HBReal(1.0), HBReal(2.0));
    collector.AddSegment(At(1, 0), At(2, std::numeric_limits<double>::infinity()), HBReal(1.0), HBReal(2.0));
    collector.AddSegment(At(1, 0), s_point(HBReal(2.0), HBReal::Reciprocal(HBReal(0.0))), HBReal(1.0), HBReal(2.0));
    collector.AddSegment(At(2, 0), At(3, 0), HBReal(2.0), HBReal(3.0));
    ASSERT_EQ(collector.GetPieces().size(), 2u);
    EXPECT_DOUBLE_EQ(collector.GetPieces()[1].startParameter.GetValue(), 2.0);
    // Drawn at once as they came.
    EXPECT_EQ(LinesStartingWith(target_, "line ").size(), 2u) << target_.GetLogText();
    EXPECT_NEAR(collector.GetPixelSize().GetValue(), 1.0 / 48.0, 1e-12);
}

TEST_F(CurveImageTest, TheNearestPointIsTheFootOnTheNearestPiece) {
    struct Case {
        const char* what;
        ktLineCacheList pieces;
        s_point p;
        bool found;
        double x;
        double y;
    };
    const Case cases[] = {
        {"on the nearer piece", {Piece(0, 0, 1, 0), Piece(1, 0, 1, 1)}, At(0.5, 0.2), true, 0.5, 0.0},
        {"beyond the last piece: on its extension", {Piece(0, 0, 1, 0)}, At(3, 1), true, 3.0, 0.0},
        {"degenerate pieces only", {Piece(1, 1, 1 + 1e-9, 1)}, At(0, 0), false, 0, 0},
        {"an empty list", {}, At(0, 0), false, 0, 0},
        {"the first of equally near pieces", {Piece(0, 1, 1, 1), Piece(0, -1, 1, -1)}, At(0.5, 0), true, 0.5, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s_point foot(HBReal(-9.0), HBReal(-9.0));
        s_line line;
        EXPECT_EQ(NearestPointOnPolyline(c.pieces, c.p, &foot, &line), c.found);
        if (!c.found) continue;
        EXPECT_NEAR(foot.x.GetValue(), c.x, 1e-12);
        EXPECT_NEAR(foot.y.GetValue(), c.y, 1e-12);
        EXPECT_NEAR(SignedDistance(foot, line).GetValue(), 0.0, 1e-12);
    }
    // Through the item's cache.
    const ktItemWeakRef graph = LineGraph();
    ktItemLock<ktLineCacheItem>(graph)->SetCache({Piece(0, 0, 2, 2)});
    s_point foot;
    ASSERT_TRUE(ktFunctionImage::NearestPointOnCurve(graph, At(2, 0), &foot, nullptr));
    EXPECT_NEAR(foot.x.GetValue(), 1.0, 1e-12);
    EXPECT_FALSE(ktFunctionImage::NearestPointOnCurve(Point(0, 0), At(2, 0), &foot, nullptr));
}

TEST_F(CurveImageTest, AVariableValueSamplesTheCurveAfreshAndLeavesTheCache) {
    // The locus of (t, a t) for t from -2 to 2 with a = 1: at a = 0 it lies on the x axis.
    const ktItemWeakRef locus = Locus(L"t", L"a*t");
    ktItemLock<ktLineCacheItem>(locus)->SetCache({Piece(0, 0, 1, 1)});
    SymScalar a;
    ASSERT_TRUE(ktDoc::ParseVariableName(wxS("a"), a));
    target_.ClearLog();
    const ktLocusImage image;
    image.DrawDragged(&dc_, &view_, locus, nullptr, a, HBReal(0.0));
    const auto polylines = LinesStartingWith(target_, "lines ");
    ASSERT_EQ(polylines.size(), 1u) << target_.GetLogText();
    // From (-2, 0) to (2, 0): device y 192 throughout.
    EXPECT_EQ(polylines[0].rfind("lines 96,192 ", 0), 0u) << polylines[0];
    EXPECT_NE(polylines[0].find(" 288,192 pen="), std::string::npos) << polylines[0];
    EXPECT_EQ(polylines[0].find(",144"), std::string::npos) << polylines[0];
    // The cache is the item's own still.
    ktLineCacheList pieces;
    ktItemLock<ktLineCacheItem>(locus)->GetCache(pieces);
    ASSERT_EQ(pieces.size(), 1u);
    ExpectCallersPenAndBrush();
}

TEST_F(CurveImageTest, ALocusIsDrawnFromTheEquationsItTakesFromTheEngine) {
    // The point (t, t / 2) for t from -2 to 2: a segment of the line y = x / 2.
    const ktItemWeakRef locus = Locus(L"t", L"t/2");
    const ktLocusImage image;
    EXPECT_EQ(DrawRecorded(image, locus), std::set<int>{1});
    const auto polylines = LinesStartingWith(target_, "lines ");
    ASSERT_EQ(polylines.size(), 1u) << target_.GetLogText();
    EXPECT_EQ(polylines[0].rfind("lines 96,240 ", 0), 0u) << polylines[0];
    EXPECT_NE(polylines[0].find(" 288,144 pen="), std::string::npos) << polylines[0];
}

TEST_F(CurveImageTest, TargetsOpenTheDomainDialogsAndEnvelopesDrawNothing) {
    const ktItemWeakRef graph = LineGraph();
    const ktItemWeakRef point = Point(1, 1);
    const ktItemWeakRef envelope =
        document_.AddTrace({point}, SymScalar(L"k", HBReal(0.0)), HBReal(0.0), HBReal(1.0), HBReal(3.0));
    ASSERT_TRUE(envelope.lock());
    const ktParametricCurveImage curveImage;
    const ktLocusImage locusImage;
    const ktEnvelopeImage envelopeImage;
    struct Case {
        const char* what;
        const ktItemImage& image;
        ktItemWeakRef item;
        bool dialog;
        ktEditDialogKind kind;
    };
    const Case cases[] = {
        {"function", functionImage_, graph, true, ktEditDialogKind::kFunction},
        {"curve image on a function", curveImage, graph, true, ktEditDialogKind::kFunction},
        {"locus image on a function: no locus", locusImage, graph, false, ktEditDialogKind::kLocus},
        {"envelope", envelopeImage, envelope, true, ktEditDialogKind::kEnvelope},
        {"function image on a point", functionImage_, point, false, ktEditDialogKind::kFunction},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto target = c.image.CreateTarget(c.item, wxRect(0, 0, 5, 5), 1);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(SameItem(target->GetItem(), c.item));
        const auto* dialog = dynamic_cast<const ktDialogTarget*>(target.get());
        ASSERT_EQ(dialog != nullptr, c.dialog);
        if (!dialog) continue;
        EXPECT_EQ(dialog->GetDialogKind(), c.kind);
        EXPECT_FALSE(target->IsEditableInPlace());
        services_->dialogsOpened.clear();
        EXPECT_EQ(target->Edit(&document_, &view_), nullptr);
        ASSERT_EQ(services_->dialogsOpened.size(), 1u);
        EXPECT_EQ(services_->dialogsOpened[0], c.kind);
    }
    EXPECT_EQ(functionImage_.GetEditKind(), -1);
    EXPECT_EQ(curveImage.GetEditKind(), 1);
    EXPECT_EQ(locusImage.GetEditKind(), 1);
    EXPECT_EQ(envelopeImage.GetEditKind(), -1);
    EXPECT_TRUE(DrawRecorded(envelopeImage, envelope).empty());
    EXPECT_TRUE(target_.GetLog().empty());
}

namespace {
class CountingEnvelopeListener final : public ktEnvelopeItemListener {
public:
    void OnEnvelopeChanged(const ktItemWeakRef& /*envelope*/) override { ++count; }
    int count = 0;
};
}  // namespace

// An envelope may be traced along a function: a function changed in its dialog makes every
// envelope, hidden ones too, draw itself afresh; a dialog left unchanged, or another
// curve's dialog, leaves them as they are.
TEST_F(CurveImageTest, AFunctionChangedInItsDialogRedrawsEveryEnvelope) {
    const ktItemWeakRef graph = LineGraph();
    const ktItemLock<ktEnvelope> shown(
        document_.AddTrace({Point(1, 1)}, SymScalar(L"k", HBReal(0.0)), HBReal(0.0), HBReal(1.0), HBReal(3.0)));
    const ktItemLock<ktEnvelope> hidden(
        document_.AddTrace({Point(2, 1)}, SymScalar(L"k", HBReal(0.0)), HBReal(0.0), HBReal(1.0), HBReal(3.0)));
    ASSERT_TRUE(shown && hidden);
    ASSERT_TRUE(document_.SetItemHidden(hidden.GetReference(), true));
    auto shownListener = std::make_shared<CountingEnvelopeListener>();
    auto hiddenListener = std::make_shared<CountingEnvelopeListener>();
    shown->AddListener(shownListener);
    hidden->AddListener(hiddenListener);
    const ktEnvelopeImage envelopeImage;
    const struct {
        const char* what;
        const ktItemImage& image;
        ktItemWeakRef item;
        bool changes;
        int told;
    } cases[] = {
        {"function changed", functionImage_, graph, true, 1},
        {"function left as it was", functionImage_, graph, false, 0},
        {"envelope changed", envelopeImage, shown.GetReference(), true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shownListener->count = 0;
        hiddenListener->count = 0;
        services_->dialogsChange = c.changes;
        const auto target = c.image.CreateTarget(c.item, wxRect(0, 0, 5, 5), 1);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->Edit(&document_, &view_), nullptr);
        EXPECT_EQ(shownListener->count, c.told);
        EXPECT_EQ(hiddenListener->count, c.told);
    }
}

TEST_F(CurveImageTest, NothingForOtherClassesGoneItemsOrMissingDCs) {
    const ktItemWeakRef graph = LineGraph();
    ktItemLock<ktLineCacheItem>(graph)->SetCache({Piece(0, 0, 1, 0)});
    EXPECT_TRUE(DrawRecorded(functionImage_, Point(0, 0)).empty());
    EXPECT_TRUE(DrawRecorded(functionImage_, ktItemWeakRef()).empty());
    functionImage_.Draw(nullptr, &view_, graph);
    functionImage_.Draw(&dc_, nullptr, graph);
    functionImage_.DrawDragged(&dc_, &view_, Point(1, 1), nullptr, SymScalar(L"x", HBReal(0.0)), HBReal(1.0));
    EXPECT_TRUE(target_.GetLog().empty()) << target_.GetLogText();
}

// --- Arcs -----------------------------------------------------------------------------------------

class ArcImageTest : public CurveImageTest {
protected:
    // The arc of the unit circle about the origin from (1, 0) to (0, 1).
    void SetUp() override {
        centre_ = Point(0, 0);
        circle_ = document_.AddCircle(centre_, Point(0, -1));
        first_ = Point(1, 0);
        second_ = Point(0, 1);
        arc_ = document_.AddArc(circle_, HBReal(0.0), HBReal(0.0), first_, second_);
        ASSERT_TRUE(arc_.lock());
        document_.Recompute(false);
    }

    ktItemWeakRef centre_;
    ktItemWeakRef circle_;
    ktItemWeakRef first_;
    ktItemWeakRef second_;
    ktItemWeakRef arc_;
    const ktArcImage image_{};
};

TEST_F(ArcImageTest, AnArcOnACircleIsATrueArcFromItsFirstEndToItsSecond) {
    EXPECT_TRUE(ktArcImage::HasCircleSupport(arc_));
    EXPECT_FALSE(ktArcImage::HasCircleSupport(circle_));
    EXPECT_EQ(DrawRecorded(image_, arc_), std::set<int>{1});
    // Counter-clockwise from (1, 0) at device (240, 192) to (0, 1) at (192, 144).
    EXPECT_EQ(target_.GetLogText(), "arc 240,192 192,144 about 192,192 pen=#000000/2 brush=transparent\n");
    ExpectCallersPenAndBrush();
    // The part between two angles of the circle.
    target_.ClearLog();
    image_.DrawRange(&dc_, &view_, arc_, HBReal(3.141592653589793), HBReal(3 * 3.141592653589793 / 2));
    EXPECT_EQ(target_.GetLogText(), "arc 144,192 192,240 about 192,192 pen=#000000/2 brush=transparent\n");
}

TEST_F(ArcImageTest, AtATrialValueTheEndsKeepTheirAnglesOnTheMovedCircle) {
    const SymScalar x = SymbolicPositionOf(document_.GetEngineObject(centre_).get()).X();
    target_.ClearLog();
    image_.DrawDragged(&dc_, &view_, arc_, nullptr, x, HBReal(1.0));
    // The whole circle a unit to the right: the quarter from angle 0 to pi / 2 about (1, 0).
    EXPECT_EQ(target_.GetLogText(), "arc 288,192 240,144 about 240,192 pen=#000000/2 brush=transparent\n");
    ExpectCallersPenAndBrush();
}

TEST_F(ArcImageTest, TheStandardSetDrawsEveryCurveKind) {
    const ktItemImageSet images = MakeStandardItemImages();
    EXPECT_NE(dynamic_cast<const ktArcImage*>(images.GetItemImage(arc_).get()), nullptr);
    EXPECT_NE(dynamic_cast<const ktFunctionImage*>(images.GetItemImage(LineGraph()).get()), nullptr);
    EXPECT_NE(dynamic_cast<const ktParametricCurveImage*>(images.GetImage(ktImageClass::kParametricCurve).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<const ktLocusImage*>(images.GetImage(ktImageClass::kLocus).get()), nullptr);
    EXPECT_NE(dynamic_cast<const ktEnvelopeImage*>(images.GetImage(ktImageClass::kEnvelope).get()), nullptr);
}

}  // namespace test_curve_images
}  // namespace qb
