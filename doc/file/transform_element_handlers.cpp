/*
 * Rebuilds the geometric transforms of a saved document, together with the items they map. A
 * transform's start keeps its attributes and empties the parser's child lists; its nested children
 * then fill those lists with ids and flags, and its end resolves the ids and builds the transform.
 * The end runs the same steps for all four kinds, which differ in the defining object they accept,
 * the engine call they make and, for rotations and dilations, a stored value. Building waits for
 * the end because the mapped items are known only after the children have been read.
 */
#include "doc/file/transform_element_handlers.h"

#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_expression.h"
#include "engine/graph/graph_type_codes.h"

namespace qb {

// Each transform handler object is registered once and serves all elements of its name, carrying
// state from start to end, so a start must overwrite whatever the element before left.
void RegisterTransformElementHandlers(ktDocXmlParser& parser) {
    parser.RegisterHandler("transformed_child", std::make_shared<DXH_TransformChild>(parser));
    parser.RegisterHandler("rotation", std::make_shared<DXH_Rotation>(parser));
    parser.RegisterHandler("dilation", std::make_shared<DXH_Dilation>(parser));
    parser.RegisterHandler("reflection", std::make_shared<DXH_Reflection>(parser));
    parser.RegisterHandler("translation", std::make_shared<DXH_Translation>(parser));
}

// --- "transformed_child" ----------------------------------------------------------------------

void DXH_TransformChild::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    // The type text selects the pair of lists. The flag is added even when its attribute is
    // absent, as an empty text, so that entry i of the flags belongs to entry i of the ids.
    const wxString type(attributes[L"type"]);
    Parser()->AddChildValue(IdKey(type), attributes[L"id"]);
    Parser()->AddChildValue(FlagKey(type), attributes[L"explicit_transform"]);
}

// --- The transform elements -------------------------------------------------------------------

void DXH_Transform::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    id_ = attributes[L"id"];
    reference_ = attributes[ReferenceAttribute()];
    // One coordinate is enough: x="3" without a y gives the position (3, 0).
    hasPosition_ = !wxString(attributes[L"x"]).empty() || !wxString(attributes[L"y"]).empty();
    // Only a transform with a value writes its label's place: one without has none to lose.
    position_ = hasPosition_ ? ReadPoint(attributes, L"x", L"y") : s_point();
    ReadAttachMode(attributes);
    // Registering an empty reference leaves no current item, so display-property children cannot
    // land on the item read before this element. They stay pending on the parser until the end.
    Parser()->RegisterItem(wxString(), ktItemWeakRef(), -1);
    // Without this, children of the previous transform would be counted as this one's.
    Parser()->ClearChildLists();
}

// Fills both lists in the order of the children and returns false when either side has none. The
// counts are not compared here: two sources and one image still return true.
bool DXH_Transform::ReadTransformedChildren(ktTransformEntryList& sources, ktTransformEntryList& images) const {
    sources.clear();
    images.clear();
    const ktDocXmlParser& parser = *Parser();
    const wxString sourceType = wxS("source");
    const wxString imageType = wxS("transformed");
    const int sourceCount = parser.ChildValueCount(DXH_TransformChild::IdKey(sourceType));
    const int imageCount = parser.ChildValueCount(DXH_TransformChild::IdKey(imageType));
    if (sourceCount == 0 || imageCount == 0) return false;
    const auto readList = [&parser](const wxString& type, int count, ktTransformEntryList& out) {
        // Every index gets an entry, whatever the lookup of its id returns, so positions within a
        // list stay those of the file. Flags "1", "" and "true" become 1, 0 and 0.
        for (int i = 0; i < count; ++i) {
            ktTransformEntry entry;
            entry.item = parser.FindItem(parser.GetChildValue(DXH_TransformChild::IdKey(type), i));
            // Only the text "1" marks an entry as tied by the transform.
            entry.flag = parser.GetChildValue(DXH_TransformChild::FlagKey(type), i) == wxS("1") ? 1 : 0;
            out.push_back(entry);
        }
    };
    readList(sourceType, sourceCount, sources);
    readList(imageType, imageCount, images);
    return true;
}

// The default for kinds without extra state; rotations and dilations override it.
void DXH_Transform::RestoreKindState(ktTransform&) {}

