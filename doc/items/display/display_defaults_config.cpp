/*
 * Moves the default display properties of each display kind between memory and a configuration
 * object. A DisplayDefaultsStore makes the kind's group current, and the group functions then read
 * or write keys relative to it, so a group has to be selected before any of them runs. Loading
 * overlays the stored entries on the defaults in memory, and a missing entry leaves its default as
 * it was. Saving writes the values in effect under the same keys. Plot and table settings share
 * the kind's group and can also be loaded or saved separately.
 */
#include "doc/items/display/display_defaults_config.h"

#include "doc/items/display/config_ex.h"
#include "doc/items/display/display_properties.h"

#include <wx/config.h>

namespace qb {

namespace {

// Older versions kept the line width and style in the style key alone: the low
// 12 bits are the style code, the bits above them the width.
constexpr int kPackedLineStyleBits = 12;
// Twelve set bits, 4095, which is also the largest style code the packed form can carry.
constexpr int kPackedLineStyleMask = (1 << kPackedLineStyleBits) - 1;

using P = ktDisplayProperties;

// The first part becomes a wxString because two plain character pointers cannot be added. No
// separator is put in, so any dot must already be in the parts.
wxString JoinKey(const wxChar* base, const wxChar* suffix) { return wxString(base) + suffix; }

// The three-part form puts a group's prefix before the base, which keeps the plot and table text
// keys apart from the kind's own text keys in the same group.
wxString JoinKey(const wxChar* group, const wxChar* base, const wxChar* suffix) {
    return wxString(group) + base + suffix;
}

// The layer number has at least two digits, so layer 3 gives the prefix, then ".03", then the
// suffix. Loading and saving both build layer keys here, so a change of format would orphan the
// entries already stored.
wxString PlotLayerKey(int layer, const wxChar* suffix) {
    return wxString::Format(wxS("%s.%02d%s"), display_key::kPlotDisplayProperties, layer, suffix);
}

// Unlike JoinKey, this puts the dot in itself, so the word is passed without one.
wxString TableSettingKey(const wxChar* word) {
    return wxString::Format(wxS("%s.%s"), display_key::kTableDisplayProperties, word);
}

// Reads a style key and a size key as a pair into `style` and `width`, which
// hold the current values; answers which of the two changed.
struct LinePairRead {
    // A flag means that the store supplied the value, even when it equals the one already held.
    bool style = false;
    bool width = false;
};

// The caller fills style and width with the current values first. Whatever the store lacks keeps
// that value, so a caller may use both variables afterwards without looking at the flags.
LinePairRead ReadLineStyleAndSize(const DisplayDefaultsStore& store, const wxString& styleKey,
                                  const wxString& sizeKey, int& style, int& width) {
    LinePairRead read;
    int storedStyle = 0;
    int storedSize = 0;
    const bool hasStyle = store.ReadInt(styleKey, storedStyle);
    const bool hasSize = store.ReadInt(sizeKey, storedSize);
    // A style without a size is taken as the packed form. A stored 12289 is 3 x 4096 + 1 and gives
    // style 1 and width 3; a lone style below 4096 gives width 0. This case must come before the
    // separate reads below, which take the style number whole.
    if (hasStyle && !hasSize) {
        style = storedStyle & kPackedLineStyleMask;
        width = storedStyle >> kPackedLineStyleBits;
        read.style = read.width = true;
        return read;
    }
    if (hasStyle) {
        style = storedStyle;
        read.style = true;
    }
    // A size without a style changes the width alone.
    if (hasSize) {
        width = storedSize;
        read.width = true;
    }
    return read;
}

// Reads an int key into the kind's default through its default setter.
void LoadIntDefault(const DisplayDefaultsStore& store, const wxString& key, int kind,
                    void (*setDefault)(int, int)) {
    int value = 0;
    // The setter runs only after a successful read, so the placeholder 0 never becomes a default.
    // Setters take the value first and the kind second; both are ints here, so the compiler would
    // not notice a swap.
    if (store.ReadInt(key, value)) setDefault(value, kind);
}

// The same rule for flags: an absent or unreadable key leaves the kind's default alone instead of
// setting it to false.
void LoadBoolDefault(const DisplayDefaultsStore& store, const wxString& key, int kind,
                     void (*setDefault)(bool, int)) {
    bool value = false;
    if (store.ReadBool(key, value)) setDefault(value, kind);
}

// The same for colours: the freshly made colour is only a target for the read and is dropped when
// the key is missing.
void LoadColourDefault(const DisplayDefaultsStore& store, const wxString& key, int kind,
                       void (*setDefault)(const ktColour&, int)) {
    ktColour value;
    if (store.ReadColour(key, value)) setDefault(value, kind);
}

// Works on a copy of the kind's plot properties, replaces in it what the store holds, and installs
// the copy as the new default at the end. Settings without a stored entry therefore survive.
void LoadPlotGroup(const DisplayDefaultsStore& store, int kind) {
    using namespace display_key;
    ktPlotProperties plot = P().GetPlotProperties(kind);

    ktColour colour;
    if (store.ReadColour(JoinKey(kPlotDisplayProperties, kText, kColorSuffix), colour)) {
        plot.SetAxesTextColour(colour);
    }
    // DisplayDefaultsStore::ReadFont changes the font only when all seven sub-keys are read, so a
    // partly stored font leaves the axes font as it was.
    ktFontDescription font = plot.GetAxesFont();
    if (store.ReadFont(JoinKey(kPlotDisplayProperties, kText, kFontSuffix), font)) {
        plot.SetAxesFont(font);
    }
    if (store.ReadColour(JoinKey(kPlotDisplayProperties, kLine, kColorSuffix), colour)) {
        plot.SetAxesColour(colour);
    }
    int axesStyle = plot.GetAxesStyle();
    int axesWidth = plot.GetAxesWidth();
    // The flags are not needed: the two variables start from the current values, so setting them
    // afterwards changes nothing when the keys are absent.
    ReadLineStyleAndSize(store, JoinKey(kPlotDisplayProperties, kLine, kStyleSuffix),
                         JoinKey(kPlotDisplayProperties, kLine, kSizeSuffix), axesStyle, axesWidth);
    plot.SetAxesStyle(axesStyle);
    plot.SetAxesWidth(axesWidth);

    for (int layer = 0; layer < ktPlotProperties::kLayerCount; ++layer) {
        // These start from the layer's own values, so a layer stored with a colour but no style or
        // size keeps its current line.
        int style = plot.GetLayerStyle(layer);
        int width = plot.GetLayerWidth(layer);
        ReadLineStyleAndSize(store, PlotLayerKey(layer, kStyleSuffix),
                             PlotLayerKey(layer, kSizeSuffix), style, width);
        // A curve changes only together with its colour: without it the stored
        // style would apply to a colour nobody chose.
        ktColour layerColour;
        if (store.ReadColour(PlotLayerKey(layer, kColorSuffix), layerColour)) {
            // SetLayer takes the width before the style, the reverse of ReadLineStyleAndSize. Both
            // are ints, so a swap would compile.
            plot.SetLayer(layer, layerColour, width, style);
        }
    }
    P::SetDefaultPlotProperties(plot, kind);
}

// Writes the keys that LoadPlotGroup reads, so a key changed in one has to change in the other.
void SavePlotGroup(DisplayDefaultsStore& store, int kind) {
    using namespace display_key;
    const ktPlotProperties plot = P().GetPlotProperties(kind);
    store.WriteColour(JoinKey(kPlotDisplayProperties, kText, kColorSuffix),
                      plot.GetAxesTextColour());
    store.WriteFont(JoinKey(kPlotDisplayProperties, kText, kFontSuffix), plot.GetAxesFont());
    store.WriteColour(JoinKey(kPlotDisplayProperties, kLine, kColorSuffix), plot.GetAxesColour());
    store.WriteInt(JoinKey(kPlotDisplayProperties, kLine, kStyleSuffix), plot.GetAxesStyle());
    // The size must go with the style: a style stored alone would be read back as the packed form
    // and split into a style and a width.
    store.WriteInt(JoinKey(kPlotDisplayProperties, kLine, kSizeSuffix), plot.GetAxesWidth());
    for (int layer = 0; layer < ktPlotProperties::kLayerCount; ++layer) {
        store.WriteInt(PlotLayerKey(layer, kStyleSuffix), plot.GetLayerStyle(layer));
        store.WriteInt(PlotLayerKey(layer, kSizeSuffix), plot.GetLayerWidth(layer));
        // The colour is written for every layer because LoadPlotGroup ignores the style and size
        // of a layer without one.
        store.WriteColour(PlotLayerKey(layer, kColorSuffix), plot.GetLayerColour(layer));
    }
}

// Follows LoadPlotGroup: a copy of the kind's table properties takes the stored entries and is
// then installed as a whole.
void LoadTableGroup(const DisplayDefaultsStore& store, int kind) {
    using namespace display_key;
    ktTableProperties table = P().GetTableProperties(kind);
    ktColour colour;
    if (store.ReadColour(JoinKey(kTableDisplayProperties, kText, kColorSuffix), colour)) {
        table.SetFontColour(colour);
    }
    ktFontDescription font = table.GetFont();
    if (store.ReadFont(JoinKey(kTableDisplayProperties, kText, kFontSuffix), font)) {
        table.SetFont(font);
    }
    // One variable can serve all three reads, because each setter runs only when its own read
    // succeeded and so cannot pick up the previous value.
    int value = 0;
    if (store.ReadInt(TableSettingKey(wxS("Horz")), value)) table.SetHorizontalAlignment(value);
    if (store.ReadInt(TableSettingKey(wxS("Vert")), value)) table.SetVerticalAlignment(value);
    // The flag is stored as an integer, and only 1 turns the row labels on; a stored 0 or 2 turns
    // them off.
    if (store.ReadInt(TableSettingKey(wxS("ShowLabel")), value)) table.SetShowRowLabels(value == 1);
    P::SetDefaultTableProperties(table, kind);
}

void SaveTableGroup(DisplayDefaultsStore& store, int kind) {
    using namespace display_key;
    const ktTableProperties table = P().GetTableProperties(kind);
    store.WriteColour(JoinKey(kTableDisplayProperties, kText, kColorSuffix), table.GetFontColour());
    store.WriteFont(JoinKey(kTableDisplayProperties, kText, kFontSuffix), table.GetFont());
    store.WriteInt(TableSettingKey(wxS("Horz")), table.GetHorizontalAlignment());
    store.WriteInt(TableSettingKey(wxS("Vert")), table.GetVerticalAlignment());
    // Written as 1 or 0 through WriteInt, to match the integer comparison in LoadTableGroup.
    store.WriteInt(TableSettingKey(wxS("ShowLabel")), table.GetShowRowLabels() ? 1 : 0);
}

// Reads from whichever group is current in the store; the kind passed here only chooses which
// defaults are changed. The caller must therefore have selected the group of the same kind.
void LoadKindGroup(const DisplayDefaultsStore& store, int kind) {
    using namespace display_key;
    const P current;  // answers the kind's defaults

    LoadColourDefault(store, JoinKey(kFill, kColorSuffix), kind, &P::SetDefaultFillColor);
    LoadIntDefault(store, JoinKey(kFill, kStyleSuffix), kind, &P::SetDefaultFillStyle);
    LoadColourDefault(store, JoinKey(kLine, kColorSuffix), kind, &P::SetDefaultLineColor);
    // The line pair is read by hand rather than through LoadIntDefault, because one packed style
    // entry can supply both values.
    int lineStyle = current.GetLineStyle(kind);
    int lineWidth = current.GetLineWidth(kind);
    const LinePairRead line = ReadLineStyleAndSize(store, JoinKey(kLine, kStyleSuffix),
                                                   JoinKey(kLine, kSizeSuffix), lineStyle, lineWidth);
    // Each setter runs only for a value the store supplied, so a missing entry does not set the
    // default again.
    if (line.style) P::SetDefaultLineStyle(lineStyle, kind);
    if (line.width) P::SetDefaultLineWidth(lineWidth, kind);
    LoadIntDefault(store, JoinKey(kArrowhead, kSizeSuffix), kind, &P::SetDefaultArrowheadSize);
    LoadIntDefault(store, JoinKey(kArrowhead, kStyleSuffix), kind, &P::SetDefaultArrowheadStyle);
    LoadBoolDefault(store, JoinKey(kArrowhead, kVisibleSuffix), kind,
                    &P::SetDefaultArrowheadVisible);
    LoadColourDefault(store, JoinKey(kPoint, kColorSuffix), kind, &P::SetDefaultPointColor);
    LoadIntDefault(store, JoinKey(kPoint, kSizeSuffix), kind, &P::SetDefaultPointSize);
    LoadColourDefault(store, JoinKey(kText, kColorSuffix), kind, &P::SetDefaultTextColor);
    // The read starts from the kind's current font, and the default is replaced only when the
    // whole font was read.
    ktFontDescription font = current.GetTextFont(kind);
    if (store.ReadFont(JoinKey(kText, kFontSuffix), font)) P::SetDefaultTextFont(font, kind);
    LoadBoolDefault(store, kVisible, kind, &P::SetDefaultVisible);
    LoadIntDefault(store, kSubdivisions, kind, &P::SetDefaultAxisSubdivisions);
    LoadIntDefault(store, JoinKey(kAngle, kModeSuffix), kind, &P::SetDefaultAngleMode);
    LoadIntDefault(store, JoinKey(kLineEquation, kStyleSuffix), kind,
                   &P::SetDefaultLineEquationStyle);
    LoadBoolDefault(store, kPinned, kind, &P::SetDefaultPinned);
    LoadIntDefault(store, kIntVarComplexity, kind, &P::SetDefaultIntVarComplexity);
    LoadIntDefault(store, kDecimalDigits, kind, &P::SetDefaultDecimalDigits);
    LoadIntDefault(store, kAngleDegrees, kind, &P::SetDefaultAngleDegrees);
    LoadIntDefault(store, kTransparency, kind, &P::SetDefaultTransparency);
    LoadBoolDefault(store, kHideDuringDrag, kind, &P::SetDefaultHideDuringDrag);
    LoadBoolDefault(store, kSmartBoardMode, kind, &P::SetDefaultSmartBoardMode);
    LoadIntDefault(store, kTicCount, kind, &P::SetDefaultTicCount);
    LoadBoolDefault(store, kHideSymbol, kind, &P::SetDefaultHideSymbol);
    LoadIntDefault(store, kAngleCongruenceStyle, kind, &P::SetDefaultAngleCongruenceStyle);
    LoadBoolDefault(store, kAxisLabels, kind, &P::SetDefaultAxisLabels);
    // The plot and table settings lie in the same group under their own prefixes, so no further
    // group is selected.
    LoadPlotGroup(store, kind);
    LoadTableGroup(store, kind);
}

// Writes the value in effect for each setting, whether or not it differs from the built-in one.
// When the configuration is a wxConfigEx, values the store already holds are not counted as
// changes. A new setting needs a line here and one in LoadKindGroup under the same key.
void SaveKindGroup(DisplayDefaultsStore& store, int kind) {
    using namespace display_key;
    const P effective;  // answers the kind's defaults

    store.WriteColour(JoinKey(kFill, kColorSuffix), effective.GetFillColor(kind));
    store.WriteInt(JoinKey(kFill, kStyleSuffix), effective.GetFillStyle(kind));
    store.WriteColour(JoinKey(kLine, kColorSuffix), effective.GetLineColor(kind));
    // Style and size are stored as two plain numbers, never packed, and the presence of both is
    // what tells ReadLineStyleAndSize so.
    store.WriteInt(JoinKey(kLine, kStyleSuffix), effective.GetLineStyle(kind));
    store.WriteInt(JoinKey(kLine, kSizeSuffix), effective.GetLineWidth(kind));
    store.WriteInt(JoinKey(kArrowhead, kSizeSuffix), effective.GetArrowheadSize(kind));
    store.WriteInt(JoinKey(kArrowhead, kStyleSuffix), effective.GetArrowheadStyle(kind));
    store.WriteBool(JoinKey(kArrowhead, kVisibleSuffix), effective.GetArrowheadVisible(kind));
    store.WriteColour(JoinKey(kPoint, kColorSuffix), effective.GetPointColor(kind));
    store.WriteInt(JoinKey(kPoint, kSizeSuffix), effective.GetPointSize(kind));
    store.WriteColour(JoinKey(kText, kColorSuffix), effective.GetTextColor(kind));
    store.WriteFont(JoinKey(kText, kFontSuffix), effective.GetTextFont(kind));
    store.WriteBool(kVisible, effective.GetVisible(kind));
    store.WriteInt(kSubdivisions, effective.GetAxisSubdivisions(kind));
    store.WriteInt(JoinKey(kAngle, kModeSuffix), effective.GetAngleMode(kind));
    store.WriteInt(JoinKey(kLineEquation, kStyleSuffix), effective.GetLineEquationStyle(kind));
    store.WriteBool(kPinned, effective.GetPinned(kind));
    store.WriteInt(kIntVarComplexity, effective.GetIntVarComplexity(kind));
    store.WriteInt(kDecimalDigits, effective.GetDecimalDigits(kind));
    store.WriteInt(kAngleDegrees, effective.GetAngleDegrees(kind));
    store.WriteInt(kTransparency, effective.GetTransparency(kind));
    store.WriteBool(kHideDuringDrag, effective.GetHideDuringDrag(kind));
    store.WriteBool(kSmartBoardMode, effective.GetSmartBoardMode(kind));
    store.WriteInt(kTicCount, effective.GetTicCount(kind));
    store.WriteBool(kHideSymbol, effective.GetHideSymbol(kind));
    store.WriteInt(kAngleCongruenceStyle, effective.GetAngleCongruenceStyle(kind));
    store.WriteBool(kAxisLabels, effective.GetAxisLabels(kind));
    SavePlotGroup(store, kind);
    SaveTableGroup(store, kind);
}

}  // namespace

void LoadDefaultDisplayProperties(wxConfigBase& config) {
    // The defaults are created before the loop because the group loaders start from them and keep
    // them wherever the store has no entry.
    CreateDefaultDisplayProperties();
    // The store puts the configuration's earlier path back when it goes out of scope, so the
    // caller's current group survives the walk through the kinds.
    DisplayDefaultsStore store(config);
    for (int kind = 0; kind < kDisplayKindCount; ++kind) {
        store.SelectKindGroup(kind);
        LoadKindGroup(store, kind);
    }
}

void SaveDefaultDisplayProperties(wxConfigBase& config) {
    // Without defaults in memory there is nothing to save, and the stored entries stay as they
    // are.
    if (!HasDefaultDisplayProperties()) return;
    DisplayDefaultsStore store(config);
    for (int kind = 0; kind < kDisplayKindCount; ++kind) {
        store.SelectKindGroup(kind);
        SaveKindGroup(store, kind);
    }
}

void LoadDefaultDisplayProperties() {
    // Get may make the user's store at this point. If it answers null, nothing is loaded and the
    // call to create the defaults is not reached either.
    if (wxConfigBase* config = wxConfigEx::Get(true)) LoadDefaultDisplayProperties(*config);
}

void SaveDefaultDisplayProperties() {
    // As in loading, a null configuration makes this do nothing, and the caller is not told.
    if (wxConfigBase* config = wxConfigEx::Get(true)) SaveDefaultDisplayProperties(*config);
}

void LoadPlotDisplayDefaults(wxConfigBase& config, int kind) {
    // Unlike the full load, this does not create the defaults; it only overlays existing ones, and
    // does nothing for a number that is not a display kind.
    if (!IsDisplayKind(kind) || !HasDefaultDisplayProperties()) return;
    DisplayDefaultsStore store(config);
    store.SelectKindGroup(kind);
    LoadPlotGroup(store, kind);
}

// Rewrites only the plot keys of one kind; the other entries of its group, table settings
// included, are not touched.
void SavePlotDisplayDefaults(wxConfigBase& config, int kind) {
    if (!IsDisplayKind(kind)) return;
    DisplayDefaultsStore store(config);
    store.SelectKindGroup(kind);
    SavePlotGroup(store, kind);
}

// The table counterpart of LoadPlotDisplayDefaults, with the same conditions: a valid kind, and
// defaults that already exist.
void LoadTableDisplayDefaults(wxConfigBase& config, int kind) {
    if (!IsDisplayKind(kind) || !HasDefaultDisplayProperties()) return;
    DisplayDefaultsStore store(config);
    store.SelectKindGroup(kind);
    LoadTableGroup(store, kind);
}

void SaveTableDisplayDefaults(wxConfigBase& config, int kind) {
    if (!IsDisplayKind(kind)) return;
    DisplayDefaultsStore store(config);
    // The group must be selected before saving, or the keys would land in whichever group the
    // caller had current.
    store.SelectKindGroup(kind);
    SaveTableGroup(store, kind);
}

}  // namespace qb
