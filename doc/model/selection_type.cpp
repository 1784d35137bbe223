/*
 * Turns a set of visited items into selection-type codes in two stages: counting, then deciding.
 * Each visit raises the total and the tallies of every kind the item belongs to, so a vector also
 * counts as a segment and as a line. ClassifySelection then gives a general code from the whole
 * tally and lets the rules for exactly one, two or three items replace it. The result depends on
 * the counts alone, so the order of visits doesn't matter. The FindSelectionType overloads run
 * both stages on a fresh visitor for items handed to them directly.
 */
#include "doc/model/selection_type.h"

#include "doc/items/item.h"
#include "engine/graph/curvilinear_polygons.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/graph_type_codes.h"

namespace qb {

namespace {

// The first object of the curve-approximation kind found among the point's neighbours,
// in the order of its incident edges.
const gobject* FirstNeighbouringApproximation(const gobject* point) {
    // A null result means that no approximation was reached, whether the point is missing, has no
    // edges or has only other neighbours. Callers must test for it before comparing two results,
    // because two nulls would compare equal.
    if (point == nullptr || point->incident_edges() == nullptr) return nullptr;
    for (gobject* live : point->incident_edges()->live()) {
        const gobject* other = static_cast<edge*>(live)->other_end(point);
        if (other != nullptr && other->type_code() == gtype::kCurveApproximation) return other;
    }
    return nullptr;
}

// The one-item rules (step 9): the first matching line decides.
void ClassifyOneItem(const ktSelectionCounts& c, ktSelectionType& type) {
    // Writes all three codes, so secondary and tertiary values left by the general rules are
    // cleared unless the matching line gives its own.
    auto set = [&type](int primary, int secondary = 0, int tertiary = 0) {
        type.primary = primary;
        type.secondary = secondary;
        type.tertiary = tertiary;
    };
    if (c.points > 0) return set(2);
    if (c.axes == 1) return set(38, 39);
    // The narrower kinds must come before the wider ones. A vector has vectors, segments and lines
    // all at 1, so testing lines first would give a plain 3 and lose the 7 and 11. The axis test
    // stands above for the same reason, as an axis also counts as a line.
    if (c.vectors > 0) return set(3, 7, 11);
    if (c.segments > 0) return set(3, 11);
    if (c.lines > 0) return set(3);
    if (c.circles > 0) return set(4);
    if (c.conics > 0) return set(5);
    if (c.loci > 0) return set(6, 9);
    if (c.envelopes > 0) return set(35);
    if (c.polygons > 0) return set(8);
    if (c.graphs > 0) return set(9);
    if (c.curveApproximations > 0) return set(32);
    if (c.ngons > 0) return set(33);
    if (c.tables > 0) return set(31);
    if (c.plots > 0) return set(30);
    // Arcs must be tested after polygons: a polygon with two curve-following sides has arcs at 2
    // but is still one polygon, code 8. When no line matches, as for a single measure, the codes
    // from the general rules stand.
    if (c.arcs > 0) return set(10);
}

// An axis line among the items becomes the secondary code, replacing what was there.
void ApplyAxisClassificationRule(const ktSelectionCounts& c, ktSelectionType& type) {
    if (c.axes > 0) type.secondary = 39;
}

// The two-item rules (step 10).
void ClassifyTwoItems(const ktSelectionCounts& c, ktSelectionType& type) {
    // A pair that none of these rules names, such as a point and a polygon, leaves the codes the
    // general rules gave.
    if (c.points == 2) {
        type.primary = 11;
        return;
    }
    if (c.axes == 2) {
        type.primary = 38;
        type.secondary = 39;
        return;
    }
    if (c.segments == 2) {
        type.primary = 13;
        type.secondary = 12;
        return;
    }
    if (c.lines == 2) {
        type.primary = 12;
        // A segment with an infinite line gives 12 and 28. A segment with an axis first gets 28
        // too, then the axis rule overwrites it and the result is 12 and 39.
        if (c.segments == 1) type.secondary = 28;
        ApplyAxisClassificationRule(c, type);
        return;
    }
    if (c.circles == 2) {
        type.primary = 14;
        return;
    }
    if (c.conics == 2) {
        type.primary = 15;
        return;
    }
    if (c.points == 1) {
        if (c.lines == 1) {
            type.primary = 19;
            if (c.segments == 1) type.secondary = 16;
            ApplyAxisClassificationRule(c, type);
        } else if (c.circles == 1) {
            type.primary = 20;
            type.secondary = 21;
        } else if (c.conics == 1) {
            type.primary = 20;
            type.secondary = 22;
        } else if (c.loci == 1 || c.graphs == 1) {
            type.primary = 20;
        }
        return;
    }
    // Here the secondary code may already name the curve, so the axis goes into the tertiary one:
    // an axis and a circle give 23, 26 and 39.
    if (c.points == 0 && c.lines == 1) {
        if (c.circles == 1) {
            type.primary = 23;
            type.secondary = 26;
        } else if (c.conics == 1) {
            type.primary = 23;
            type.secondary = 27;
        } else if (c.loci == 1 || c.graphs == 1) {
            type.primary = 23;
        }
        if (c.axes > 0) type.tertiary = 39;
    }
}

// The three-item rules (step 11).
void ClassifyThreeItems(const ktSelectionCounts& c, ktSelectionType& type) {
    if (c.points == 3) {
        type.primary = 16;
        return;
    }
    if (c.segments == 3) {
        type.primary = 18;
        type.secondary = 17;
        return;
    }
    if (c.lines == 3) {
        type.primary = 17;
    } else if (c.points == 2) {
        // Two points and a segment share the code of three points, as the segment can stand for
        // its two ends. Any other line form with two points falls through to 28, and an axis then
        // adds 39 as the secondary code.
        if (c.segments == 1) {
            type.primary = 16;
            return;
        }
        if (c.lines == 1) type.primary = 28;
    }
    // Reached by every trio that has not returned above, including those no rule named, so an axis
    // is recorded in the secondary code even when the primary one is still the general one.
    ApplyAxisClassificationRule(c, type);
}

}  // namespace

// Works by overwriting: later rules win over earlier ones, so the order of the statements is part
// of the procedure. One curve approximation, for example, passes through 40, 34 and 24 before the
// one-item rules settle on 32.
ktSelectionType ClassifySelection(const ktSelectionCounts& c) {
    ktSelectionType type;
    type.arcCount = c.arcs;
    type.ngonCount = c.ngons;
    const std::int32_t n = c.total;
    // An empty selection keeps the default primary code 1.
    if (n <= 0) return type;

    type.primary = 40;
    // Only tested for being above zero. The sum may exceed the number of items, because a polygon
    // adds its curve-following sides to arcs as well.
    const std::int32_t figureElements =
        c.points + c.lines + c.circles + c.loci + c.polygons + c.graphs + c.conics + c.arcs;
    const std::int32_t nonFigureBoxes = c.boxes + c.expressions + c.envelopes + c.tables + c.plots;
    // Labels and measures are in neither sum, so they don't prevent 29: four circles and a label
    // give 29, while four circles and a text give 40.
    if (figureElements > 0 && nonFigureBoxes == 0) type.primary = 29;
    if (c.axes > 0) type.primary = 39;
    // Expressions, conics, n-gons and curve approximations are absent from this sum, so one of
    // them alone gets 34 here. The last three are given their own codes by later rules; an
    // expression keeps 34.
    if (n == 1 && c.labels + c.boxes + c.envelopes + c.tables + c.plots + c.points + c.lines +
                          c.circles + c.loci + c.polygons + c.graphs + c.arcs ==
                      0) {
        type.primary = 34;
        if (c.measures == 1) type.secondary = 36;
    }
    // Both equations hold when everything is a segment, and the later one wins: four segments end
    // as 25. For one to three segments the exact-count rules replace that again.
    if (n == c.curveApproximations + c.segments) type.primary = 24;
    if (n == c.ngons + c.segments) type.primary = 25;
    if (n == c.measures && n > 1) type.primary = 37;

    // These run last so that an exact match beats every general code. They choose by the total,
    // which also includes items without a tally of their own: two points and a constraint go to
    // the three-item rules and not to the two-point one.
    if (n == 1) ClassifyOneItem(c, type);
    else if (n == 2) ClassifyTwoItems(c, type);
    else if (n == 3) ClassifyThreeItems(c, type);
    return type;
}

// A null object fails the cast and gives 0. The type code is compared as well, so an object of a
// class derived from the curvilinear polygon but carrying another code also gives 0.
int CountCurveFollowingSides(const HBGObject& polygon) {
    const auto* curvilinear = dynamic_cast<const gcurvilinear_polygon*>(polygon.get());
    if (curvilinear == nullptr || curvilinear->type_code() != gtype::kCurvilinearPolygon) return 0;
    int count = 0;
    for (gobject* live : curvilinear->pieces().live()) {
        // Only a side made along a curve approximation can follow it; a straight side
        // between two points of one approximation does not.
        if (live->type_code() != gtype::kCurveApproximationPolygonSegment) continue;
        // The cast is unchecked and relies on the type code tested just above.
        const auto* side = static_cast<const gpolygon_segment*>(live);
        const gobject* first = FirstNeighbouringApproximation(side->first_end());
        // Both ends must lead to the same approximation object. The null test keeps a side whose
        // ends reach none from being counted.
        if (first != nullptr && first == FirstNeighbouringApproximation(side->second_end())) ++count;
    }
    return count;
}

// --- Visits ----------------------------------------------------------------------------

void ktFindSelectionTypeVisitor::Visit(ktItem&, const ktItemWeakRef&) { ++counts_.total; }

void ktFindSelectionTypeVisitor::VisitPoint(ktPoint&, const ktItemWeakRef&) {
    ++counts_.total;
    ++counts_.points;
}

void ktFindSelectionTypeVisitor::VisitLineSegment(ktLineSegment&, const ktItemWeakRef&) {
    ++counts_.total;
    ++counts_.segments;
    ++counts_.lines;
}

// Adds to three kinds at once, which the rules depend on: a vector can then fill the place of a
// segment or a line in any pair or trio.
void ktFindSelectionTypeVisitor::VisitVector(ktVector&, const ktItemWeakRef&) {
    ++counts_.total;
    ++counts_.vectors;
    ++counts_.segments;
    ++counts_.lines;
}

void ktFindSelectionTypeVisitor::VisitLine(ktLine&, const ktItemWeakRef&) {
    ++counts_.total;
    ++counts_.lines;
}

// Counts as a line but not as a segment, so rules that ask for segments pass it over.
void ktFindSelectionTypeVisitor::VisitLineAxis(ktLineAxis&, const ktItemWeakRef&) {
    ++counts_.total;
    ++counts_.axes;
    ++counts_.lines;
}

void ktFindSelectionTypeVisitor::VisitCircle(ktCircle&, const ktItemWeakRef&) {
    ++counts_.total;
    ++counts_.circles;
}

void ktFindSelectionTypeVisitor::VisitLocus(ktLocus&, const ktItemWeakRef&) {
    ++counts_.total;
    ++counts_.loci;
}

// Raises the total by one but may raise arcs by several. The arc tally reaches callers as
// arcCount, so a polygon with three curve-following sides gives primary code 8 and arcCount 3.
void ktFindSelectionTypeVisitor::VisitPolygon(ktPolygon&, const ktItemWeakRef& self) {
    ++counts_.total;
    ++counts_.polygons;
    // The visit's class is only declared here: the engine object comes through the
    // item's reference.
    if (const ktItemPtr item = self.lock()) counts_.arcs += CountCurveFollowingSides(item->GetEngineObject());
}

void ktFindSelectionTypeVisitor::VisitPicture(ktPicture&, const ktItemWeakRef&) {
    ++counts_.total;
    ++counts_.boxes;
}

void ktFindSelectionTypeVisitor::VisitText(ktText&, const ktItemWeakRef&) {
    ++counts_.total;
    ++counts_.boxes;
}

void ktFindSelectionTypeVisitor::VisitExpression(ktExpression&, const ktItemWeakRef&) {
    ++counts_.total;
    ++counts_.expressions;
}

void ktFindSelectionTypeVisitor::VisitLabel(ktLabel&, const ktItemWeakRef&) {
    ++counts_.total;
    ++counts_.labels;
}

// The four function forms share one tally, so the rules can't tell them apart.
void ktFindSelectionTypeVisitor::VisitCartesianFunction(ktCartesianFunction&, const ktItemWeakRef&) {
    ++counts_.total;
    ++counts_.graphs;
}

void ktFindSelectionTypeVisitor::VisitFunction(ktFunction&, const ktItemWeakRef&) {
    ++counts_.total;
    ++counts_.graphs;
}

void ktFindSelectionTypeVisitor::VisitParametricCurve(ktParametricCurve&, const ktItemWeakRef&) {
    ++counts_.total;
    ++counts_.graphs;
}

void ktFindSelectionTypeVisitor::VisitPolarFunction(ktPolarFunction&, const ktItemWeakRef&) {
    ++counts_.total;
    ++counts_.graphs;
}

void ktFindSelectionTypeVisitor::VisitEnvelope(ktEnvelope&, const ktItemWeakRef&) {
    ++counts_.total;
    ++counts_.envelopes;
}

void ktFindSelectionTypeVisitor::VisitConic(ktConic&, const ktItemWeakRef&) {
    ++counts_.total;
    ++counts_.conics;
}

// Every measure visit must raise the total and the measures together: code 37 requires the two to
// be equal.
void ktFindSelectionTypeVisitor::VisitAngleMeasure(ktAngleMeasure&, const ktItemWeakRef&) {
    ++counts_.total;
    ++counts_.measures;
}

void ktFindSelectionTypeVisitor::VisitAreaMeasure(ktAreaMeasure&, const ktItemWeakRef&) {
    ++counts_.total;
    ++counts_.measures;
}

void ktFindSelectionTypeVisitor::VisitCircleRadiusMeasure(ktCircleRadiusMeasure&, const ktItemWeakRef&) {
    ++counts_.total;
    ++counts_.measures;
}

void ktFindSelectionTypeVisitor::VisitCoordinateMeasure(ktCoordinateMeasure&, const ktItemWeakRef&) {
    ++counts_.total;
    ++counts_.measures;
}

void ktFindSelectionTypeVisitor::VisitDirectionMeasure(ktDirectionMeasure&, const ktItemWeakRef&) {
    ++counts_.total;
    ++counts_.measures;
}

void ktFindSelectionTypeVisitor::VisitDistanceMeasure(ktDistanceMeasure&, const ktItemWeakRef&) {
    ++counts_.total;
    ++counts_.measures;
}

void ktFindSelectionTypeVisitor::VisitEquationMeasure(ktEquationMeasure&, const ktItemWeakRef&) {
    ++counts_.total;
    ++counts_.measures;
}

void ktFindSelectionTypeVisitor::VisitPerimeterMeasure(ktPerimeterMeasure&, const ktItemWeakRef&) {
    ++counts_.total;
    ++counts_.measures;
}

void ktFindSelectionTypeVisitor::VisitVectorCoefficientMeasure(ktVectorCoefficientMeasure&,
                                                               const ktItemWeakRef&) {
    ++counts_.total;
    ++counts_.measures;
}

void ktFindSelectionTypeVisitor::VisitCurveApproximation(ktCurveApproximation&, const ktItemWeakRef&) {
    ++counts_.total;
    ++counts_.curveApproximations;
}

void ktFindSelectionTypeVisitor::VisitTableBox(ktTableBox&, const ktItemWeakRef&) {
    ++counts_.total;
    ++counts_.tables;
}

void ktFindSelectionTypeVisitor::VisitPlotBox(ktPlotBox&, const ktItemWeakRef&) {
    ++counts_.total;
    ++counts_.plots;
}

void ktFindSelectionTypeVisitor::VisitNgon(ktNgon&, const ktItemWeakRef&) {
    ++counts_.total;
    ++counts_.ngons;
}

void ktFindSelectionTypeVisitor::VisitArc(ktArc&, const ktItemWeakRef&) {
    ++counts_.total;
    ++counts_.arcs;
}

// --- Free classifiers --------------------------------------------------------------------

namespace {

// The locked pointer keeps the item alive until its visit returns. An expired reference is passed
// over without touching the counts.
void AcceptForClassification(ktFindSelectionTypeVisitor& visitor, const ktItemWeakRef& reference) {
    if (const ktItemPtr item = reference.lock()) item->Accept(visitor, reference);
}

}  // namespace

ktSelectionType FindSelectionType(const ktItemWeakRef& item) {
    ktFindSelectionTypeVisitor visitor;
    AcceptForClassification(visitor, item);
    return visitor.GetSelectionType();
}

// Nothing checks for duplicates: the same point passed twice counts as two points and gives 11.
ktSelectionType FindSelectionType(const ktItemWeakRef& item1, const ktItemWeakRef& item2) {
    ktFindSelectionTypeVisitor visitor;
    AcceptForClassification(visitor, item1);
    AcceptForClassification(visitor, item2);
    return visitor.GetSelectionType();
}

// The rules go by the items found and not by the arguments given. If one of three references has
// expired, the other two are classified as a pair.
ktSelectionType FindSelectionType(const ktItemWeakRef& item1, const ktItemWeakRef& item2,
                                  const ktItemWeakRef& item3) {
    ktFindSelectionTypeVisitor visitor;
    AcceptForClassification(visitor, item1);
    AcceptForClassification(visitor, item2);
    AcceptForClassification(visitor, item3);
    return visitor.GetSelectionType();
}

}  // namespace qb
