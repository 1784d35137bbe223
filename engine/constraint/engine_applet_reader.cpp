/*
 * Reads the exact values the applet export needs from graph objects, and implements the engine's
 * own export operations. Each reading first checks that the object is of a suitable kind and
 * throws std::invalid_argument if it is not, so a model never gets a half-filled answer. The
 * engine creates its models on the one shared reader; the text operations then take a model and
 * pass it to the generators.
 */
#include "engine/constraint/engine_applet_reader.h"

#include <stdexcept>
#include <string>

#include "engine/codegen/applet_model.h"
#include "engine/codegen/applet_writer.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/algebra_exception.h"
#include "engine/graph/curvilinear_polygons.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/parametric_curves.h"
#include "engine/graph/regular_ngons.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"

namespace qb {

namespace {

// The symbolic part of the object, of the value type asked for (0: any), or
// std::invalid_argument naming what was asked.
const SymBasicGeomObj& SymbolicPartOf(const gobject& object, int32_t valueType, const char* what) {
    // Reading the part changes nothing; the graph's accessor is not const only because
    // the construction steps write through it.
    const SymBasicGeomObj* part = SymBasicGeomObjOf(const_cast<gobject*>(&object));
    // The null test must come first, as the type test reads through the part. A value type of 0
    // skips only the type test: an object without a symbolic part is refused either way.
    if (part == nullptr || (valueType != 0 && part->value_type() != valueType)) {
        throw std::invalid_argument(std::string("applet export: the object has no symbolic ") +
                                    what);
    }
    return *part;
}

bool IsPolygonType(int32_t typeCode) {
    return typeCode == gtype::kCurvilinearPolygon || typeCode == gtype::kNgon;
}

bool IsTracedCurveType(int32_t typeCode) {
    switch (typeCode) {
        case gtype::kPolarFunction:
        case gtype::kLocus:
        case gtype::kEnvelope:
        case gtype::kCircleEnvelope:
        case gtype::kParametricCurve:
        case gtype::kDraggableParametricCurve:
            return true;
        default:
            return false;
    }
}

}  // namespace

const EngineAppletReader& EngineAppletReader::Instance() {
    // Built on the first call; the language makes that initialization happen once even if several
    // threads arrive together.
    static const EngineAppletReader reader;
    return reader;
}

SymPoint EngineAppletReader::SymbolicPosition(const gobject& object) const {
    // With 0, parts of every value type pass, so the conversion alone decides which point stands
    // for the object.
    return SymbolicPartOf(object, 0, "position").ToSymPoint();
}

SymLine EngineAppletReader::SymbolicLine(const gobject& object) const {
    return SymbolicPartOf(object, kSymValueLine, "line").ToSymLine();
}

SymCircle EngineAppletReader::SymbolicCircle(const gobject& object) const {
    return SymbolicPartOf(object, kSymValueCircle, "circle").ToSymCircle();
}

AppletSegmentEnds EngineAppletReader::SegmentEnds(const gobject& segment) const {
    const auto* s = dynamic_cast<const gsegment*>(&segment);
    // A failed cast and a missing end raise the same error, so the caller gets two non-null ends
    // or an exception.
    if (s == nullptr || s->first_endpoint() == nullptr || s->second_endpoint() == nullptr) {
        throw std::invalid_argument("applet export: the object is not a segment with two ends");
    }
    return AppletSegmentEnds{s->first_endpoint(), s->second_endpoint()};
}

std::vector<AppletPolygonVertex> EngineAppletReader::PolygonVertices(const gobject& polygon) const {
    // The type code is tested before the class: an object of a polygon class with another code is
    // refused, and the casts below only choose how the corners are collected.
    if (!IsPolygonType(polygon.type_code())) {
        throw std::invalid_argument("applet export: the object is not a polygon");
    }
    std::vector<gobject*> corners;
    if (const auto* curvilinear = dynamic_cast<const gcurvilinear_polygon*>(&polygon)) {
        // The first end of every piece, in boundary order.
        for (gobject* piece : curvilinear->pieces()) {
            // Neighbouring pieces share a corner, so taking one end of each lists it once: pieces
            // A-B, B-C, C-A give A, B, C. The cast is unchecked and relies on the pieces being
            // polygon segments.
            corners.push_back(static_cast<gpolygon_segment*>(piece)->first_end());
        }
    } else if (const auto* ngon = dynamic_cast<const SymGNgon*>(&polygon)) {
        for (gobject* corner : ngon->points_by_index()) {
            // Empty slots are dropped and later corners move up: slots A, null, C give A, C, so a
            // position in the result need not equal the ngon's index.
            if (corner) corners.push_back(corner);
        }
    } else {
        throw std::invalid_argument("applet export: the polygon has no vertex points");
    }
    std::vector<AppletPolygonVertex> vertices;
    vertices.reserve(corners.size());
    for (const gobject* corner : corners) {
        // A corner that is removed or marked for deletion stays in the list with its flag set,
        // which keeps the boundary order and the count intact.
        vertices.push_back(
            AppletPolygonVertex{corner, corner->is_removed() || corner->is_marked_for_deletion()});
    }
    return vertices;
}

AppletCurveTrace EngineAppletReader::CurveTrace(const gobject& curve) const {
    const auto* traced = dynamic_cast<const SymGAbstractParametricCurve*>(&curve);
    // Both tests are needed: the code limits which curves are accepted, and the cast gives access
    // to their expressions.
    if (!IsTracedCurveType(curve.type_code()) || traced == nullptr) {
        throw std::invalid_argument("applet export: the object is not a traced curve");
    }
    // The values are matched by position, so their order must follow that of AppletCurveTrace.
    return AppletCurveTrace{traced->x_expression(), traced->y_expression(),
                            traced->parameter_variable(), traced->start(), traced->end()};
}

// --- The engine's export operations ---------------------------------------------------------

std::unique_ptr<GeometryAppletModel> constraint_engine::CreateAppletModel() {
    // The qualifier is required: unqualified, the name would find this member, which takes no
    // argument.
    return qb::CreateAppletModel(EngineAppletReader::Instance());
}

std::wstring constraint_engine::DynamicModuleText(const AppletModel& model) {
    return GenerateMathematicaApplet(model);
}

std::wstring constraint_engine::DynamicModuleTextPrefixed(const AppletModel& model,
                                                          const std::wstring& prefix) {
    // A model without content gives an empty text, so the prefix never appears on its own.
    if (!model.HasContent()) return std::wstring();
    return GenerateMathematicaApplet(model, prefix);
}

std::wstring constraint_engine::GenerateJavaApplet(const AppletModel& model,
                                                   const std::wstring& className) {
    // Without the qualifier this would call the member itself, with the same arguments, and
    // recurse without end.
    return qb::GenerateJavaApplet(model, className);
}

}  // namespace qb
