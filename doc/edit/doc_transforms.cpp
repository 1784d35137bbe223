// ktDoc: the transform actions -- rotate, dilate, reflect or translate items -- and the
// services they share with the file reader: entering a ready-made item, the labelled image
// points, binding a transform read back from a file, applying a transform to marked
// objects. The engine makes the images; the creation handler turns each into an item.

#include "doc/edit/transform_creation_handler.h"
#include "doc/items/curves/cartesian_function.h"
#include "doc/items/circle.h"
#include "doc/items/conic.h"
#include "doc/items/item_visitor.h"
#include "doc/items/label.h"
#include "doc/items/line_items.h"
#include "doc/items/curves/locus.h"
#include "doc/items/curves/parametric_curve.h"
#include "doc/items/point.h"
#include "doc/items/polygon.h"
#include "doc/items/vector.h"
#include "doc/model/doc.h"
#include "doc/model/transform_manager.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_expression.h"
#include "engine/graph/curvilinear_polygons.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/loci.h"
#include "engine/graph/parametric_curves.h"

#include <wx/intl.h>

namespace qb {

namespace {

// The draw-order mode that moves an item one step backward.
constexpr int kTransformImageStepBackward = 3;

// The translation (reflection) whose first parent is a vector (line) on the object.
class FindEquivalentTransformVisitor : public ktItemVisitor {
  public:
    // The flag fixes at construction which of the two visit methods can ever match, so one search
    // looks for translations or for reflections, not for both.
    FindEquivalentTransformVisitor(const HBGObject& object, bool translation)
        : object_(object), translation_(translation) {}
    void VisitTranslation(ktTranslation& item, const ktItemWeakRef& self) override {
        // An expired found_ doubles as "nothing found yet", so the first match in visiting order
        // is kept and later ones are passed over.
        if (translation_ && found_.expired() && item.HasParentVectorObject(object_)) found_ = self;
    }
    void VisitReflection(ktReflection& item, const ktItemWeakRef& self) override {
        if (!translation_ && found_.expired() && item.HasParentLineObject(object_)) found_ = self;
    }
    void Visit(ktItem&, const ktItemWeakRef&) override {}
    const ktItemWeakRef& GetResult() const { return found_; }

