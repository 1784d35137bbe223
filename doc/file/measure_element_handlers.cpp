/*
 * Rebuilds angle, area, perimeter and radius measures from their XML elements. The start of an
 * element copies its attributes into the handler and empties the parser's lists, child elements
 * then fill those lists, and the end of the element resolves the measured items, looks for a
 * stored value and replays the kind's add action on the document. The shared frame fixes that
 * order and calls virtual hooks where a kind differs. One handler object serves successive
 * elements of its name, so its fields must be set anew at each start.
 */
#include "doc/file/measure_element_handlers.h"

#include "doc/file/xml_attribute_map.h"
#include "doc/items/values/angle_measure.h"
#include "doc/items/values/area_measure.h"
#include "doc/items/circle.h"
#include "doc/items/values/perimeter_measure.h"
#include "doc/model/doc.h"
#include "doc/model/results/result.h"

namespace qb {

namespace {
// "positive" +1, "negative" -1, any other text (letter case counts) 0.
int ReadLineSide(const wxString& text) {
    if (text == wxS("positive")) return 1;
    if (text == wxS("negative")) return -1;
    return 0;
}
}  // namespace

// The three plain kinds share one template and differ only in their item class and the ktDoc
// member function passed here; the angle has its own class because it takes two parents and extra
// attributes.
void RegisterMeasureElementHandlers(ktDocXmlParser& parser) {
    parser.RegisterHandler("angle_measure", std::make_shared<DXH_AngleMeasure>(parser));
    parser.RegisterHandler("area_measure", std::make_shared<DXH_AreaMeasure>(parser, &ktDoc::AddAreaMeasure));
    parser.RegisterHandler("perimeter_measure", std::make_shared<DXH_PerimeterMeasure>(parser, &ktDoc::AddPerimeterMeasure));
    parser.RegisterHandler("radius_measure", std::make_shared<DXH_CircleRadiusMeasure>(parser, &ktDoc::AddCircleRadiusMeasure));
}

// --- The common frame ---------------------------------------------------------------------------

void DXH_Measure::StartElement(const XmlChString&, XmlAttributeMap& attributes) {
    id_ = attributes[L"id"];
    name_ = attributes[L"name"];
    position_ = ReadPoint(attributes, L"x", L"y");
    ReadAttachMode(attributes);
    // Every element starts from the stated defaults: nothing carries over from the
    // previous measure of its kind.
    valueMode_ = ReadIntegerOr(attributes, L"type", 0);
    valueIsValid_ = ReadIntegerOr(attributes, L"value_is_valid", 0);
    valueNumber_ = ReadIntegerOr(attributes, L"value_id", -1);
    ReadKindAttributes(attributes);
    // An empty current item replaces the previous one, so that children read before the measure
    // exists change no earlier item. The lists are emptied now because the children fill them
    // after this call and EndElement reads them.
    Parser()->RegisterItem(wxString(), ktItemWeakRef(), -1);
    drawIndex_ = ReadIndex(attributes[L"draw_index"]);
    Parser()->ClearChildLists();
    Parser()->ClearExpressions();
}

void DXH_Measure::ReadKindAttributes(XmlAttributeMap&) {}

void DXH_Measure::PrepareStoredValue(ktValuePtr&) const {}

void DXH_Measure::RestoreKindState(const ktItemWeakRef&) {}

void DXH_Measure::RestoreLateKindState(const ktItemWeakRef&) {}

// With value_is_valid nonzero the "value" child is returned even if it is empty, and the cache is
// not asked. Otherwise -1 stands for no number, and a cached result counts only once its state is
// complete.
ktValuePtr DXH_Measure::FindStoredValue(ktDocXmlParser& parser, ktDoc& document) const {
    if (valueIsValid_ != 0) return parser.GetValue(wxS("value"));
    if (valueNumber_ != -1) {
        const ktResult cached = document.GetCachedResult(valueNumber_);
        if (cached.state == ktResult::kStateComplete) return cached.GetValue();
    }
    return ktValuePtr();
}

bool DXH_Measure::ReadMeasuredItems(ktDocXmlParser& parser, std::vector<ktItemWeakRef>& items) const {
    // The exact count lets AddMeasure use items[0], and for angles items[1], without a bounds
    // check. Whether each id was found is not tested here.
    if (parser.ChildValueCount("parent") != ParentCount()) return false;
    for (int i = 0; i < ParentCount(); ++i) items.push_back(parser.FindItem(parser.GetParentId(i)));
    return true;
}

void DXH_Measure::EndElement(const XmlChString&, wxString) {
    ktDocXmlParser& parser = *Parser();
    ktDoc* document = parser.GetDocument();
    std::vector<ktItemWeakRef> items;
    if (document == nullptr || !ReadMeasuredItems(parser, items)) return;

    ktValuePtr stored = FindStoredValue(parser, *document);
    const bool haveStored = stored.HasExpression();
    if (haveStored) PrepareStoredValue(stored);
    ktResultOptions requested;
    const bool named = parser.RequestedNameOptions(name_, requested);
    const ktItemWeakRef item = AddMeasure(*document, items, valueMode_, haveStored ? &stored : nullptr,
                                          named ? &requested : nullptr, parser.GetPasteMode());
    ApplyAttachMode(item);
    const ktItemPtr measure = item.lock();
    // False when the add action gave no item or one of another kind: the name and the kind's own
    // state are then skipped, while place, properties and id are still applied.
    const bool ownKind = measure && IsOwnKind(*measure);
    if (ownKind) {
        if (!name_.empty()) {
            // The current options are fetched first, so that only the name and KeepRequestedName
            // change.
            ktResultOptions options;
            measure->GetOutputName(options);
            options.name = HBName(name_.ToStdWstring());
            options.KeepRequestedName = false;
            measure->SetOutputName(options);
            // The result takes the name, unless another result holds it already.
            if (auto* result = dynamic_cast<ktItemSymbolicResult*>(measure.get()))
                result->GetResultGenerator().SetOutputName(options.name);
        }
        RestoreKindState(item);
    }
    ApplyPosition(item, position_);
    ApplyDisplayProperties(item, parser.GetPendingDisplayProperties());
    ApplyResultOptions(item);
    if (ownKind) RestoreLateKindState(item);
    parser.RegisterItem(id_, item, -1);
    parser.SetDrawIndex(drawIndex_);
}

// --- Angles -------------------------------------------------------------------------------------

void DXH_AngleMeasure::ReadKindAttributes(XmlAttributeMap& attributes) {
    // A quadrant that is absent or no integer reads as 0, as in the other angle elements.
    quadrant_ = ReadIntegerOr(attributes, L"quadrant", 0);
    firstSide_ = ReadLineSide(attributes[L"line0_side"]);
    secondSide_ = ReadLineSide(attributes[L"line1_side"]);
    // An element without a radius leaves the arc at its automatic radius, whatever an
    // earlier element carried.
    hasRadius_ = false;
    const wxString radius(attributes[L"radius"]);
    // After a missing or unreadable radius, radius_ may still hold an earlier element's number;
    // RestoreKindState therefore tests hasRadius_ before using it.
    if (!radius.empty()) hasRadius_ = ktXMLHandler::ReadReal(radius, radius_);
}

void DXH_AngleMeasure::PrepareStoredValue(ktValuePtr& value) const { value.SetAngleFlag(true); }

ktItemWeakRef DXH_AngleMeasure::AddMeasure(ktDoc& document, const std::vector<ktItemWeakRef>& items,
                                           int valueMode, const ktValuePtr* stored,
                                           const ktResultOptions* options, bool paste) {
    // Bit 0 gives the first flag and bit 1 the second: 2 becomes (false, true) and 3 becomes
    // (true, true). Higher bits are ignored, so 6 acts like 2.
    const dvAngleQuadrant quadrant((quadrant_ & 1) != 0, (quadrant_ & 2) != 0);
    return document.AddAngleMeasure(quadrant, items[0], items[1], valueMode, stored, options, paste);
}

bool DXH_AngleMeasure::IsOwnKind(const ktItem& item) const {
    return dynamic_cast<const ktAngleMeasure*>(&item) != nullptr;
}

void DXH_AngleMeasure::RestoreKindState(const ktItemWeakRef& item) {
    if (!hasRadius_) return;
    if (const ktItemLock<ktAngleMeasure> measure(item); measure) measure->SetUserArcRadius(HBReal(radius_));
}

void DXH_AngleMeasure::RestoreLateKindState(const ktItemWeakRef& item) {
    if (const ktItemLock<ktAngleMeasure> measure(item); measure) measure->SetLineSides(firstSide_, secondSide_);
}

}  // namespace qb
