/*
 * Turns constraint and annotation elements back into document items by calling the matching add
 * action of ktDoc. Elements that name all their items in attributes build at the start tag; those
 * whose parents or value arrive as child elements keep their attributes in fields, let the
 * children fill the parser's lists, and build at the end tag. Ids are looked up at the moment the
 * item is built. The parser carries the shared state: child lists, expressions, annotations,
 * pending display properties and the current item. An element that yields no item is reported to
 * the parser, and reading goes on.
 */
#include "doc/file/constraint_element_handlers.h"

#include "doc/items/values/angle_annotation.h"
#include "doc/items/values/angle_constraint.h"
#include "doc/items/congruence.h"
#include "doc/items/parallel.h"
#include "doc/model/doc.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/measure_edges.h"
#include "engine/notation/layout/mui_string.h"
#include "engine/notation/mathml/presentation_mathml_reader.h"

namespace qb {

namespace {
// The quadrant of the file's integer: bit 0 the first flag, bit 1 the second.
dvAngleQuadrant QuadrantFromBits(int bits) { return dvAngleQuadrant((bits & 1) != 0, (bits & 2) != 0); }

// The MathML of an "annotation" element as the reader takes it: without the tabs and line
// breaks a writer may have put in, and without its XML declaration (the text is already
// decoded, whatever encoding the declaration names).
std::wstring AnnotationMathML(const wxString& text) {
    // The control characters go first, so a line break ahead of the XML declaration can't hide it
    // from the prefix test below, which looks at position 0 only. Plain spaces are kept, as they
    // may belong to the formula's text.
    std::wstring markup;
    markup.reserve(text.length());
    for (const wxUniChar c : text) {
        const wchar_t w = static_cast<wchar_t>(c.GetValue());
        if (w != L'\t' && w != L'\n' && w != L'\r' && w != L'\f') markup += w;
    }
    // For L"<?xml version=\"1.0\"?><math>" the search finds the closing mark and the erase runs 2
    // characters past its start, leaving L"<math>". A declaration that is never closed takes the
    // whole text with it, so the result is then empty.
    if (markup.compare(0, 5, L"<?xml") == 0) {
        const std::size_t end = markup.find(L"?>");
        markup.erase(0, end == std::wstring::npos ? markup.size() : end + 2);
    }
    return markup;
}
}  // namespace

// One handler object is made for each element name and serves all elements of that name in turn.
// Its fields therefore outlive an element, and whatever a start tag doesn't set again is still
// there for the next one.
void RegisterConstraintElementHandlers(ktDocXmlParser& parser) {
    parser.RegisterHandler("annotation", std::make_shared<DXH_Annotation>(parser));
    // The plain kinds differ only in the member function given here, whose signature must match
    // the template's count of parents: two items and a value for a distance, one item and a value
    // for a radius.
    parser.RegisterHandler("distance_constraint", std::make_shared<DXH_DistanceConstraint>(parser, &ktDoc::AddDistanceConstraint));
    parser.RegisterHandler("radius_constraint", std::make_shared<DXH_CircleRadiusConstraint>(parser, &ktDoc::AddCircleRadiusConstraint));
    parser.RegisterHandler("angle_constraint", std::make_shared<DXH_AngleConstraint>(parser));
    parser.RegisterHandler("point_proportional_constraint", std::make_shared<DXH_PointProportionalConstraint>(parser));
    parser.RegisterHandler("angle_bisector_constraint", std::make_shared<DXH_AngleBisectorConstraint>(parser));
    parser.RegisterHandler("incidence", std::make_shared<DXH_Incidence>(parser));
    parser.RegisterHandler("distance_annotation", std::make_shared<DXH_DistanceAnnotation>(parser, &ktDoc::AddDistanceAnnotation));
    parser.RegisterHandler("radius_annotation", std::make_shared<DXH_CircleRadiusAnnotation>(parser, &ktDoc::AddCircleRadiusAnnotation));
    parser.RegisterHandler("angle_annotation", std::make_shared<DXH_AngleAnnotation>(parser));
    // The flag picks the kind within a shared class: for sets and their marks, false is parallel
    // and true is congruence.
    parser.RegisterHandler("parallel_constraint", std::make_shared<DXH_ConstraintSet>(parser, false));
    parser.RegisterHandler("parallel_annotation", std::make_shared<DXH_SetMark>(parser, false));
    parser.RegisterHandler("congruence_constraint", std::make_shared<DXH_ConstraintSet>(parser, true));
    parser.RegisterHandler("congruence_annotation", std::make_shared<DXH_SetMark>(parser, true));
    // Here the flag has another meaning: false builds the constraint, true the annotation.
    parser.RegisterHandler("perpendicular", std::make_shared<DXH_Perpendicular>(parser, false));
    parser.RegisterHandler("perpendicular_annotation", std::make_shared<DXH_Perpendicular>(parser, true));
    parser.RegisterHandler("perpendicular_bisector_constraint",
                           std::make_shared<DXH_PerpendicularBisectorConstraint>(parser));
}

// --- "annotation" -------------------------------------------------------------------------------

void DXH_Annotation::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    // The formula's text comes only with the end tag, so the name and mode wait in fields until
    // then.
    name_ = attributes[L"name"];
    angleMode_ = ReadIntegerOr(attributes, L"angle_mode", 0);
}