  private:
    HBGObject object_;
    bool translation_;
    ktItemWeakRef found_;
};

// The text names the command step that AddTransform opens. Its default branch takes in every type
// that is not one of the three cases, just as AddTransform treats such a type as a reflection.
wxString TransformStepName(int type) {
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

// The parameter range of a function graph, parametric curve or locus image.
void CurveImageBounds(const HBGObject& image, HBReal& start, HBReal& end) {
    // Both ends are set before the cast, so an image that is no parametric curve yields the range
    // 0 to 0 and the caller's variables hold a defined value either way.
    start = HBReal(0.0);
    end = HBReal(0.0);
    if (const auto* curve = dynamic_cast<const SymGAbstractParametricCurve*>(image.get())) {
        start = curve->start();
        end = curve->end();
    }
}

}  // namespace

// --- Entering items -------------------------------------------------------------------------

ktItemWeakRef ktDoc::InsertItem(const ktItemPtr& item) {
    // With no item set or no item the result is an empty reference, and the document is not marked
    // as modified.
    if (itemSet_ == nullptr || !item) return {};
    itemSet_->Insert(item);
    Modify(true);
    return item;
}

// Enters two items for one image, the point and then its label, but returns only the point; the
// label can be reached afterwards through FindLabelForPoint.
ktItemWeakRef ktDoc::AddTransformedPoint(const HBGObject& image, const ktItemWeakRef& source) {
    if (itemSet_ == nullptr || !image) return {};
    auto point = std::make_shared<ktPoint>(image);
    itemSet_->Insert(point);
    // The image shows a label as its source does, styled alike but placed afresh.
    const ktItemPtr sourceLabel = FindLabelForPoint(source).lock();
    auto label = std::make_shared<ktLabel>();
    // Without a source item, or with a source that has no label, the new label simply keeps the
    // display properties it was constructed with.
    if (sourceLabel) label->SetDisplayProperties(sourceLabel->GetDisplayProperties());
    // Slot 0 matters: FindLabelForPoint compares only the first parent of a label with the point.
    label->SetParent(point, 0);
    label->SetBehavior(std::make_shared<ktPointAttachment>());
    itemSet_->Insert(label);
    Modify(true);
    return point;
}

// Ties the given images to their sources first and enters the item only if that succeeds, so a
// false result means the transform was not inserted. Unlike InsertItem, it does not call Modify
// itself.
bool ktDoc::AddTransformItem(const ktItemPtr& transform, const HBGObject& transformObject,
                             const ktTransformEntryList& sources, const ktTransformEntryList& images) {
    if (itemSet_ == nullptr || !transform) return false;
    if (!ktTransformConstraintManager::TieImages(*this, transformObject, sources, images)) return false;
    itemSet_->Insert(transform);
    return true;
}

// --- Applying transforms --------------------------------------------------------------------

void ktDoc::ApplyTransform(const ktItemWeakRef& transform, const ktItemWeakList& sources) {
    const ktItemLock<ktTransform> item(transform);
    if (!item) return;
    // The marks must be set before the run, because TransformMarkedObjects is given only the
    // transform and a handler, not the list of sources.
    MarkTransformSources(sources, true);
    RunTransform(item->GetEngineObject(), transform);
}

// Works on whatever objects are marked at the time, so callers run MarkTransformSources first. The
// engine reports through the handler, which makes the items and adds the pairs to the transform's
// two lists.
void ktDoc::RunTransform(const HBGObject& transformObject, const ktItemWeakRef& transform) {
    const ktItemLock<ktTransform> item(transform);
    if (!item || !transformObject) return;
    // The handler lives only for this call, so it must not be used once TransformMarkedObjects has
    // returned.
    TransformObjectCreationHandler handler(this, item.Get());
    GetEngine()->TransformMarkedObjects(transformObject, &handler);
}

// The match is by the engine object of the vector, not by its item, and the result is empty if no
// translation uses that object.
ktItemWeakRef ktDoc::FindEquivalentTranslation(const HBGObject& vector) {
    FindEquivalentTransformVisitor search(vector, true);
    VisitItems(search, false);
    return search.GetResult();
}

ktItemWeakRef ktDoc::FindEquivalentReflection(const HBGObject& axis) {
    FindEquivalentTransformVisitor search(axis, false);
    VisitItems(search, false);
    return search.GetResult();
}

// Common path of the four Add functions: it makes the engine transform, wraps it in an item, runs
// it over the marked sources and then enters the item. An empty result does not always mean that
// nothing happened, since it is also returned when an existing translation or reflection took over
// the new sources.
ktItemWeakRef ktDoc::AddTransform(const ktItemWeakList& items, const ktItemWeakRef& definingItem,
                                  const ktValuePtr& value, int type) {
    const ktItemPtr defining = definingItem.lock();
    if (!defining || itemSet_ == nullptr) return {};
    const HBGObject definingObject = defining->GetEngineObject();
    if (!definingObject) return {};

    // Only the paths that end in work done call SetDiscard(false). An early return, for instance
    // on a value that is no scalar, leaves the step in the state it was constructed with.
    CommandScope step(this, TransformStepName(type));
    UpdateLock hold(this);
    std::shared_ptr<ktTransform> transform;
    if (type == kRotationTransform || type == kDilationTransform) {
        // The radian form is requested for both kinds, so a quarter turn reaches the engine as
        // pi/2; a dilation reads its factor through the same call.
        const SymExpression expression = value.GetExpression(ktValueObject::kRadianForm);
        if (!expression.IsScalar()) return {};
        const SymScalar scalar = expression.AsScalar();
        const HBGObject object = type == kRotationTransform ? GetEngine()->AddRotation(definingObject, scalar)
                                                            : GetEngine()->AddDilatation(definingObject, scalar);
        if (!object) return {};
        if (type == kRotationTransform)
            transform = std::make_shared<ktRotation>(object, definingItem, value);
        else
            transform = std::make_shared<ktDilation>(object, definingItem, value);
    } else {
        const bool translation = type == kTranslationTransform;
        // A vector or an axis alone determines the map, so one item per defining object is enough.
        // Rotations and dilations also depend on a value and are not searched for: each call makes
        // a new item.
        const ktItemWeakRef existing =
            translation ? FindEquivalentTranslation(definingObject) : FindEquivalentReflection(definingObject);
        if (!existing.expired()) {
            // The same map exists: its images join its pairs, and no second item is made.
            SetItemHidden(existing, false);
            ApplyTransform(existing, items);
            Modify(true);
            step.SetDiscard(false);
            return {};
        }
        const HBGObject object =
            translation ? GetEngine()->AddTranslation(definingObject) : GetEngine()->AddReflection(definingObject);
        if (!object) return {};
        if (translation)
            transform = std::make_shared<ktTranslation>(object, definingItem);
        else
            transform = std::make_shared<ktReflection>(object, definingItem);
    }

    // The images enter the item set before the transform item does.
    MarkTransformSources(items, true);
    // The transform is not in the item set yet. The local shared pointer keeps it alive while
    // RunTransform locks the weak reference made from it here.
    RunTransform(transform->GetEngineObject(), transform);
    itemSet_->Insert(transform);
    Modify(true);
    step.SetDiscard(false);
    return transform;
}

// The flag is set first, so that the value already counts as an angle when AddTransform reads its
// radian form.
ktItemWeakRef ktDoc::AddRotation(const ktItemWeakList& items, const ktItemWeakRef& centre, const ktValuePtr& angle) {
    angle.SetAngleFlag(true);
    return AddTransform(items, centre, angle, kRotationTransform);
}

// The factor goes through the same scalar path as an angle but is not flagged as one.
ktItemWeakRef ktDoc::AddDilation(const ktItemWeakList& items, const ktItemWeakRef& centre, const ktValuePtr& factor) {
    return AddTransform(items, centre, factor, kDilationTransform);
}

// The empty value does no harm here or in AddReflection, because AddTransform reads the value only
// for rotations and dilations.
ktItemWeakRef ktDoc::AddTranslation(const ktItemWeakList& items, const ktItemWeakRef& vector) {
    return AddTransform(items, vector, ktValuePtr(), kTranslationTransform);
}

ktItemWeakRef ktDoc::AddReflection(const ktItemWeakList& items, const ktItemWeakRef& axis) {
    return AddTransform(items, axis, ktValuePtr(), kReflectionTransform);
}

// --- TransformObjectCreationHandler ---------------------------------------------------------

void TransformObjectCreationHandler::Created(const HBGObject& source, const HBGObject& image) {
    if (document_ == nullptr || transform_ == nullptr || !document_->HasEngine()) return;
    // Tied: the engine finds this image of the source through the transform's image edges.
    gobject* tied = document_->GetEngine()->FindImage(transform_->GetEngineObject().get(), source.get());
    // The flag is 1 only if the lookup returns this very image. If it returns another object or
    // none, the pair is still recorded, with flag 0.
    OnObjectCreated(source, image, tied != nullptr && tied == image.get() ? 1 : 0);
}

// Adds exactly one entry to the sources and one to the images, even when either item is missing,
// so that equal indexes in the two lists belong together. Sources left over beside an empty image
// list would shift that pairing, hence the clearing.
void TransformObjectCreationHandler::OnObjectCreated(const HBGObject& source, const HBGObject& image, uint8_t flag) {
    if (document_ == nullptr || transform_ == nullptr) return;
    // A fresh application of the transform starts both lists anew.
    if (transform_->GetImages().empty()) transform_->GetSources().clear();
    const ktItemPtr sourceItem = document_->FindItemForObject(source, false).lock();
    transform_->GetSources().push_back({sourceItem, flag});

    const ktItemWeakRef imageRef = MakeImageItem(source, sourceItem, image);
    const ktItemPtr imageItem = imageRef.lock();
    if (sourceItem && imageItem) imageItem->SetDisplayProperties(sourceItem->GetDisplayProperties());
    transform_->GetImages().push_back({imageItem, flag});
}

// The item class follows the type code of the image, not of the source, because a transform may
// change the kind of object. The result is empty for an image that gets no item, and the caller
// records that as an empty entry.
ktItemWeakRef TransformObjectCreationHandler::MakeImageItem(const HBGObject& source, const ktItemPtr& sourceItem,
                                                            const HBGObject& image) {
    if (!image) return {};
    const int32_t code = image->type_code();
    // Outlines and shapes go a few steps back in the draw order, under the points they
    // join, so that those stay clickable.
    int stepsBack = 0;
    std::shared_ptr<ktItem> item;
    switch (code) {
        case gtype::kPoint:
            // Returns at once because AddTransformedPoint has already inserted the point and its
            // label; going on to InsertItem would enter the point a second time.
            return document_->AddTransformedPoint(image, sourceItem);
        case gtype::kCircle:
            item = std::make_shared<ktCircle>(image);
            stepsBack = 4;
            break;
        case gtype::kLine:
            item = std::make_shared<ktLineInfinite>(image);
            break;
        case gtype::kCurvilinearPolygon: {
            item = std::make_shared<ktPolygon>(image);
            const auto* polygon = dynamic_cast<const gcurvilinear_polygon*>(source.get());
            // Two steps for each piece of the source: a polygon of four pieces goes back 2 * 4 = 8
            // steps. A source that is not such a polygon gives 0 and the image stays where it was
            // entered.
            stepsBack = polygon ? 2 * polygon->pieces().count() : 0;
            break;
        }
        case gtype::kSegment:
            item = std::make_shared<ktLineSegment>(image);
            stepsBack = 4;
            break;
        case gtype::kVector:
            item = std::make_shared<ktVector>(image);
            stepsBack = 4;
            break;
        case gtype::kFunction: {
            HBReal start, end;
            CurveImageBounds(image, start, end);
            auto function = std::make_shared<ktCartesianFunction>(image, start, end);
            function->SetTransformImage(true);
            item = function;
            break;
        }
        case gtype::kPolarFunction:
        case gtype::kParametricCurve:
        case gtype::kDraggableParametricCurve: {
            HBReal start, end;
            CurveImageBounds(image, start, end);
            auto curve = std::make_shared<ktParametricCurve>(image, start, end);
            curve->SetTransformImage(true);
            item = curve;
            break;
        }
        case gtype::kCentralConic: {
            // Only a conic's image is a conic item; a circle's non-circular image has no
            // item of its own.
            if (dynamic_cast<const ktConic*>(sourceItem.get()) == nullptr) return {};
            auto conic = std::make_shared<ktConic>(image);
            // The type is read from the new item, so the conic has to be built before the number
            // of steps can be chosen.
            stepsBack = conic->GetConicType() == 2 ? 4 : 6;
            item = conic;
            break;
        }
        default:
            // Loci are recognised by class instead of by type code. Anything else that arrives
            // here leaves the item empty, and the function then returns an empty reference.
            if (dynamic_cast<const SymGAbstractLocus*>(image.get()) != nullptr) {
                HBReal start, end;
                CurveImageBounds(image, start, end);
                item = std::make_shared<ktLocus>(image, start, end);
            }
            break;
    }
    if (!item) return {};
    // The item has to be in the set before it can be moved in the draw order. Lines, function
    // graphs, parametric curves and loci keep 0 steps and are not moved.
    const ktItemWeakRef entered = document_->InsertItem(item);
    if (stepsBack > 0) document_->MoveInDrawOrder(entered, kTransformImageStepBackward, stepsBack);
    return entered;
}

}  // namespace qb
