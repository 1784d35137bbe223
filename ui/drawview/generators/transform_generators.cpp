#include "ui/drawview/generators/transform_generators.h"

#include <wx/intl.h>

#include "doc/items/attached_item.h"
#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/hb_name.h"
#include "engine/expr/sym_expression.h"
#include "engine/expr/sym_scalar.h"

namespace qb {

namespace {

// Name kinds of the engine's name series: distances (factors) and angles.
constexpr int32_t kFactorNameKind = 0;
constexpr int32_t kAngleNameKind = 1;

// A fresh variable of the name kind with the value; the plain number when the engine has
// no name left of that kind.
ktValuePtr FreshTransformValue(ktDoc& document, int32_t nameKind, double value) {
    HBName name;
    if (document.GetEngine()->NextName(name, nameKind, false))
        return ktValuePtr(SymExpression(SymScalar(name, HBReal(value))));
    return ktValuePtr(SymExpression(SymScalar(HBReal(value))));
}

}  // namespace

wxString ktTransformGenerator::StepName(int type) {
    switch (type) {
        case ktDoc::kRotationTransform:
            return wxGetTranslation(wxS("Add Rotation"));
        case ktDoc::kDilationTransform:
            return wxGetTranslation(wxS("Add Dilation"));
        case ktDoc::kTranslationTransform:
            return wxGetTranslation(wxS("Add Translation"));
        default:
            return wxGetTranslation(wxS("Add Reflection"));
    }
}

wxString ktTransformGenerator::GetUndoName() const { return StepName(type_); }

bool ktTransformGenerator::EditAfterCreate() const {
    // A rotation's angle and a dilation's factor are typed in place right after the
    // click; a reflection and a translation carry no value.
    return type_ == ktDoc::kRotationTransform || type_ == ktDoc::kDilationTransform;
}

void ktTransformGenerator::Generate(ktItemWeakRef& result, ktDoc* document) {
    result.reset();
    if (document == nullptr) return;
    switch (type_) {
        case ktDoc::kRotationTransform:
            result = document->AddRotation(items_, definingItem_, FreshTransformValue(*document, kAngleNameKind, 0.0));
            break;
        case ktDoc::kDilationTransform:
            result = document->AddDilation(items_, definingItem_, FreshTransformValue(*document, kFactorNameKind, 1.0));
            break;
        case ktDoc::kTranslationTransform:
            result = document->AddTranslation(items_, definingItem_);
            break;
        default:
            result = document->AddReflection(items_, definingItem_);
            break;
    }
}

void ktTransformGenerator::Place(ktDrawView* /*view*/, const ktItemWeakRef& item) {
    const ktItemLock<ktAttachedItem> attached(item);
    if (attached) attached->FinishAttachedPlacement();
}

}  // namespace qb