void DXH_Annotation::EndElement(const XmlChString&, wxString text) {
    // The value starts as an empty formula and is replaced only when the parse both succeeds and
    // yields an object, so a null reference is never stored under the name.
    MUIRef value(new MUIString());
    MUIRef parsed;
    if (ParsePresentationMathML(AnnotationMathML(text), parsed) && parsed) value = parsed;
    Parser()->StoreAnnotation(name_, value, angleMode_);
}

// --- The common frame of attached value elements ------------------------------------------------

void DXH_AttachedValueElement::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    // Everything the end tag needs is copied into fields here, because EndElement is given only
    // the name and the text.
    id_ = attributes[L"id"];
    index_ = ReadIndex(attributes[L"index"]);
    const PlaceNames place = PlaceAttributes();
    position_ = ReadPoint(attributes, place.first, place.second);
    ReadAttachMode(attributes);
    ReadKindAttributes(attributes);
    // Leaves no current item while the children are read. Otherwise their display properties could
    // reach the item of the element before; this way they wait as pending ones until EndElement
    // applies them.
    Parser()->RegisterItem(wxString(), ktItemWeakRef(), -1);
    drawIndex_ = ReadIndex(attributes[L"draw_index"]);
    // The count of parents, the value and the label looked up at the end tag must come from this
    // element's own children, so what earlier elements left behind is cleared.
    Parser()->ClearChildLists();
    Parser()->ClearExpressions();
    Parser()->ClearAnnotations();
}

// This hook and the two below do nothing by default, so a kind without attributes, state or
// references of its own, such as a distance, need not override them.
void DXH_AttachedValueElement::ReadKindAttributes(XmlAttributeMap&) {}

void DXH_AttachedValueElement::RestoreKindState(const ktItemWeakRef&) {}

void DXH_AttachedValueElement::AddKindReferences(std::vector<std::pair<wxString, ktItemWeakRef>>&) const {}

