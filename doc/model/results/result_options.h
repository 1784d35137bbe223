#pragma once

// The display and evaluation switches of one symbolic result, and the
// program-wide defaults new results start from. The defaults are read from the
// configuration group "/Settings" the first time a block is made (or the
// defaults are asked for) and written back when a caller makes a block the new
// defaults. All of this runs on the GUI thread.

#include "engine/expr/hb_name.h"

namespace qb {

class ktResultOptions {
public:
    // A block with the current defaults (loaded from the configuration first),
    // an empty output name and TooBig false.
    ktResultOptions();
    ktResultOptions(const ktResultOptions&) = default;
    ktResultOptions& operator=(const ktResultOptions&) = default;
    // Moves hand the output name over: a result is built and moved at every paint of its
    // value, and a copied name is cloned.
    ktResultOptions(ktResultOptions&&) noexcept = default;
    ktResultOptions& operator=(ktResultOptions&&) noexcept = default;

    // True when the switches match, except SymbolicMode, which mirrors the
    // item's own mode and is not an option the user sets; names are not compared.
    bool operator==(const ktResultOptions& other) const;

    // Loads the defaults once and returns a copy of them.
    static ktResultOptions GetDefaults();
    // Reads the defaults from the configuration once per run; a later call does
    // nothing. Without a configuration object nothing is read and a later call
    // tries again.
    static void LoadDefaults();
    // The switches of `options` (not its name) become the defaults, which are
    // then saved.
    static void SetDefaults(const ktResultOptions& options);
    // Writes the six switches that have configuration keys under "/Settings".
    static void SaveDefaults();
    // Forgets that the defaults were loaded and restores the built-in values;
    // for tests that run the loading more than once in one process.
    static void ResetDefaultsForTesting();

    // A too-big result is never drawn on the canvas.
    bool GetShowInDiagram() const { return !TooBig && ShowInDiagram; }
    bool FitsDiagram() const { return !TooBig; }
    bool GetShowInOutput() const { return TooBig ? ShowInOutputIfTooBig : ShowInOutput; }
    void SetShowInOutput(bool show);
    // The name is always shown when the result is not on the canvas alone.
    bool GetShowNameEffective() const;
    bool ShowsOnlyInDiagram() const { return GetShowInDiagram() && !GetShowInOutput(); }
    // A change of these two switches needs a new evaluation; the others only
    // change how the result is shown.
    bool EvaluationDiffers(const ktResultOptions& other) const;
    // Drawing flag of a view that draws for the output window.
    static constexpr int kDrawForOutputWindow = 8;
    static bool IsShown(const ktResultOptions& options, int drawFlags);

    // The program-wide result-size level (0 to 6); other values are refused.
    static bool SetSizeLevel(int level);
    static int GetSizeLevel();

    HBName name;
    bool ShowInDiagram = true;
    bool ShowInOutput = false;
    bool ShowInOutputIfTooBig = true;
    bool ShowName = true;
    bool ShowIntermediate = true;
    bool ShowSystem = true;
    bool UseAssumptions = false;
    bool SubIntermediate = true;
    bool SymbolicMode = true;
    bool TooBig = false;
    bool KeepRequestedName = false;

private:
    struct BuiltInTag {};
    explicit ktResultOptions(BuiltInTag) {}
    void CopySwitchesFrom(const ktResultOptions& other);
    static ktResultOptions& DefaultBlock();
};

}  // namespace qb
