/*
 * Builds the translated sentences shown when a command cannot add an item because the figure
 * already has it, and names the menu command that works on the existing item instead.
 * DescribeQuantity turns an item into a ktQuantity, and the helpers derive from it the form, the
 * words, the item's own name and the items it relates. ExplainExistingItems starts from the
 * existing items and the refused command's kind, while ExplainSelectedItemsMeasurement looks for a
 * measurement that could become a constraint. CommandFor words the advice for both. An empty
 * string means there is nothing to explain, and nothing is kept between calls.
 */
#include "ui/drawview/existing_item_reason.h"

#include <wx/intl.h>

#include <vector>

#include "doc/edit/quantity_forms.h"
#include "doc/items/angle_mode.h"
#include "doc/items/circle.h"
#include "doc/items/congruence.h"
#include "doc/items/item.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "doc/model/results/result.h"

namespace qb {

namespace {

// One row of the table below. It stays a plain aggregate so that the table can be a constexpr list
// of braces; GeneratorFormOfKind compares kind with the number it is given.
struct KindForm {
    int kind;
    ktGeneratorForm form;
};

// The selection kinds of the generator commands that add a constraint, a measure or an
// annotation; the other kinds construct.
constexpr KindForm kKindForms[] = {
    {3, ktGeneratorForm::kConstraint},  {8, ktGeneratorForm::kConstraint},
    {11, ktGeneratorForm::kConstraint}, {13, ktGeneratorForm::kConstraint},
    {17, ktGeneratorForm::kConstraint}, {20, ktGeneratorForm::kConstraint},
    {23, ktGeneratorForm::kConstraint}, {27, ktGeneratorForm::kConstraint},
    {38, ktGeneratorForm::kConstraint}, {40, ktGeneratorForm::kConstraint},
    {45, ktGeneratorForm::kConstraint}, {49, ktGeneratorForm::kConstraint},
    {55, ktGeneratorForm::kConstraint}, {4, ktGeneratorForm::kMeasure},
    {5, ktGeneratorForm::kMeasure},     {9, ktGeneratorForm::kMeasure},
    {14, ktGeneratorForm::kMeasure},    {18, ktGeneratorForm::kMeasure},
    {21, ktGeneratorForm::kMeasure},    {24, ktGeneratorForm::kMeasure},
    {39, ktGeneratorForm::kMeasure},    {56, ktGeneratorForm::kMeasure},
    {0, ktGeneratorForm::kAnnotation},  {7, ktGeneratorForm::kAnnotation},
    {10, ktGeneratorForm::kAnnotation}, {12, ktGeneratorForm::kAnnotation},
    {16, ktGeneratorForm::kAnnotation}, {19, ktGeneratorForm::kAnnotation},
    {37, ktGeneratorForm::kAnnotation}, {54, ktGeneratorForm::kAnnotation},
};

// The quantity's words as the menus name it.
wxString QuantityWord(const ktQuantity& quantity) {
    switch (quantity.kind) {
        case ktQuantity::kDistance:
            return _("distance");
        case ktQuantity::kAngle:
            return _("angle");
        case ktQuantity::kCircleRadius:
            return _("radius");
        case ktQuantity::kArea:
            return _("area");
        case ktQuantity::kPerimeter:
            return _("perimeter");
        case ktQuantity::kCoordinate:
            return _("coordinates");
        case ktQuantity::kDirection:
            // Variant 0 of a direction is worded as a slope, any other variant as a direction.
            return quantity.variant == 0 ? _("slope") : _("direction");
        case ktQuantity::kCoefficient:
            return _("vector coefficient");
        case ktQuantity::kEquation:
            return _("equation");
        case ktQuantity::kNone:
            break;
    }
    // Reached for kNone. KindPhrase does not ask for the word of such an item, since FormOf sends
    // it to the kind's own name first.
    return wxString();
}

// The kind is tested before the form: for an item that is no quantity the form is not looked at,
// and kOther makes KindPhrase, OwnName and CommandFor take their general branch.
ktGeneratorForm FormOf(const ktQuantity& quantity) {
    if (quantity.kind == ktQuantity::kNone) return ktGeneratorForm::kOther;
    switch (quantity.form) {
        case ktQuantity::kConstraint:
            return ktGeneratorForm::kConstraint;
        case ktQuantity::kMeasure:
            return ktGeneratorForm::kMeasure;
        case ktQuantity::kAnnotation:
            return ktGeneratorForm::kAnnotation;
    }
    return ktGeneratorForm::kOther;
}

// "distance measurement", "angle constraint", "incidence" (an item that is no quantity
// goes by its kind's own name).
wxString KindPhrase(ktItem& item, const ktQuantity& quantity) {
    // Each phrase is one translatable format with the quantity's word as its argument, so a
    // translation can change the word order, which joining two words here would not allow.
    switch (FormOf(quantity)) {
        case ktGeneratorForm::kConstraint:
            return wxString::Format(_("%s constraint"), QuantityWord(quantity));
        case ktGeneratorForm::kMeasure:
            return wxString::Format(_("%s measurement"), QuantityWord(quantity));
        case ktGeneratorForm::kAnnotation:
            return wxString::Format(_("%s annotation"), QuantityWord(quantity));
        case ktGeneratorForm::kOther:
            break;
    }
    return wxString(item.GetKindName());
}

// The engine object may be null; the name is then empty and the object is not touched.
wxString ObjectName(const HBGObject& object) {
    return object ? ShownName(object->name()) : wxString();
}

// The value a constraint shows: the typed expression, with the degree sign in a figure
// measured in degrees.
wxString ConstraintValueText(const ktQuantity& quantity) {
    // A constraint without an expression has no name of its own, and NamedKind then shows the
    // phrase alone.
    if (!quantity.value.HasExpression()) return wxString();
    // Only angles depend on the angle mode. In a figure measured in degrees a distance still takes
    // the other form and gets no sign, while an angle whose degree form reads 45 is shown as 45°.
    const bool degrees = quantity.kind == ktQuantity::kAngle && GetAngleMode() == kDegreesAngleMode;
    const SymExpression value = quantity.value.GetExpression(degrees ? ktValueObject::kDegreeForm
                                                                     : ktValueObject::kRadianForm);
    if (value.IsEmpty()) return wxString();
    wxString text(value.ToText(15));
    // FromUTF8 states the encoding of the two bytes, so the sign does not depend on the locale the
    // program runs in.
    if (degrees) text += wxString::FromUTF8("\xC2\xB0");
    return text;
}

// The measurement's name as its label shows it: the name in use, else the one it asks for.
wxString MeasurementName(ktItem& item) {
    ktResult result;
    item.GetResult(result, 0);
    // The result's name wins when it has text. Only an empty one leads to GetOutputName, whose
    // return value decides whether the name in the options counts; if it does not, the measurement
    // stays nameless.
    if (!result.name.GetText().empty()) return ShownName(result.name);
    ktResultOptions options;
    return item.GetOutputName(options) ? ShownName(options.name) : wxString();
}

wxString AnnotationLabel(ktItem& item) {
    // Both a failed cast and an annotation without a label end in an empty string, so the label is
    // followed only when there is one.
    const auto* annotation = dynamic_cast<const ktAnnotation*>(&item);
    const MUIRef label = annotation ? annotation->GetLabel() : MUIRef();
    return label ? wxString(label->ToLinearText()) : wxString();
}

// What the quantity item shows as its own name.
wxString OwnName(ktItem& item, const ktQuantity& quantity) {
    // Follows the same forms as KindPhrase, so phrase and name agree when NamedKind puts them
    // together. An item of another form gives an empty name.
    switch (FormOf(quantity)) {
        case ktGeneratorForm::kConstraint:
            return ConstraintValueText(quantity);
        case ktGeneratorForm::kMeasure:
            return MeasurementName(item);
        case ktGeneratorForm::kAnnotation:
            return AnnotationLabel(item);
        case ktGeneratorForm::kOther:
            break;
    }
    return wxString();
}

// The items the existing item relates, in its own order.
std::vector<ktItemWeakRef> RelatedItems(ktDoc& document, ktItem& item, const ktQuantity& quantity) {
    // A quantity already carries its parents from DescribeQuantity. Any other item is asked for
    // them through the document's lookup, and the list is copied into a vector so that both ways
    // return the same type.
    if (quantity.kind != ktQuantity::kNone) return quantity.parents;
    ktItemWeakList parents;
    item.GetParents(parents, ktDoc::ItemLookup(&document));
    return {parents.begin(), parents.end()};
}

// "A", "A and B", "A, B and C".
wxString JoinNames(const std::vector<wxString>& names) {
    wxString joined;
    for (size_t i = 0; i < names.size(); ++i) {
        // The separator goes before each name but the first. With three names, i = 1 adds a comma
        // and i = 2, where i + 1 equals the size, adds the word; a single name gets none and an
        // empty list gives an empty string.
        if (i > 0) joined += i + 1 == names.size() ? _(" and ") : wxString(wxS(", "));
        joined += names[i];
    }
    return joined;
}

wxString Capitalised(wxString text) {
    // The test for empty text protects the access to the first character. Only that character
    // changes: "circle with centre A" becomes "Circle with centre A", and names such as AB stay as
    // they are.
    if (!text.empty()) text[0] = wxToupper(text[0]);
    return text;
}

// The command that applies to the existing item when the user asked to add an item of the
// requested form. A numeric measurement becomes a constraint through its formula, so the
// way from it goes through To Symbolic.
wxString CommandFor(const ktItem& existing, ktGeneratorForm existingForm, ktGeneratorForm requested,
                    bool several) {
    // Begins in lower case because the callers put the whole command after a colon.
    const wxString which = several ? _("select one of them") : _("select it");
    // Value mode 1 is taken as a measurement shown as a number; ExplainSelectedItemsMeasurement
    // makes the same test and the two must agree.
    const bool numeric = existing.GetValueMode() == 1;
    if (existingForm == ktGeneratorForm::kMeasure && requested == ktGeneratorForm::kConstraint)
        return numeric ? wxString::Format(
                             _("%s and choose Edit > Convert > To Symbolic, then Edit > Convert > "
                               "Measurement to Constraint"),
                             which)
                       : wxString::Format(
                             _("%s and choose Edit > Convert > Measurement to Constraint"), which);
    if (existingForm == ktGeneratorForm::kConstraint && requested == ktGeneratorForm::kMeasure)
        return wxString::Format(_("%s and choose Edit > Convert > Constraint to Measurement"),
                                which);
    // A second measurement of the same thing would add nothing, so the advice is to switch the
    // existing one to its other display: formula for a number, number for a formula.
    if (existingForm == ktGeneratorForm::kMeasure && requested == ktGeneratorForm::kMeasure)
        return numeric
                   ? wxString::Format(
                         _("%s and choose Edit > Convert > To Symbolic to see it as a formula"),
                         which)
                   : wxString::Format(
                         _("%s and choose Edit > Convert > To Real to see it as a number"), which);
    if (existingForm == ktGeneratorForm::kConstraint && requested == ktGeneratorForm::kConstraint)
        return wxString::Format(_("%s and type a new value to change it"), which);
    if (existingForm == ktGeneratorForm::kAnnotation && requested == ktGeneratorForm::kAnnotation)
        return wxString::Format(_("%s and type a new label to change it"), which);
    // What remains are pairs with no conversion, such as an annotation standing where a constraint
    // was requested, and requests of the form kOther. Removing the existing item is the way left.
    return wxString::Format(_("%s and choose Edit > Delete to remove it first"), which);
}

// "distance measurement m₀": the kind and the item's own name.
wxString NamedKind(ktItem& item, const ktQuantity& quantity) {
    const wxString phrase = KindPhrase(item, quantity);
    const wxString name = OwnName(item, quantity);
    // The space is added only with a name, so a nameless item leaves no gap before the colon or
    // the words that follow.
    return name.empty() ? phrase : phrase + wxS(" ") + name;
}

std::vector<wxString> RelatedNames(ktDoc& document, ktItem& item, const ktQuantity& quantity) {
    std::vector<wxString> names;
    // Each related item adds one entry, even when its name comes out empty, because the callers
    // choose between "has" and "have" by the number of entries.
    for (const ktItemWeakRef& related : RelatedItems(document, item, quantity))
        names.push_back(ShownItemName(related));
    return names;
}

// The selection kinds of the commands whose refusal is not about a quantity.
constexpr int kCongruenceMarkKind = 10;
// This kind is not in kKindForms and would count as kOther there, so ExplainExistingItems must
// test for it before it asks for a form.
constexpr int kCrossingKind = 28;
// Like the congruence mark's kind, this one is also in kKindForms as an annotation.
// ExplainExistingItems tests both first, or the marks would get the advice to type a new label.
constexpr int kParallelMarkKind = 37;

// "AB and CD already cross at E, the only point they can share.": two curves with every
// crossing they can have marked already.
wxString ExplainExistingCrossings(ktDoc& document, const std::vector<ktItemPtr>& points) {
    // The curves' names come from the document's selection, not from the existing points, so the
    // two curves must still be selected when this runs. Otherwise there is no sentence.
    ktItemWeakRef first, second;
    if (!document.GetTwoSelections(first, second)) return wxString();
    std::vector<wxString> names;
    for (const ktItemPtr& point : points) names.push_back(ShownItemName(point));
    const wxString curves = Capitalised(JoinNames({ShownItemName(first), ShownItemName(second)}));
    // One point and several need different sentences. With points E and F the second reads "...
    // already cross at E and F, the only points they can share."
    return names.size() == 1
               ? wxString::Format(_("%s already cross at %s, the only point they can share."), curves, names[0])
               : wxString::Format(_("%s already cross at %s, the only points they can share."), curves,
                                  JoinNames(names));
}

// "AB already has a congruence mark: select the mark and choose Edit > Delete to remove
// it first."
wxString ExplainExistingMarks(const std::vector<ktItemPtr>& marks, bool parallel) {
    std::vector<wxString> marked;
    for (const ktItemPtr& mark : marks) {
        ktItemWeakRef item;
        if (const auto* congruence = dynamic_cast<const ktCongruenceAnnotation*>(mark.get()))
            item = congruence->GetMarkedItem();
        else if (const auto* parallelMark = dynamic_cast<const ktParallelAnnotation*>(mark.get()))
            item = parallelMark->GetAnnotatedItem();
        // The name collected is that of the item carrying the mark, not of the mark itself. The
        // type of each mark decides how its item is found; the parallel flag only chooses the
        // wording.
        marked.push_back(ShownItemName(item));
    }
    const wxString who = Capitalised(JoinNames(marked));
    // The four sentences are written out whole because the verb, the noun and the pronoun all
    // change with the number, which a translation could not follow if they were put together from
    // pieces.
    if (marked.size() == 1)
        return parallel ? wxString::Format(_("%s already has a parallel mark: select the mark and choose Edit > "
                                             "Delete to remove it first."),
                                           who)
                        : wxString::Format(_("%s already has a congruence mark: select the mark and choose Edit > "
                                             "Delete to remove it first."),
                                           who);
    return parallel ? wxString::Format(_("%s already have parallel marks: select the marks and choose Edit > "
                                         "Delete to remove them first."),
                                       who)
                    : wxString::Format(_("%s already have congruence marks: select the marks and choose Edit > "
                                         "Delete to remove them first."),
                                       who);
}

// The selection kinds of the measurement commands, in the order of the Calculate menu.
constexpr int kMeasurementKinds[] = {21, 4, 5, 39, 9, 18, 14, 56};

}  // namespace

// A kind without a row, such as 28, gives kOther, for which CommandFor advises deleting the
// existing item.
ktGeneratorForm GeneratorFormOfKind(int kind) {
    for (const KindForm& entry : kKindForms)
        if (entry.kind == kind) return entry.form;
    return ktGeneratorForm::kOther;
}

wxString ShownName(const HBName& name) {
    std::wstring base;
    std::wstring subscript;
    // A name that does not split is shown with its text unchanged.
    if (!name.SplitSubscript(base, subscript)) return wxString(name.GetText());
    wxString shown(base);
    // Digits of the subscript move to the Unicode subscript digits, which follow each other from
    // 0x2080: for '3' the offset is 3, giving 0x2083, shown as ₃. Other characters are appended as
    // they are, so a subscript 1a becomes ₁a.
    for (const wchar_t c : subscript)
        shown += c >= L'0' && c <= L'9' ? static_cast<wchar_t>(0x2080 + (c - L'0')) : c;
    return shown;
}

wxString ShownItemName(const ktItemWeakRef& reference) {
    const ktItemPtr item = reference.lock();
    if (!item) return wxString();
    // Points are named before DescribeQuantity is asked, directly by their engine object.
    if (dynamic_cast<const ktPoint*>(item.get())) return ObjectName(item->GetEngineObject());
    const ktQuantity quantity = DescribeQuantity(*item, reference);
    // A quantity ends the search here even when its own name is empty; it does not fall back to
    // the name of its kind.
    if (quantity.kind != ktQuantity::kNone) return OwnName(*item, quantity);
    // A segment or vector by its end points; a circle by its centre; anything else by its
    // kind.
    if (const auto* line = dynamic_cast<const ktLine*>(item.get())) {
        const gobject* start = line->GetStartPointObject();
        const gobject* end = line->GetEndPointObject();
        // Both end objects are needed: A and B give "AB". A line lacking either goes on to the
        // last return and is named by its kind.
        if (start && end) return ShownName(start->name()) + ShownName(end->name());
    }
    if (const auto* circle = dynamic_cast<const ktCircle*>(item.get()))
        if (const gobject* centre = circle->GetCenterObject())
            return wxString::Format(_("circle with centre %s"), ShownName(centre->name()));
    return wxString(item->GetKindName());
}

wxString ExplainExistingItems(ktDoc& document, const ktItemWeakList& existing, int kind) {
    std::vector<ktItemPtr> items;
    // Locking here keeps the items alive until the sentence is done and drops references that have
    // expired, so the counts and the first item below concern living items only.
    for (const ktItemWeakRef& reference : existing)
        if (ktItemPtr item = reference.lock()) items.push_back(std::move(item));
    if (items.empty()) return wxString();
    // Crossings and marks are answered before any quantity is described, as their sentences are
    // built from the curves or the marked items instead.
    if (kind == kCrossingKind) return ExplainExistingCrossings(document, items);
    if (kind == kCongruenceMarkKind || kind == kParallelMarkKind)
        return ExplainExistingMarks(items, kind == kParallelMarkKind);

    const ktItemWeakRef firstReference = items.front();
    const ktQuantity first = DescribeQuantity(*items.front(), firstReference);
    const std::vector<wxString> subject = RelatedNames(document, *items.front(), first);
    const wxString who = Capitalised(JoinNames(subject));
    // Anything but exactly one related item takes "have", an empty list included.
    const bool plural = subject.size() != 1;

    const ktGeneratorForm requested = GeneratorFormOfKind(kind);
    // With one item the sentence names it in full, for example "A and B already have the distance
    // measurement m₀: select it and choose ...".
    if (items.size() == 1) {
        const wxString what = NamedKind(*items.front(), first);
        const wxString command = CommandFor(*items.front(), FormOf(first), requested, false);
        return plural ? wxString::Format(_("%s already have the %s: %s."), who, what, command)
                      : wxString::Format(_("%s already has the %s: %s."), who, what, command);
    }
    // All four angles between two lines: each is taken by one of the items. The command
    // named is for the first that can turn into the requested form, else for the first.
    std::vector<wxString> names;
    // The item and its form are kept as a pair and must change together, since CommandFor takes
    // its value mode from the one and the kind of advice from the other.
    const ktItem* commandItem = items.front().get();
    ktGeneratorForm commandForm = FormOf(first);
    for (const ktItemPtr& item : items) {
        const ktItemWeakRef reference = item;
        const ktQuantity quantity = DescribeQuantity(*item, reference);
        const wxString name = OwnName(*item, quantity);
        // An item without a name of its own is listed by its phrase, so the list has no empty
        // places.
        names.push_back(name.empty() ? KindPhrase(*item, quantity) : name);
        const bool turns = FormOf(quantity) == ktGeneratorForm::kMeasure &&
                           requested == ktGeneratorForm::kConstraint;
        // The first measurement wins. For a constraint, a measurement and another measurement with
        // a constraint requested, the second item is taken; the third is passed over because
        // commandForm is already kMeasure.
        if (turns && commandForm != ktGeneratorForm::kMeasure) {
            commandItem = item.get();
            commandForm = ktGeneratorForm::kMeasure;
        }
    }
    // The related names are those of the first item, and they are not capitalised because they
    // stand inside the sentence. The last argument makes the advice say "select one of them".
    return wxString::Format(_("Every angle between %s is taken already, by %s: %s."),
                            JoinNames(subject), JoinNames(names),
                            CommandFor(*commandItem, commandForm, requested, true));
}

// Tries a single selected numeric measurement first, then searches the figure for a measurement
// matching the selection. The first that can become a constraint gives the answer.
wxString ExplainSelectedItemsMeasurement(ktDoc& document) {
    // A numeric measurement selected: its formula is what becomes the constraint's value.
    if (const ktItemPtr selected = document.GetSingleSelectedItem().lock();
        selected && selected->IsMeasurement() && selected->GetValueMode() == 1) {
        const ktQuantity quantity = DescribeQuantity(*selected, selected);
        const ktQuantityForms* forms = FindQuantityForms(quantity.kind);
        // Only a quantity whose forms include adding a constraint can be converted; for others the
        // advice would lead nowhere, and the search below goes on.
        if (forms && forms->addConstraint)
            return wxString::Format(
                _("The %s shows a number: choose Edit > Convert > To Symbolic first, then "
                  "Edit > Convert > Measurement to Constraint."),
                NamedKind(*selected, quantity));
    }
    // The order of the array decides the answer when several measurements would fit, because the
    // first suitable one returns at once.
    for (const int kind : kMeasurementKinds) {
        for (const ktItemWeakRef& reference : document.FindCapabilityEquivalents(kind)) {
            const ktItemPtr item = reference.lock();
            if (!item) continue;
            const ktQuantity quantity = DescribeQuantity(*item, reference);
            const ktQuantityForms* forms = FindQuantityForms(quantity.kind);
            // The equivalents may include items that are no measurement, or whose quantity has no
            // constraint form; these are skipped and the search continues.
            if (FormOf(quantity) != ktGeneratorForm::kMeasure || !forms || !forms->addConstraint)
                continue;
            const std::vector<wxString> subject = RelatedNames(document, *item, quantity);
            const wxString who = Capitalised(JoinNames(subject));
            // The forms can be given as constants because the test above let only measurements
            // through. The item still matters: a numeric one gets the longer way through To
            // Symbolic.
            const wxString command =
                CommandFor(*item, ktGeneratorForm::kMeasure, ktGeneratorForm::kConstraint, false);
            return subject.size() != 1 ? wxString::Format(_("%s have the %s: %s."), who,
                                                          NamedKind(*item, quantity), command)
                                       : wxString::Format(_("%s has the %s: %s."), who,
                                                          NamedKind(*item, quantity), command);
        }
    }
    // No kind had a measurement that can be converted, so the caller gets an empty string.
    return wxString();
}

}  // namespace qb
