/*
 * Answers questions about commands, tools, zoom and scrolling from plain values, with no window
 * involved. For a generator command, ktCommandSelectionKinds gives the kind of selection it needs,
 * a ktSelectionSummary says which kinds are supported, and DecideGeneratorState combines the two
 * with the mode and the document into a control state. The tables hold command names, which
 * CommandId turns into ids at run time, so a comparison is between registry ids and not strings.
 * Apart from that registry and the map inside a ktCommandSelectionKinds object, nothing is
 * remembered between calls.
 */
#include "ui/drawview/command_rules.h"

#include <initializer_list>

#include <wx/xrc/xmlres.h>

#include "doc/edit/selection_type_combos.h"

namespace qb {

// With wxID_NONE as the fallback, wxWidgets gives a name it has not met yet a new id and returns
// that same id from then on. The order in which menus and these tables ask for a name therefore
// does not matter, but a misspelt name gets an id of its own instead of an error.
int CommandId(const char* name) { return wxXmlResource::GetXRCID(name, wxID_NONE); }

// --- Generator commands ----------------------------------------------------------------------

namespace {

// True as soon as one code matches; an empty list gives false.
bool SelectionHasAnyCode(const ktSelectionType& type, std::initializer_list<int> codes) {
    for (const int code : codes)
        if (type.Contains(code)) return true;
    return false;
}

// The kinds every non-empty selection supports; no command of the view needs them.
constexpr int kUnconditionalSelectionKinds[] = {2, 6, 25, 30, 31, 33, 35, 42, 44, 51, 53};

}  // namespace

// Builds the set by adding only: the unconditional kinds go in first, then each row adds its kinds
// when its condition holds. No row clears a bit, so the rows may stand in any order and a kind may
// be granted by more than one.
ktSelectionSummary SummariseSelectionShape(const ktSelectionType& type) {
    ktSelectionSummary summary;
    // Primary code 1 stands for an empty selection, so the return has to come before the
    // unconditional kinds are added.
    if (type.primary == 1) return summary;
    const int c0 = type.primary;
    const int c1 = type.secondary;
    const int c2 = type.tertiary;
    // The kinds in a row's braces are bit numbers of the summary, the same numbers
    // kGeneratorKindEntries gives the commands; the codes passed to Contains are selection codes,
    // a separate numbering.
    const auto setIf = [&summary](bool condition, std::initializer_list<int> kinds) {
        if (!condition) return;
        for (const int kind : kinds) summary.Set(kind);
    };
    for (const int kind : kUnconditionalSelectionKinds) summary.Set(kind);

    // Transforms refuse arcs and n-gons.
    const bool transformable = IsPlainFigureSelection(type);

    // A code can count in several rows. Code 12 brings 0, 1, 3, 4 and 40 here, and further down
    // also 19, 28 and 38.
    setIf(type.Contains(12), {0, 1, 3, 4, 40});                 // two lines: angles, bisector, perpendicular
    setIf(IsTypeComboF(c0, c1, c2), {5, 39});                   // area and perimeter
    setIf(type.Contains(4), {7, 8, 9});                         // circle radius
    setIf(IsTypeComboA(c0, c1, c2), {10});                      // congruence annotation
    setIf(SelectionHasAnyCode(type, {13, 18}), {11});           // congruence constraint
    setIf(type.Contains(2), {12, 13, 14});                      // coordinates
    setIf(transformable, {15, 47, 48, 52});                     // dilation, reflection, rotation, translation
    setIf(type.Contains(3), {16, 17, 18});                      // direction and slope
    setIf(SelectionHasAnyCode(type, {10, 12, 19, 11}), {19});   // distance annotation
    setIf(IsTypeComboE(c0, c1, c2), {20});                      // distance constraint
    // Code 12 is absent here although the annotation row accepts it, so on its own it allows kind
    // 19 but not 21.
    setIf(SelectionHasAnyCode(type, {10, 19, 11}), {21});       // distance measure
    setIf(type.IsFigure(), {22});                               // envelope
    setIf(IsTypeComboB(c0, c1, c2), {24});                      // equation measures
    // Needs both combinations, so whenever kind 23 is set, kind 24 is set as well.
    setIf(IsTypeComboB(c0, c1, c2) && IsTypeComboH(c0, c1, c2), {23});  // equation constraint
    setIf(SelectionHasAnyCode(type, {19, 20}), {27, 45});       // incidence, proportional point
    setIf(SelectionHasAnyCode(type, {27, 26, 14, 13, 12}), {28});  // intersection
    setIf(IsTypeComboI(c0, c1, c2), {32});                      // locus
    setIf(type.Contains(11), {34, 41});                         // midpoint, perpendicular bisector
    setIf(type.Contains(19), {36, 43});                         // parallel, perpendicular line
    setIf(IsTypeComboJ(c0, c1, c2), {37});                      // parallel annotation
    setIf(SelectionHasAnyCode(type, {12, 17}), {38});           // parallel constraint
    setIf(SelectionHasAnyCode(type, {27, 26, 14}), {49});       // tangency
    setIf(IsTypeComboL(type), {50});                            // tangent to a curve
    setIf(type.Contains(7), {54, 55, 56});                      // vector coefficient
    return summary;
}

namespace {

// Pairs a command name with the one summary bit it depends on.
struct GeneratorKindEntry {
    const char* command;
    int kind;
};

// Several commands may share a kind: CALC_ANGLE_SYMBOLIC and CALC_ANGLE_REAL both need 4. A
// command name must appear once only, because a later row would overwrite the earlier one in the
// map.
constexpr GeneratorKindEntry kGeneratorKindEntries[] = {
    {"CREATE_ANGLE_ANNOTATION", 0},
    {"CREATE_ANGLE_CONGRUENCE_ANNOTATION", 0},
    {"CREATE_PERPENDICULAR_ANNOTATION", 0},
    {"CONSTRUCT_ANGLE_BISECTOR", 1},
    {"CONSTRAIN_ANGLE", 3},
    {"CALC_ANGLE_SYMBOLIC", 4},
    {"CALC_ANGLE_REAL", 4},
    {"CALC_AREA_SYMBOLIC", 5},
    {"CALC_AREA_REAL", 5},
    {"CREATE_CIRCLE_RADIUS_ANNOTATION", 7},
    {"CONSTRAIN_CIRCLE_RADIUS", 8},
    {"CALC_CIRCLE_RADIUS_SYMBOLIC", 9},
    {"CALC_CIRCLE_RADIUS_REAL", 9},
    {"CREATE_CONGRUENCE_ANNOTATION", 10},
    {"CONSTRAIN_CONGRUENCE", 11},
    {"CREATE_COORDINATE_ANNOTATION", 12},
    {"CONSTRAIN_COORDINATE", 13},
    {"CALC_COORDINATE_SYMBOLIC", 14},
    {"CALC_COORDINATE_REAL", 14},
    {"CONSTRUCT_DILATION", 15},
    {"CREATE_DIRECTION_ANNOTATION", 16},
    {"CREATE_SLOPE_ANNOTATION", 16},
    {"CONSTRAIN_DIRECTION", 17},
    {"CONSTRAIN_SLOPE", 17},
    {"CALC_DIRECTION_SYMBOLIC", 18},
    {"CALC_DIRECTION_REAL", 18},
    {"CALC_SLOPE_SYMBOLIC", 18},
    {"CALC_SLOPE_REAL", 18},
    {"CREATE_DISTANCE_ANNOTATION", 19},
    {"CONSTRAIN_DISTANCE", 20},
    {"CALC_DISTANCE_SYMBOLIC", 21},
    {"CALC_DISTANCE_REAL", 21},
    {"DRAW_ENVELOPE", 22},
    {"CONSTRAIN_EQUATION_IMPLICIT", 23},
    {"CALC_EQUATION_IMPLICIT_SYMBOLIC", 24},
    {"CALC_EQUATION_IMPLICIT_REAL", 24},
    {"CALC_EQUATION_PARAMETRIC_SYMBOLIC", 24},
    {"CALC_EQUATION_PARAMETRIC_REAL", 24},
    {"DRAW_EXPRESSION_ANNOTATION_MODE", 26},
    {"CONSTRAIN_INCIDENCE", 27},
    {"CONSTRUCT_INTERSECTION", 28},
    {"DRAW_LOCUS", 32},
    {"CONSTRUCT_MIDPOINT", 34},
    {"CONSTRUCT_PARALLEL", 36},
    {"CREATE_PARALLEL_ANNOTATION", 37},
    {"CONSTRAIN_PARALLEL", 38},
    {"CALC_PERIMETER_SYMBOLIC", 39},
    {"CALC_PERIMETER_REAL", 39},
    {"CONSTRAIN_PERPENDICULAR", 40},
    {"CONSTRUCT_PERP_BISECTOR", 41},
    {"CONSTRUCT_PERPENDICULAR", 43},
    {"CONSTRAIN_POINT_PROPORTIONAL", 45},
    {"CONSTRUCT_POLYGON", 46},
    {"CONSTRUCT_REFLECTION", 47},
    {"CONSTRUCT_ROTATION", 48},
    {"CONSTRAIN_TANGENCY", 49},
    {"CONSTRUCT_TANGENT_TO_CURVE", 50},
    {"CONSTRUCT_TRANSLATION", 52},
    {"CREATE_VECTOR_COEFFICIENT_ANNOTATION", 54},
    {"CONSTRAIN_VECTOR_COEFFICIENT", 55},
    {"CALC_VECTOR_COEFFICIENT_MEASUREMENT_SYMBOLIC", 56},
    {"CALC_VECTOR_COEFFICIENT_MEASUREMENT_REAL", 56},
};

// Listed by name because the kind cannot tell a symbolic measurement from its real counterpart. A
// new symbolic command has to be entered here as well as in the kind table.
constexpr const char* kSymbolicMeasurementCommands[] = {
    "CALC_ANGLE_SYMBOLIC",       "CALC_AREA_SYMBOLIC",
    "CALC_CIRCLE_RADIUS_SYMBOLIC", "CALC_COORDINATE_SYMBOLIC",
    "CALC_DIRECTION_SYMBOLIC",   "CALC_DISTANCE_SYMBOLIC",
    "CALC_EQUATION_IMPLICIT_SYMBOLIC", "CALC_EQUATION_PARAMETRIC_SYMBOLIC",
    "CALC_PERIMETER_SYMBOLIC",   "CALC_SLOPE_SYMBOLIC",
    "CALC_VECTOR_COEFFICIENT_MEASUREMENT_SYMBOLIC",
};

}  // namespace

// Resolves the names once, when the object is made, so later lookups are by number alone.
ktCommandSelectionKinds::ktCommandSelectionKinds() {
    for (const GeneratorKindEntry& entry : kGeneratorKindEntries) kinds_[CommandId(entry.command)] = entry.kind;
}

// The -1 for an unknown id can go straight into ktSelectionSummary::Allows, which refuses it, so
// such a command ends up disabled and not enabled by chance.
int ktCommandSelectionKinds::GetSelectionKind(int commandId) const {
    const auto found = kinds_.find(commandId);
    return found == kinds_.end() ? -1 : found->second;
}

// Resolves each name again through the registry on every call and stops at the first match.
bool IsSymbolicMeasurementCommand(int commandId) {
    for (const char* name : kSymbolicMeasurementCommands)
        if (CommandId(name) == commandId) return true;
    return false;
}

// The document test comes first because Unchanged must win over every reason to disable. After
// that all conditions have to hold: in mode 0 with bit 4 set and the command available, kind 4
// gives Enabled for the real angle measurement and Disabled for the symbolic one.
ktGeneratorState DecideGeneratorState(const ktGeneratorRuleInput& input) {
    if (!input.hasDocument) return ktGeneratorState::Unchanged;
    // Mode 1 marks the same select tool as mode 0 but does not count here; the default mode id of
    // -1 does not either.
    const bool allowed = input.modeId == 0 && input.summary.Allows(input.kind);
    if (!allowed || input.symbolic || !input.available) return ktGeneratorState::Disabled;
    return ktGeneratorState::Enabled;
}

// --- Tools ---------------------------------------------------------------------------------

namespace {

struct ModeToolEntry {
    int modeId;
    const char* tool;
};

// Mode ids without a row (2, 15 to 20, 26 to 29, 35, 36, 38) mark no tool.
constexpr ModeToolEntry kModeToolEntries[] = {
    {0, "EDIT_SELECT_MODE"},
    {1, "EDIT_SELECT_MODE"},
    {3, "EDIT_DRAG_GRID_MODE"},
    {4, "DRAW_POINT_MODE"},
    {5, "DRAW_LINE_SEGMENT_MODE"},
    {6, "DRAW_LINE_INFINITE_MODE"},
    {7, "DRAW_POLYGON_MODE"},
    {8, "DRAW_LINE_VECTOR_MODE"},
    {9, "DRAW_CIRCLE_MODE"},
    {10, "DRAW_ELLIPSE_MODE"},
    {11, "DRAW_HYPERBOLA_MODE"},
    {12, "DRAW_PARABOLA_MODE"},
    {13, "DRAW_CURVE_APPROXIMATION"},
    {22, "VIEW_TOGGLE_SHOW"},
    {23, "DRAW_TEXT_MODE"},
    {24, "DRAW_EXPRESSION_MODE"},
    {25, "DRAW_EXPRESSION_ANNOTATION_MODE"},
    {30, "VIEW_PAN_MODE"},
    {32, "DRAW_PICTURE_MODE"},
    {33, "DRAW_PLOT_MODE"},
    {34, "DRAW_TABLE_MODE"},
    {37, "DRAW_ARC"},
    {39, "DRAW_NGON_MODE"},
};

}  // namespace

// Returns the first row for the mode. Modes 0 and 1 both lead to EDIT_SELECT_MODE, while 35, the
// copy marquee, has no row and gives null.
const char* ToolNameForModeId(int modeId) {
    for (const ModeToolEntry& entry : kModeToolEntries)
        if (entry.modeId == modeId) return entry.tool;
    return nullptr;
}

bool IsToolMarked(int commandId, int modeId) {
    const char* tool = ToolNameForModeId(modeId);
    // The null test has to come first, so that a mode without a tool never reaches the id lookup.
    return tool != nullptr && CommandId(tool) == commandId;
}

// --- Zoom and pan ------------------------------------------------------------------------

int ChooseZoomTarget(bool altDown, bool controlDown, int defaultTarget) {
    // Alt is tested before Control, so with both held the geometry is the target.
    if (altDown) return 1;
    if (controlDown) return 0;
    return defaultTarget;
}

int ClassifyZoomKey(int keyCode, bool altDown, bool controlDown) {
    // Without a modifier the key is left alone, so a plain "+" or "-" can still be used as typed
    // text.
    if (!altDown && !controlDown) return 0;
    switch (keyCode) {
        case '+':
        case '=':
        case WXK_NUMPAD_ADD:
            return 1;
        case '-':
        case WXK_NUMPAD_SUBTRACT:
            return -1;
        default:
            return 0;
    }
}

// --- Scroll bars ---------------------------------------------------------------------------

int ScrollTargetPosition(wxEventType type, int position, int thumb, int range, int eventPosition) {
    // Gives 0 while the thumb fits into the range. With range 80 and thumb 100 it gives -20, the
    // same position a bottom event reaches through the upper limit below.
    if (type == wxEVT_SCROLLWIN_TOP) return range - thumb < 0 ? range - thumb : 0;
    // A line step is a tenth of the thumb in whole units: 9 for a thumb of 95.
    const int line = thumb / 10;
    // An event type that matches no branch keeps the current position, which still passes through
    // the limits below.
    int target = position;
    if (type == wxEVT_SCROLLWIN_BOTTOM) target = range;
    else if (type == wxEVT_SCROLLWIN_LINEUP) target = position - line;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN) target = position + line;
    else if (type == wxEVT_SCROLLWIN_PAGEUP) target = position - thumb;
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN) target = position + thumb;
    else if (type == wxEVT_SCROLLWIN_THUMBTRACK || type == wxEVT_SCROLLWIN_THUMBRELEASE) target = eventPosition;
    if (target < 0) return 0;
    // The last position is where the thumb's end meets the range's end. With range 500 and thumb
    // 100, a bottom event starts as 500 and comes back as 400.
    if (target > range - thumb) return range - thumb;
    return target;
}

}  // namespace qb