void DXH_AttachedValueElement::EndElement(const XmlChString& name, wxString) {
    ktDocXmlParser& parser = *Parser();
    ktDoc* document = parser.GetDocument();
    if (document == nullptr) return;
    // The count must match exactly: a distance constraint with one or three parents is dropped,
    // not built from the first two. Since ParentCount() entries are then known to exist, AddItem
    // may index its parents without a check. The early return registers nothing, so the empty
    // current item set at the start tag stays.
    if (parser.ChildValueCount("parent") != ParentCount()) {
        parser.NoteDroppedElement(name, wxString::Format(wxS("it names %d items where it needs %d"),
                                                         parser.ChildValueCount("parent"), ParentCount()));
        return;
    }
    // Both lists are filled in the order of the children, which is the order in which the add
    // action receives its items. The second one keeps each id beside its item, so that a failure
    // can be explained in terms of the ids in the file.
    std::vector<ktItemWeakRef> parents;
    std::vector<std::pair<wxString, ktItemWeakRef>> references;
    for (int i = 0; i < ParentCount(); ++i) {
        parents.push_back(parser.FindItem(parser.GetParentId(i)));
        references.emplace_back(parser.GetParentId(i), parents.back());
    }
    // An unresolved parent is not caught beforehand; the expired result of the add action is the
    // one sign of failure checked here.
    const ktItemWeakRef item = AddItem(*document, parents);
    if (!item.expired()) {
        RestoreKindState(item);
        ApplyAttachMode(item);
        ApplyPosition(item, position_);
        ApplyDisplayProperties(item, parser.GetPendingDisplayProperties());
    } else {
        // References held outside the "parent" children are added only on failure, where the
        // reason is worked out from all of them.
        AddKindReferences(references);
        parser.NoteDroppedElement(name, ktDocXmlParser::DroppedReason(references));
    }
    // Reached on failure too, in which case the id is registered with an expired item.
    // SetDrawIndex names no item, so it has to follow the registration that makes this one
    // current.
    parser.RegisterItem(id_, item, index_);
    parser.SetDrawIndex(drawIndex_);
}

// --- Value constraints --------------------------------------------------------------------------

ktValuePtr DXH_ValueConstraint::StoredValue() const { return Parser()->GetValue(wxS("value")); }

// Only the ids are kept here; AddItem looks them up at the end tag, and AddKindReferences does so
// again for the report.
void DXH_PointProportionalConstraint::ReadKindAttributes(XmlAttributeMap& attributes) {
    pointId_ = attributes[L"pt"];
    curveId_ = attributes[L"curve"];
}

ktItemWeakRef DXH_PointProportionalConstraint::AddItem(ktDoc& document, const std::vector<ktItemWeakRef>&) {
    // The curve goes before the point, the reverse of AddIncidence below. Both are weak references
    // of the same type, so the compiler would not notice a swap.
    return document.AddPointProportionality(Parser()->FindItem(curveId_), Parser()->FindItem(pointId_),
                                            StoredValue());
}

void DXH_PointProportionalConstraint::AddKindReferences(
    std::vector<std::pair<wxString, ktItemWeakRef>>& references) const {
    references.emplace_back(pointId_, Parser()->FindItem(pointId_));
    references.emplace_back(curveId_, Parser()->FindItem(curveId_));
}

void DXH_AngleConstraint::ReadKindAttributes(XmlAttributeMap& attributes) {
    // Nothing carries over from an earlier angle element.
    hasRadius_ = false;
    // A radius that is absent or doesn't read as a number leaves hasRadius_ false, and the arc
    // then keeps the radius it was built with.
    const wxString radius(attributes[L"radius"]);
    if (!radius.empty()) hasRadius_ = ktXMLHandler::ReadReal(radius, radius_);
    quadrant_ = ReadIntegerOr(attributes, L"quadrant", 0);
    // For both orientation attributes -1 stands for absent, which RestoreKindState must tell apart
    // from a written 0: absent leaves the engine's bit alone, 0 clears it.
    counterClockwise_ = ReadIntegerOr(attributes, L"counter_clockwise", -1);
    addPi_ = ReadIntegerOr(attributes, L"add_pi", -1);
}

ktItemWeakRef DXH_AngleConstraint::AddItem(ktDoc& document, const std::vector<ktItemWeakRef>& parents) {
    const ktValuePtr value = StoredValue();
    // The value is marked as an angle before the add action gets it.
    value.SetAngleFlag(true);
    // A quadrant of 2 has bit 0 clear and bit 1 set, giving the flags (false, true); the default 0
    // gives (false, false).
    return document.AddAngleConstraint(QuadrantFromBits(quadrant_), parents[0], parents[1], value);
}

