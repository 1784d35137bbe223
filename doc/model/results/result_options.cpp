/*
 * Keeps one block of program-wide defaults and builds new option blocks from it. The default
 * constructor loads the configuration into that block on first use, then copies its switches;
 * SetDefaults goes the other way, copying a caller's switches into the block and writing them out.
 * The block, the loaded flag and the size level are shared statics without a lock, so they depend
 * on staying on one thread. The remaining methods work out visibility from the stored switches and
 * TooBig.
 */
#include "doc/model/results/result_options.h"

#include <wx/config.h>

namespace qb {
namespace {

const wxString kSettingsPath = wxS("/Settings");

bool g_defaultsLoaded = false;
int g_sizeLevel = 0;

// Reads a boolean key into `flag` when the key is stored.
void ReadFlag(wxConfigBase& config, const wxString& key, bool& flag) {
    bool value = false;
    if (config.Read(key, &value)) flag = value;
}

}  // namespace

ktResultOptions& ktResultOptions::DefaultBlock() {
    // Built with the tag constructor, which keeps the member initialisers; the default constructor
    // would load the defaults and enter this function again while the static is still being
    // initialised.
    static ktResultOptions defaults{BuiltInTag{}};
    return defaults;
}

ktResultOptions::ktResultOptions() {
    LoadDefaults();
    CopySwitchesFrom(DefaultBlock());
    // The copy brings TooBig along, and SetDefaults may have taken it from a too-big result; a new
    // block has no value yet that could be too big.
    TooBig = false;
}

void ktResultOptions::CopySwitchesFrom(const ktResultOptions& other) {
    ShowInDiagram = other.ShowInDiagram;
    ShowInOutput = other.ShowInOutput;
    ShowInOutputIfTooBig = other.ShowInOutputIfTooBig;
    ShowName = other.ShowName;
    ShowIntermediate = other.ShowIntermediate;
    ShowSystem = other.ShowSystem;
    UseAssumptions = other.UseAssumptions;
    SubIntermediate = other.SubIntermediate;
    SymbolicMode = other.SymbolicMode;
    TooBig = other.TooBig;
    KeepRequestedName = other.KeepRequestedName;
}

bool ktResultOptions::operator==(const ktResultOptions& other) const {
    return ShowInDiagram == other.ShowInDiagram && ShowInOutput == other.ShowInOutput &&
           ShowInOutputIfTooBig == other.ShowInOutputIfTooBig && ShowName == other.ShowName &&
           ShowIntermediate == other.ShowIntermediate && ShowSystem == other.ShowSystem &&
           UseAssumptions == other.UseAssumptions && SubIntermediate == other.SubIntermediate &&
           TooBig == other.TooBig && KeepRequestedName == other.KeepRequestedName;
}

ktResultOptions ktResultOptions::GetDefaults() {
    LoadDefaults();
    return DefaultBlock();
}

void ktResultOptions::LoadDefaults() {
    if (g_defaultsLoaded) return;
    wxConfigBase* config = wxConfigBase::Get(true);
    if (config == nullptr) return;  // tried again on the next call

    ktResultOptions& defaults = DefaultBlock();
    // The configuration object is shared, so its current path is put back afterwards for other
    // users of relative keys.
    const wxString oldPath = config->GetPath();
    config->SetPath(kSettingsPath);
    ReadFlag(*config, wxS("Result.SubIntermediate"), defaults.SubIntermediate);
    ReadFlag(*config, wxS("Result.UseAssumptions"), defaults.UseAssumptions);
    ReadFlag(*config, wxS("Result.ShowName"), defaults.ShowName);
    ReadFlag(*config, wxS("Result.ShowIntermediate"), defaults.ShowIntermediate);
    ReadFlag(*config, wxS("Result.ShowSystem"), defaults.ShowSystem);
    config->SetPath(oldPath);

    // The stored "Result.ShowInOutputWindowIfTooBig" is written back on save but
    // never applied: a result too big for the canvas is always listed.
    defaults.ShowInOutputIfTooBig = true;
    defaults.KeepRequestedName = false;
    g_defaultsLoaded = true;
}

void ktResultOptions::SetDefaults(const ktResultOptions& options) {
    DefaultBlock().CopySwitchesFrom(options);
    SaveDefaults();
}

void ktResultOptions::SaveDefaults() {
    // Passing false creates no configuration object just for saving; when none exists the new
    // defaults last for this run only.
    wxConfigBase* config = wxConfigBase::Get(false);
    if (config == nullptr) return;
    const ktResultOptions& defaults = DefaultBlock();
    const wxString oldPath = config->GetPath();
    config->SetPath(kSettingsPath);
    config->Write(wxS("Result.SubIntermediate"), defaults.SubIntermediate);
    config->Write(wxS("Result.UseAssumptions"), defaults.UseAssumptions);
    config->Write(wxS("Result.ShowName"), defaults.ShowName);
    config->Write(wxS("Result.ShowIntermediate"), defaults.ShowIntermediate);
    config->Write(wxS("Result.ShowSystem"), defaults.ShowSystem);
    config->Write(wxS("Result.ShowInOutputWindowIfTooBig"), defaults.ShowInOutputIfTooBig);
    config->SetPath(oldPath);
}

void ktResultOptions::ResetDefaultsForTesting() {
    DefaultBlock() = ktResultOptions{BuiltInTag{}};
    g_defaultsLoaded = false;
}

void ktResultOptions::SetShowInOutput(bool show) {
    // While TooBig is set only the fallback switch changes, so hiding an oversized value leaves
    // ShowInOutput as it was for when the value fits again.
    if (TooBig) {
        ShowInOutputIfTooBig = show;
        return;
    }
    ShowInOutput = show;
    if (show) ShowInOutputIfTooBig = true;
}

bool ktResultOptions::GetShowNameEffective() const {
    // ShowName decides only for a result on the canvas alone; with canvas and output both on, the
    // name appears even if ShowName is false.
    if (!GetShowInDiagram() || GetShowInOutput()) return true;
    return ShowName;
}

bool ktResultOptions::EvaluationDiffers(const ktResultOptions& other) const {
    return UseAssumptions != other.UseAssumptions || SubIntermediate != other.SubIntermediate;
}

bool ktResultOptions::IsShown(const ktResultOptions& options, int drawFlags) {
    return (drawFlags & kDrawForOutputWindow) ? options.GetShowInOutput()
                                              : options.GetShowInDiagram();
}

bool ktResultOptions::SetSizeLevel(int level) {
    if (level < 0 || level > 6) return false;
    g_sizeLevel = level;
    return true;
}

int ktResultOptions::GetSizeLevel() { return g_sizeLevel; }

}  // namespace qb