// Checks run from cheapest to most committing: children and defining item are verified before the
// engine is touched, so the early returns have nothing to undo. Each failure except a null
// document is noted with its reason.
void DXH_Transform::EndElement(const XmlChString&, wxString) {
    ktDocXmlParser& parser = *Parser();
    ktDoc* document = parser.GetDocument();
    if (document == nullptr) return;
    ktTransformEntryList sources;
    ktTransformEntryList images;
    const wxString element(ElementName());
    if (!ReadTransformedChildren(sources, images)) {
        parser.NoteDroppedElement(element, wxS("it maps no items"));
        return;
    }
    // A reference that names no item, or an item that cannot define this transform,
    // leaves nothing to build the transform on.
    const ktItemWeakRef defining = parser.FindItem(reference_);
    // The strong pointer keeps the defining item alive until the transform is built.
    const ktItemPtr definingItem = defining.lock();
    const HBGObject definingObject = definingItem ? definingItem->GetEngineObject() : HBGObject();
    if (!definingObject || !AcceptsDefiningObject(definingObject)) {
        parser.NoteDroppedElement(
            element, wxString::Format(wxS("its defining item \"%s\" is missing or of another kind"), reference_));
        return;
    }
    // The result is empty when the engine returns no object for the transform.
    const std::shared_ptr<ktTransform> item = MakeTransform(*document, defining, definingObject);
    if (!item || !item->GetEngineObject()) {
        parser.NoteDroppedElement(element, wxS("the document refused the transform"));
        return;
    }
    item->SetPairs(sources, images);
    // Taken before the document call so that the failure branch can still name the engine object
    // to delete.
    const HBGObject transformObject = item->GetEngineObject();
    if (!document->AddTransformItem(item, transformObject, sources, images)) {
        // Nothing to tie: the engine transform must not stay behind without its item.
        document->GetEngine()->DeleteObject(transformObject, nullptr, false);
        parser.NoteDroppedElement(element, wxS("no pair of items was left to tie"));
        return;
    }
    RestoreKindState(*item);
    ApplyDisplayProperties(item, parser.GetPendingDisplayProperties());
    // The id is registered only after every check has passed, so a dropped transform never
    // registers its id.
    parser.RegisterItem(id_, item, -1);
    // Without a stored position the label's place is left untouched.
    if (hasPosition_) ApplyPosition(item, position_);
    ApplyAttachMode(item);
}

// --- Rotations and dilations ------------------------------------------------------------------

void DXH_CentralTransform::StartElement(const XmlChString& name, XmlAttributeMap& attributes) {
    DXH_Transform::StartElement(name, attributes);
    // The value mode comes back too: a numeric rotation stays numeric.
    int mode = 0;
    // Any text but a whole number equal to 1 gives mode 0: "1" gives 1, while "2", "abc" and an
    // absent attribute give 0.
    valueMode_ = ReadInteger(attributes[L"type"], mode) && mode == 1 ? 1 : 0;
}

bool DXH_CentralTransform::AcceptsDefiningObject(const HBGObject& object) const {
    return object->type_code() == gtype::kPoint;
}

void DXH_CentralTransform::RestoreKindState(ktTransform& item) { item.SetValueMode(valueMode_); }

ktValuePtr DXH_CentralTransform::StoredValue() const { return Parser()->GetValue(wxS("value")); }

// Reduces the stored value to the one number the engine takes, in radian form. An expression that
// is not a scalar becomes 0.
SymScalar DXH_CentralTransform::EngineScalar(const ktValuePtr& value) const {
    const SymExpression first = value.GetExpression(ktValueObject::kRadianForm);
    return first.IsScalar() ? first.AsScalar() : SymScalar(0);
}

std::shared_ptr<ktTransform> DXH_Rotation::MakeTransform(ktDoc& document, const ktItemWeakRef& defining,
                                                         const HBGObject& definingObject) {
    const ktValuePtr value = StoredValue();
    const HBGObject object = document.GetEngine()->AddRotation(definingObject, EngineScalar(value));
    if (!object) return {};
    // The engine received only the scalar; the item keeps the whole value object.
    return std::make_shared<ktRotation>(object, defining, value);
}

std::shared_ptr<ktTransform> DXH_Dilation::MakeTransform(ktDoc& document, const ktItemWeakRef& defining,
                                                         const HBGObject& definingObject) {
    const ktValuePtr value = StoredValue();
    const HBGObject object = document.GetEngine()->AddDilatation(definingObject, EngineScalar(value));
    if (!object) return {};
    return std::make_shared<ktDilation>(object, defining, value);
}

// --- Reflections and translations -------------------------------------------------------------

bool DXH_Reflection::AcceptsDefiningObject(const HBGObject& object) const {
    // Accepts whatever the engine can view as line-like, instead of testing for a single type code
    // as the other kinds do.
    return GObjectAsLineLike(object) != nullptr;
}

std::shared_ptr<ktTransform> DXH_Reflection::MakeTransform(ktDoc& document, const ktItemWeakRef& defining,
                                                           const HBGObject& definingObject) {
    const HBGObject object = document.GetEngine()->AddReflection(definingObject);
    if (!object) return {};
    return std::make_shared<ktReflection>(object, defining);
}

bool DXH_Translation::AcceptsDefiningObject(const HBGObject& object) const {
    return object->type_code() == gtype::kVector;
}

std::shared_ptr<ktTransform> DXH_Translation::MakeTransform(ktDoc& document, const ktItemWeakRef& defining,
                                                            const HBGObject& definingObject) {
    // The vector alone defines the translation, so no stored value is read.
    const HBGObject object = document.GetEngine()->AddTranslation(definingObject);
    if (!object) return {};
    return std::make_shared<ktTranslation>(object, defining);
}

}  // namespace qb