// Works on two objects: the engine's angle takes the orientation bits, the document's item the arc
// radius and side.
void DXH_AngleConstraint::RestoreKindState(const ktItemWeakRef& item) {
    const ktItemPtr owned = item.lock();
    if (!owned) return;
    const HBGObject object = owned->GetEngineObject();
    if (object && object->type_code() == gtype::kAngle) {
        if (auto* angle = dynamic_cast<gangle*>(object.get())) {
            // Starts from the bits the add action produced and changes just those the file
            // mentions. With counter_clockwise 1 and add_pi 0, kAngleKeepSign is set,
            // kAngleSupplement cleared and any other bit kept; with neither attribute the same
            // bits are written back.
            std::uint8_t bits = angle->orientation();
            if (counterClockwise_ >= 0)
                bits = static_cast<std::uint8_t>(counterClockwise_ != 0 ? bits | kAngleKeepSign : bits & ~kAngleKeepSign);
            if (addPi_ >= 0)
                bits = static_cast<std::uint8_t>(addPi_ != 0 ? bits | kAngleSupplement : bits & ~kAngleSupplement);
            angle->set_orientation_bits(bits);
        }
    }
    // Must stay after the orientation bits are written, so that the engine is asked about the
    // angle as restored and not as first built.
    if (auto* angle = dynamic_cast<ktAngle*>(owned.get())) {
        if (hasRadius_) angle->SetUserArcRadius(HBReal(radius_));
        // The arc is drawn on the side the engine measures.
        angle->SetConvex(!angle->IsReflexInEngine());
    }
}

// --- Value annotations --------------------------------------------------------------------------

MUIRef DXH_ValueAnnotation::StoredLabel() const {
    // The lookup also hands back the stored angle mode, which a label has no use for here.
    MUIRef label(new MUIString());
    int angleMode = 0;
    Parser()->FindAnnotation(wxS("value"), label, angleMode);
    return label;
}

void DXH_AngleAnnotation::ReadKindAttributes(XmlAttributeMap& attributes) {
    quadrant_ = ReadIntegerOr(attributes, L"quadrant", 0);
    // Cleared first so that a radius from the previous annotation can't be applied to this one.
    hasRadius_ = false;
    const wxString radius(attributes[L"radius"]);
    if (!radius.empty()) hasRadius_ = ktXMLHandler::ReadReal(radius, radius_);
}

ktItemWeakRef DXH_AngleAnnotation::AddItem(ktDoc& document, const std::vector<ktItemWeakRef>& parents) {
    return document.AddAngleAnnotation(QuadrantFromBits(quadrant_), parents[0], parents[1], StoredLabel());
}

// Unlike the constraint, an annotation restores no orientation bits; the user's arc radius is all
// there is to give back.
void DXH_AngleAnnotation::RestoreKindState(const ktItemWeakRef& item) {
    if (!hasRadius_) return;
    if (const ktItemLock<ktAngleAnnotation> annotation(item); annotation)
        annotation->SetUserArcRadius(HBReal(radius_));
}

// --- Relation constraints -----------------------------------------------------------------------

