#pragma once

// The decisions behind the draw view's commands and input routes, kept apart from any
// window so that they are tested without a display: which selection kind a generator
// command needs, what the selection supports, when a generator command is enabled,
// which tool a mode marks, whether zoom and pan act on the view or on the geometry,
// where a scroll event moves the scroll bar, and which typed keys zoom.
//
// Command ids are the ids the resource id registry gives the command names, the same
// ones the menus, tool bars and tool panels of the window layouts get.

#include <cstdint>
#include <map>

#include <wx/event.h>
#include <wx/string.h>

#include "doc/model/selection_type.h"

namespace qb {

// The registry id of a command name.
int CommandId(const char* name);

// --- Generator commands ----------------------------------------------------------------

// A set of the generator kinds a selection supports: kind k is supported when bit k is
// set. Kinds outside 0..63 (-1 for commands without a kind) are never supported.
class ktSelectionSummary {
public:
    ktSelectionSummary() = default;
    explicit ktSelectionSummary(std::uint64_t bits) : bits_(bits) {}
    bool Allows(int kind) const { return kind >= 0 && kind < 64 && ((bits_ >> kind) & 1u) != 0; }
    void Set(int kind) {
        if (kind >= 0 && kind < 64) bits_ |= std::uint64_t{1} << kind;
    }
    std::uint64_t GetBits() const { return bits_; }

private:
    std::uint64_t bits_ = 0;
};

// The generator kinds that the shape of the selection alone supports. The view enables
// its commands from the document's operations mask (ktDoc::GetSelectionCapabilities),
// which also refuses a kind when an equivalent item exists already or the engine could
// not take the constraint. Nothing selected supports nothing.
ktSelectionSummary SummariseSelectionShape(const ktSelectionType& type);

// Command id -> selection kind of every generator command (62 entries).
class ktCommandSelectionKinds {
public:
    ktCommandSelectionKinds();
    // -1 for an id that is no generator command.
    int GetSelectionKind(int commandId) const;
    const std::map<int, int>& GetMap() const { return kinds_; }

private:
    std::map<int, int> kinds_;
};

// The eleven symbolic measurement commands, which the generator rule always disables.
bool IsSymbolicMeasurementCommand(int commandId);

// What the generator rule decides for one control.
enum class ktGeneratorState { Unchanged, Enabled, Disabled };

struct ktGeneratorRuleInput {
    bool hasDocument = false;
    int modeId = -1;
    int kind = -1;
    bool symbolic = false;
    // Whether the program can make the items of this command at all.
    bool available = false;
    ktSelectionSummary summary;
};

// Without a document the control is left as it is; otherwise enabled exactly in the
// select mode with a selection of the command's kind, never for a symbolic measurement,
// and never for a command the program cannot carry out yet.
ktGeneratorState DecideGeneratorState(const ktGeneratorRuleInput& input);

// --- Tools ---------------------------------------------------------------------------------

// The tool command name that a mode id marks, or null when the mode marks none.
const char* ToolNameForModeId(int modeId);
// Whether the control of this command id carries the check mark while the mode is current.
bool IsToolMarked(int commandId, int modeId);

// --- Zoom and pan ------------------------------------------------------------------------

// 1: zoom and pan act on the figure's geometry; 0: on the view. Alt chooses the
// geometry, else Control the view, else the program-wide default.
int ChooseZoomTarget(bool altDown, bool controlDown, int defaultTarget);

// +1 for a key that zooms (or scales) in, -1 for one that zooms out, 0 for any other.
// Only with Alt or Control held. "+" also arrives as "=" (the key it shares) or from the
// keypad; "-" also from the keypad.
int ClassifyZoomKey(int keyCode, bool altDown, bool controlDown);

// --- Scroll bars ---------------------------------------------------------------------------

// The new scroll position for a scroll event of this type, from the bar's position,
// thumb size and range; eventPosition is the position a thumb event carries.
int ScrollTargetPosition(wxEventType type, int position, int thumb, int range, int eventPosition);

}  // namespace qb
