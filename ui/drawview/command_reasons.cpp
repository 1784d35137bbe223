/*
 * Turns the state of a disabled command into one translated sentence or two for the user. The
 * generator explanation walks the possible causes in a fixed order, from a missing document down
 * to an unsuitable selection, and the first that applies decides the text. Selection sentences
 * come from a constant table keyed by kind, with a general sentence as fallback. The functions
 * keep no state between calls; table and constants hold untranslated text, which is looked up in
 * the message catalogue when a reason is asked for.
 */
#include "ui/drawview/command_reasons.h"

#include <wx/intl.h>

#include "ui/drawview/existing_item_reason.h"

namespace qb {

namespace {

// The sentence is the untranslated source text and also the key for the catalogue lookup.
// wxTRANSLATE only marks a literal for extraction and leaves it unchanged, which lets the table be
// constexpr; whoever reads an entry must pass it through wxGetTranslation.
struct SelectionHintEntry {
    int kind;
    const char* sentence;
};

// One sentence per selection kind of the generator commands. What each kind accepts is the
// selection shape of SummariseSelectionShape (a segment also counts as its two end points);
// kinds shared by several commands name what the commands have in common.
constexpr SelectionHintEntry kSelectionHints[] = {
    {0, wxTRANSLATE("Select two lines to mark the angle between them.")},
    {1, wxTRANSLATE("Select two lines to construct the bisector of their angle.")},
    {3, wxTRANSLATE("Select two lines to fix the angle between them.")},
    {4, wxTRANSLATE("Select two lines to measure the angle between them.")},
    {5, wxTRANSLATE("Select a circle or a polygon to measure its area.")},
    {7, wxTRANSLATE("Select a circle to mark its radius.")},
    {8, wxTRANSLATE("Select a circle to fix its radius.")},
    {9, wxTRANSLATE("Select a circle to measure its radius.")},
    {10, wxTRANSLATE("Select one, two or three segments to mark them as congruent.")},
    {11, wxTRANSLATE("Select two or three segments to make them congruent.")},
    {12, wxTRANSLATE("Select a point to show its coordinates.")},
    {13, wxTRANSLATE("Select a point to fix its coordinates.")},
    {14, wxTRANSLATE("Select a point to measure its coordinates.")},
    {15, wxTRANSLATE("Select the figure elements to dilate; arcs and regular polygons cannot be dilated.")},
    {16, wxTRANSLATE("Select a line or a segment to mark its direction or slope.")},
    {17, wxTRANSLATE("Select a line or a segment to fix its direction or slope.")},
    {18, wxTRANSLATE("Select a line or a segment to measure its direction or slope.")},
    {19, wxTRANSLATE("Select two points, a segment, a point and a line, two lines or an arc to mark a distance.")},
    {20, wxTRANSLATE("Select two points, a segment, a point and a line, or two lines to fix their distance.")},
    {21, wxTRANSLATE("Select two points, a segment, a point and a line, or an arc to measure a distance.")},
    {22, wxTRANSLATE("Select the figure elements whose positions make up the envelope.")},
    {23, wxTRANSLATE("Select a line, a circle or a conic to fix its equation.")},
    {24, wxTRANSLATE("Select a line, a circle, a conic, a locus or a function graph to show its equation.")},
    {26, wxTRANSLATE("Select the item to annotate with an expression.")},
    {27, wxTRANSLATE("Select a point and a line or curve to put the point on it.")},
    {28, wxTRANSLATE("Select two lines, two circles, or a line and a circle or conic to construct where they meet.")},
    {32, wxTRANSLATE("Select the point, line or circle whose path makes the locus.")},
    {34, wxTRANSLATE("Select two points or a segment to construct the midpoint.")},
    {36, wxTRANSLATE("Select a point and a line to construct the parallel through the point.")},
    {37, wxTRANSLATE("Select one, two or three lines to mark them as parallel.")},
    {38, wxTRANSLATE("Select two or three lines to make them parallel.")},
    {39, wxTRANSLATE("Select a circle or a polygon to measure its perimeter.")},
    {40, wxTRANSLATE("Select two lines to make them perpendicular.")},
    {41, wxTRANSLATE("Select two points or a segment to construct the perpendicular bisector.")},
    {43, wxTRANSLATE("Select a point and a line to construct the perpendicular through the point.")},
    {45, wxTRANSLATE("Select a point and a line or curve to keep the point at its proportion along it.")},
    {46, wxTRANSLATE("Select three or more points to construct the polygon through them.")},
    {47, wxTRANSLATE("Select the figure elements to reflect; arcs and regular polygons cannot be reflected.")},
    {48, wxTRANSLATE("Select the figure elements to rotate; arcs and regular polygons cannot be rotated.")},
    {49, wxTRANSLATE("Select a line and a circle or conic, or two circles, to make them tangent.")},
    {50, wxTRANSLATE("Select a curve, or a point and a curve, to construct a tangent.")},
    {52, wxTRANSLATE("Select the figure elements to translate; arcs and regular polygons cannot be translated.")},
    {54, wxTRANSLATE("Select a vector to mark its coefficient.")},
    {55, wxTRANSLATE("Select a vector to fix its coefficient.")},
    {56, wxTRANSLATE("Select a vector to measure its coefficient.")},
};

// Fallback for kinds the table leaves out, such as 2 or 6.
const char* const kGeneralSelectionHint = wxTRANSLATE("Select the items this command works on.");
const char* const kNoDocument = wxTRANSLATE("Open or create a figure first.");
// Used alone when the selection already suits the command, and as the first half of a two-sentence
// reason when it does not. It must therefore stay a complete sentence.
const char* const kSelectToolFirst = wxTRANSLATE("Choose the Select tool first.");
const char* const kGeneratorNotBuilt = wxTRANSLATE("The items of this command are not part of the program yet.");
// The symbolic commands stay disabled; the way to a formula goes through the numeric
// measurement and its conversion.
const char* const kSymbolicMeasurement =
    wxTRANSLATE("Measure with the Calculate menu, then select the measurement and choose Edit > Convert > To "
                "Symbolic, or To Symbolic in its right-click menu, to see it as a formula.");
// A fitting selection the document refuses although no item of the kind exists: the
// engine's pre-check said no.
const char* const kConstraintRefused =
    wxTRANSLATE("The figure cannot take this constraint: the selected items are fixed by their other constraints.");
// Reserved for kind 28, the one whose table sentence asks for items to intersect.
const char* const kIntersectionRefused =
    wxTRANSLATE("The selected items meet already in every point two such items can have in common.");
const char* const kRefusedBySelection = wxTRANSLATE("The selected items have this already.");

// Linear scan in which the first match wins, so a second entry with the same kind would never be
// reached. The result points into the constant table and stays valid; null means the kind has no
// sentence of its own.
const SelectionHintEntry* FindHint(int kind) {
    for (const SelectionHintEntry& entry : kSelectionHints)
        if (entry.kind == kind) return &entry;
    return nullptr;
}

}  // namespace

wxString NoDocumentReason() { return wxGetTranslation(kNoDocument); }

wxString SymbolicMeasurementReason() { return wxGetTranslation(kSymbolicMeasurement); }

// Expects that the caller has already found the selection's shape fitting; nothing here checks it.
// Kind 28 is tested first, so it gets its own sentence whatever form GeneratorFormOfKind reports
// for it.
wxString RefusedSelectionReason(int kind) {
    if (kind == 28) return wxGetTranslation(kIntersectionRefused);
    if (GeneratorFormOfKind(kind) == ktGeneratorForm::kConstraint) return wxGetTranslation(kConstraintRefused);
    return wxGetTranslation(kRefusedBySelection);
}

// SelectionHint hides a missing entry behind the general sentence, so this is the way to notice
// the gap.
bool HasSelectionHint(int kind) { return FindHint(kind) != nullptr; }

wxString SelectionHint(int kind) {
    const SelectionHintEntry* entry = FindHint(kind);
    return wxGetTranslation(entry ? entry->sentence : kGeneralSelectionHint);
}

// The order of the tests matters: each sentence is right only because the earlier causes are ruled
// out. For example, with kind 34, a modeId other than 0 and a selection that does not fit, the
// result is "Choose the Select tool first. Select two points or a segment to construct the
// midpoint."
wxString ExplainGeneratorState(const ktGeneratorRuleInput& input, const ktSelectionSummary& shapeSummary) {
    if (!input.hasDocument) return NoDocumentReason();
    // Asks the rule itself rather than repeating its conditions, so an enabled command gets an
    // empty string before any cause is looked for.
    if (DecideGeneratorState(input) == ktGeneratorState::Enabled) return wxString();
    if (!input.available) return wxGetTranslation(kGeneratorNotBuilt);
    if (input.symbolic) return SymbolicMeasurementReason();
    // Mode 0 is the Select tool. In other modes a fitting shape does not lead to the refusal
    // sentence; the user is told to change tool and what to select.
    const bool selectMode = input.modeId == 0;
    // The selection already suits the command here, so only the tool is named and no selection
    // hint is added.
    if (input.summary.Allows(input.kind)) return wxGetTranslation(kSelectToolFirst);
    // The shape fits but the document refused: an equal item exists, or the engine could
    // not take it. Telling the user to select what is selected would mislead.
    if (selectMode && shapeSummary.Allows(input.kind)) return RefusedSelectionReason(input.kind);
    // Reached when the selection does not suit the kind, or when another tool is active and
    // input.summary does not allow it. The two sentences are translated separately and joined by a
    // space.
    const wxString hint = SelectionHint(input.kind);
    return selectMode ? hint : wxGetTranslation(kSelectToolFirst) + wxS(" ") + hint;
}

// Both sentences are written out whole because message extraction needs complete literals; one
// assembled from parts could not be found in the catalogue.
wxString NothingToUndoReason(bool redo) {
    return redo ? _("There is nothing to redo.") : _("There is nothing to undo.");
}

}  // namespace qb