void DXH_AngleBisectorConstraint::StartElement(const XmlChString& name, XmlAttributeMap& attributes) {
    ktDocXmlParser& parser = *Parser();
    ktDoc* document = parser.GetDocument();
    if (document == nullptr) return;
    // A missing or invalid quadrant reads as both flags set (the writer always writes it).
    const int quadrant = ReadIntegerOr(attributes, L"quadrant", 3);
    // All three items are named by attributes, so nothing has to wait for children and the item
    // can be built at once.
    const ktItemWeakRef first = parser.FindItem(attributes[L"line1"]);
    const ktItemWeakRef second = parser.FindItem(attributes[L"line2"]);
    const ktItemWeakRef bisector = parser.FindItem(attributes[L"bisector"]);
    const wxString id(attributes[L"id"]);
    const ktItemWeakRef item = document->AddAngleBisectorConstraint(first, second, bisector, QuadrantFromBits(quadrant));
    // The reason is worked out from the ids as written together with what each resolved to.
    // Registration still follows, so the id is then bound to an expired item.
    if (item.expired()) parser.NoteDroppedElement(name, ktDocXmlParser::DroppedReason({{attributes[L"line1"], first}, {attributes[L"line2"], second}, {attributes[L"bisector"], bisector}}));
    parser.RegisterItem(id, item, ReadIndex(attributes[L"index"]));
    parser.SetDrawIndex(ReadIndex(attributes[L"draw_index"]));
}

void DXH_Incidence::StartElement(const XmlChString& name, XmlAttributeMap& attributes) {
    ktDocXmlParser& parser = *Parser();
    ktDoc* document = parser.GetDocument();
    if (document == nullptr) return;
    const ktItemWeakRef point = parser.FindItem(attributes[L"point"]);
    const ktItemWeakRef curve = parser.FindItem(attributes[L"curve"]);
    const wxString id(attributes[L"id"]);
    // The point goes first, then the curve.
    const ktItemWeakRef item = document->AddIncidence(point, curve);
    if (item.expired()) parser.NoteDroppedElement(name, ktDocXmlParser::DroppedReason({{attributes[L"point"], point}, {attributes[L"curve"], curve}}));
    parser.RegisterItem(id, item, ReadIndex(attributes[L"index"]));
    parser.SetDrawIndex(ReadIndex(attributes[L"draw_index"]));
}

// --- Parallel sets and marks --------------------------------------------------------------------

void DXH_ConstraintSet::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    id_ = attributes[L"id"];
    // For a set, "index" is the set's number, not the item index it is for the other elements; it
    // is applied through SetSetNumber at the end tag.
    setNumber_ = ReadIndex(attributes[L"index"]);
    // As with the attached values, no item is current while the children are read, so their
    // display properties stay pending until the set exists.
    Parser()->RegisterItem(wxString(), ktItemWeakRef(), -1);
    drawIndex_ = ReadIndex(attributes[L"draw_index"]);
    Parser()->ClearChildLists();
}

void DXH_ConstraintSet::EndElement(const XmlChString& name, wxString) {
    ktDocXmlParser& parser = *Parser();
    ktDoc* document = parser.GetDocument();
    const int count = parser.ChildValueCount("parent");
    if (document == nullptr) return;
    // A relation needs a pair, so a set with one member or none can't be rebuilt. Without this
    // test the loop below would never run and GetParentId(0) might ask for an entry that isn't
    // there.
    if (count < 2) {
        parser.NoteDroppedElement(name, wxString::Format(wxS("it names %d items where it needs 2 or more"), count));
        return;
    }
    ktItemWeakRef previous = parser.FindItem(parser.GetParentId(0));
    std::vector<std::pair<wxString, ktItemWeakRef>> references{{parser.GetParentId(0), previous}};
    ktItemWeakRef set;
    // Parents A, B, C give the calls (A, B) and (B, C), so n members take n - 1 calls. Each call
    // overwrites the result of the one before, and the last one stands for the whole set.
    for (int i = 1; i < count; ++i) {
        const ktItemWeakRef member = parser.FindItem(parser.GetParentId(i));
        references.emplace_back(parser.GetParentId(i), member);
        set = congruence_ ? document->AddCongruenceConstraint(previous, member, false)
                          : document->AddParallelConstraint(previous, member, false);
        previous = member;
    }
    // The lock is tested before the cast, so an expired result skips it. The class is checked as
    // well, because the number and the display properties belong only on a set of the kind the
    // element names.
    const ktItemLock<ktMultiConstraintBase> made(set);
    const bool ownKind = made && (congruence_ ? dynamic_cast<const ktCongruenceConstraint*>(made.Get()) != nullptr
                                              : dynamic_cast<const ktParallelConstraint*>(made.Get()) != nullptr);
    if (ownKind) {
        made->SetSetNumber(setNumber_);
        ApplyDisplayProperties(set, parser.GetPendingDisplayProperties());
    } else {
        parser.NoteDroppedElement(name, ktDocXmlParser::DroppedReason(references));
    }
    // The index is -1 because the element's number has already gone to the set itself.
    parser.RegisterItem(id_, set, -1);
    parser.SetDrawIndex(drawIndex_);
}

