#pragma once

// Censuses of a document taken by walking its items:
//   ktDoc::GetMeasurementsAndExpressionsVisitor  every named measure and expression result,
//                                                keyed by output name (plots, tables,
//                                                expressions and exports read them)
//   ktDoc::GetAnnotationParentsVisitor           per annotation kind, the items that carry
//                                                one (the command mask asks whether a
//                                                selected item is annotated already)
//   GetVariableSetFunctional                     the variable names an expression uses

#include <map>
#include <memory>
#include <set>
#include <string>

#include "doc/items/item_reference.h"
#include "doc/items/item_visitor.h"
#include "doc/model/doc.h"
#include "doc/model/results/result.h"
#include "engine/algebra/functional.h"

namespace qb {

// Which results a census takes (the collection mode of the visitor).
namespace ktResultCollection {
inline constexpr int kAll = 0;
inline constexpr int kAllReal = 1;
inline constexpr int kVectorOrEquation = 2;
inline constexpr int kVectorOrEquationReal = 3;
inline constexpr int kScalar = 4;
inline constexpr int kScalarReal = 5;
inline constexpr int kComplete = 6;
}  // namespace ktResultCollection

class ktDoc::GetMeasurementsAndExpressionsVisitor : public ktItemVisitor {
  public:
    GetMeasurementsAndExpressionsVisitor(ktResultMap& measures, ktResultMap& expressions, int mode);

    void VisitAngleMeasure(ktAngleMeasure& item, const ktItemWeakRef& self) override;
    void VisitArcDistanceMeasure(ktArcDistanceMeasure& item, const ktItemWeakRef& self) override;
    void VisitAreaMeasure(ktAreaMeasure& item, const ktItemWeakRef& self) override;
    void VisitCircleRadiusMeasure(ktCircleRadiusMeasure& item, const ktItemWeakRef& self) override;
    void VisitCoordinateMeasure(ktCoordinateMeasure& item, const ktItemWeakRef& self) override;
    void VisitDirectionMeasure(ktDirectionMeasure& item, const ktItemWeakRef& self) override;
    void VisitDistanceMeasure(ktDistanceMeasure& item, const ktItemWeakRef& self) override;
    void VisitEquationMeasure(ktEquationMeasure& item, const ktItemWeakRef& self) override;
    void VisitExpression(ktExpression& item, const ktItemWeakRef& self) override;
    void VisitPerimeterMeasure(ktPerimeterMeasure& item, const ktItemWeakRef& self) override;
    void VisitVectorCoefficientMeasure(ktVectorCoefficientMeasure& item, const ktItemWeakRef& self) override;

  private:
    enum class ResultKind { kScalar, kVectorOrEquation };

    // What one measure or expression contributes: its result under its output name, when
    // the mode takes results of its kind and the name is not empty.
    template <class Measure>
    void VisitMeasure(Measure& item, ktResultMap& map, ResultKind kind);
    bool ModeTakes(ResultKind kind, const ktResult& current) const;
    bool ModeWantsReal() const;

    ktResultMap& measures_;
    ktResultMap& expressions_;
    int mode_;
};

class ktDoc::GetAnnotationParentsVisitor : public ktItemVisitor {
  public:
    // Ordered by the identity of the referenced item, as weak references compare.
    using ItemSet = std::set<ktItemWeakRef, std::owner_less<ktItemWeakRef>>;

    void VisitAngleAnnotation(ktAngleAnnotation& item, const ktItemWeakRef& self) override;
    void VisitArcDistanceAnnotation(ktArcDistanceAnnotation& item, const ktItemWeakRef& self) override;
    void VisitCircleRadiusAnnotation(ktCircleRadiusAnnotation& item, const ktItemWeakRef& self) override;
    void VisitCongruenceAnnotation(ktCongruenceAnnotation& item, const ktItemWeakRef& self) override;
    void VisitCoordinateAnnotation(ktCoordinateAnnotation& item, const ktItemWeakRef& self) override;
    void VisitDirectionAnnotation(ktDirectionAnnotation& item, const ktItemWeakRef& self) override;
    void VisitDistanceAnnotation(ktDistanceAnnotation& item, const ktItemWeakRef& self) override;
    void VisitParallelAnnotation(ktParallelAnnotation& item, const ktItemWeakRef& self) override;
    void VisitPerpendicularAnnotation(ktPerpendicularAnnotation& item, const ktItemWeakRef& self) override;
    void VisitVectorCoefficientAnnotation(ktVectorCoefficientAnnotation& item, const ktItemWeakRef& self) override;

    bool HasCongruenceAnnotation(const ktItemWeakRef& item) const { return congruence.count(item) != 0; }
    bool HasParallelAnnotation(const ktItemWeakRef& item) const { return parallel.count(item) != 0; }

    ItemSet angle;
    ItemSet arcDistance;
    ItemSet circleRadius;
    ItemSet congruence;
    ItemSet coordinate;
    ItemSet direction;
    ItemSet distance;
    ItemSet parallel;
    ItemSet perpendicular;
    ItemSet vectorCoefficient;
};

// Gathers the names of the plain variables of an expression, each once.
class GetVariableSetFunctional : public RecurseFirstSymScalarFunctional {
  public:
    void Visit(SymScalar& s) override;
    std::set<std::wstring> GetVariables() const { return variables_; }

  private:
    std::set<std::wstring> variables_;
};

}  // namespace qb