void DXH_SetMark::StartElement(const XmlChString& name, XmlAttributeMap& attributes) {
    ktDocXmlParser& parser = *Parser();
    ktDoc* document = parser.GetDocument();
    if (document == nullptr) return;
    const wxString id(attributes[L"id"]);
    // The marked item comes from a "parent" attribute, not from "parent" children as in the set
    // elements, so the mark can be built at the start tag.
    const ktItemWeakRef marked = parser.FindItem(attributes[L"parent"]);
    const ktItemWeakRef item =
        congruence_ ? document->AddCongruenceAnnotation(marked) : document->AddParallelAnnotation(marked);
    if (item.expired()) parser.NoteDroppedElement(name, ktDocXmlParser::DroppedReason({{attributes[L"parent"], marked}}));
    parser.RegisterItem(id, item, ReadIndex(attributes[L"index"]));
    parser.SetDrawIndex(ReadIndex(attributes[L"draw_index"]));
}

// --- Perpendicular items ------------------------------------------------------------------------

void DXH_Perpendicular::StartElement(const XmlChString& name, XmlAttributeMap& attributes) {
    ktDocXmlParser& parser = *Parser();
    ktDoc* document = parser.GetDocument();
    if (document == nullptr) return;
    const wxString id(attributes[L"id"]);
    const ktItemWeakRef first = parser.FindItem(attributes[L"line1"]);
    const ktItemWeakRef second = parser.FindItem(attributes[L"line2"]);
    // The annotation and the constraint take the same two lines in the same order; only the add
    // action differs.
    const ktItemWeakRef item = annotation_ ? document->AddPerpendicularAnnotation(first, second)
                                           : document->AddPerpendicularConstraint(first, second);
    if (item.expired()) parser.NoteDroppedElement(name, ktDocXmlParser::DroppedReason({{attributes[L"line1"], first}, {attributes[L"line2"], second}}));
    parser.RegisterItem(id, item, ReadIndex(attributes[L"index"]));
    parser.SetDrawIndex(ReadIndex(attributes[L"draw_index"]));
}

void DXH_PerpendicularBisectorConstraint::StartElement(const XmlChString& name, XmlAttributeMap& attributes) {
    ktDocXmlParser& parser = *Parser();
    ktDoc* document = parser.GetDocument();
    if (document == nullptr) return;
    // The two points come before the line in the add action, and the report lists them in the same
    // order.
    const ktItemWeakRef first = parser.FindItem(attributes[L"pt1"]);
    const ktItemWeakRef second = parser.FindItem(attributes[L"pt2"]);
    const ktItemWeakRef line = parser.FindItem(attributes[L"bisector"]);
    const wxString id(attributes[L"id"]);
    const ktItemWeakRef item = document->AddPerpendicularBisectorConstraint(first, second, line);
    if (item.expired()) parser.NoteDroppedElement(name, ktDocXmlParser::DroppedReason({{attributes[L"pt1"], first}, {attributes[L"pt2"], second}, {attributes[L"bisector"], line}}));
    // Making the new item current at the start tag is what lets the display properties that follow
    // as children reach it directly, with no pending list to apply.
    parser.RegisterItem(id, item, ReadIndex(attributes[L"index"]));
    parser.SetDrawIndex(ReadIndex(attributes[L"draw_index"]));
}

}  // namespace qb
