/*
 * Keeps docking layouts as text entries in the program's configuration and generates two built-in
 * ones from a table. Each read or write first selects a group below the caller's base, then works
 * with entry names relative to it. Loading by name tries the saved entries first and falls back to
 * the built-in layouts; counting and listing put the two built-ins beside the saved ones.
 */
#include "ui/widgets/perspectives.h"

#include <wx/config.h>
#include <wx/intl.h>

#include "doc/items/display/config_ex.h"

namespace qb {

namespace {

constexpr const wxChar* kCurrentPerspectiveGroup = wxS("Current2");
constexpr const wxChar* kSavedPerspectivesGroup = wxS("Saved2");

// The panes of the built-in layouts: what every pane has in common is written by
// BuiltInPerspective; these are the values that differ.
struct BuiltInPane {
    // Written as both the pane's name and its caption, so the two are always equal in the built-in
    // layouts.
    const wxChar* name;
    int dir;
    int layer;
    int bestWidth;
    int bestHeight;
    // Per layout: state, pos, floating x, y, width, height.
    int dynamicGeometry[6];
    // Same six slots as above. BuiltInPerspective reads them by index, so their order must match
    // its format arguments.
    int geometryPublishing[6];
};

const BuiltInPane kBuiltInPanes[] = {
    {wxS("Main Toolbar"), 1, 10, 782, 34, {2106096, 0, -1, -1, -1, -1}, {2106096, 0, -1, -1, -1, -1}},
    {wxS("FrameNotebook"), 5, 0, 430, 200, {768, 0, -1, -1, -1, -1}, {768, 0, -1, -1, -1, -1}},
    {wxS("Draw"), 2, 0, 211, 94, {18876156, 0, -1, -1, -1, -1}, {18876156, 0, -1, -1, -1, -1}},
    {wxS("Constrain (Input)"), 2, 0, 206, 66, {18876156, 113, 1468, 600, 214, 92},
     {18876156, 113, -1, -1, -1, -1}},
    {wxS("Annotate"), 2, 0, 206, 66, {18876158, 202, -1, -1, -1, -1}, {18876156, 198, -1, -1, -1, -1}},
    {wxS("Construct"), 2, 0, 206, 66, {18876156, 198, 1468, 688, 214, 92},
     {18876156, 283, -1, -1, -1, -1}},
    {wxS("Calculate (Output)"), 2, 0, 178, 66, {18876156, 283, 1473, 431, 186, 92},
     {18876158, 0, -1, -1, -1, -1}},
    {wxS("Symbols"), 2, 0, 205, 132, {18876156, 368, 1468, 774, 213, 158},
     {18876156, 368, -1, -1, -1, -1}},
    {wxS("Annotation Symbols"), 2, 0, 202, 34, {18876158, 525, -1, -1, -1, -1},
     {18876156, 519, -1, -1, -1, -1}},
    {wxS("Variables"), 2, 0, 216, 306, {18876156, 519, 1082, 294, 224, 332},
     {18876158, 0, -1, -1, -1, -1}},
};

// Writes one "name=...|" section per table row, then the dock sizes. For "Construct" in the
// dynamic layout the row gives state=18876156, pos=198, floatx=1468, floaty=688, floatw=214 and
// floath=92.
wxString BuiltInPerspective(bool dynamicGeometry) {
    wxString layout = wxS("layout2|");
    for (const BuiltInPane& pane : kBuiltInPanes) {
        const int* v = dynamicGeometry ? pane.dynamicGeometry : pane.geometryPublishing;
        layout += wxString::Format(
            wxS("name=%s;caption=%s;state=%d;dir=%d;layer=%d;row=0;pos=%d;prop=100000;"
                "bestw=%d;besth=%d;minw=-1;minh=-1;maxw=-1;maxh=-1;"
                "floatx=%d;floaty=%d;floatw=%d;floath=%d|"),
            pane.name, pane.name, v[0], pane.dir, pane.layer, v[1], pane.bestWidth,
            pane.bestHeight, v[2], v[3], v[4], v[5]);
    }
    // The three numbers in brackets are direction, layer and row, so they must agree with the dir
    // and layer of the panes above: 1,10 is the main toolbar's dock, 5,0 the notebook's and 2,0
    // that of all the other panes.
    layout += wxS("dock_size(1,10,0)=36|dock_size(5,0,0)=432|");
    layout += dynamicGeometry ? wxS("dock_size(2,0,0)=218|") : wxS("dock_size(2,0,0)=213|");
    return layout;
}

// The program's configuration with `group` below `base` selected; null without one.
wxConfigBase* SelectPerspectiveGroup(const wxString& base, const wxChar* group) {
    wxConfigBase* config = wxConfigEx::Get(true);
    // Joined without a separator, so the base must end in a slash. A base that also starts with
    // one makes the path absolute, whatever group was selected before.
    if (config != nullptr) config->SetPath(base + group);
    return config;
}

// Translated at each call rather than held in a constant, so the name follows the catalogue in use
// at that moment.
wxString DynamicGeometryName() { return _("Dynamic Geometry"); }
wxString GeometryPublishingName() { return _("Geometry Publishing"); }

}  // namespace

wxString GetPerspectivesGroup() { return wxS("/Perspectives/"); }

wxString DynamicGeometryPerspective() { return BuiltInPerspective(true); }
wxString GeometryPublishingPerspective() { return BuiltInPerspective(false); }

wxString TrimBoth(const wxString& text) {
    wxString trimmed = text;
    trimmed.Trim(false);
    trimmed.Trim(true);
    return trimmed;
}

wxString ReadCurrentPerspective(const wxString& base) {
    wxString layout;
    if (wxConfigBase* config = SelectPerspectiveGroup(base, kCurrentPerspectiveGroup)) {
        // Read leaves the string untouched when the entry is absent, so the result is then empty.
        config->Read(wxS("Current"), &layout);
    }
    return layout;
}

bool WriteCurrentPerspective(const wxString& base, const wxString& layout) {
    if (layout.empty()) return false;
    wxConfigBase* config = SelectPerspectiveGroup(base, kCurrentPerspectiveGroup);
    return config != nullptr && config->Write(wxS("Current"), layout);
}

int CountPerspectives(const wxString& base) {
    wxConfigBase* config = SelectPerspectiveGroup(base, kSavedPerspectivesGroup);
    if (config == nullptr) return 2;
    // Counts this group's own entries, not those of subgroups. A saved perspective named like a
    // built-in counts as well: three saved entries give 5 even if one is called "Dynamic
    // Geometry", which matches the list, where that name appears twice.
    return static_cast<int>(config->GetNumberOfEntries(false)) + 2;
}

void ListPerspectives(const wxString& base, wxArrayString& names) {
    if (wxConfigBase* config = SelectPerspectiveGroup(base, kSavedPerspectivesGroup)) {
        wxString name;
        // The cookie holds the enumeration's place between calls; the group must not be changed
        // inside the loop.
        long cookie = 0;
        for (bool more = config->GetFirstEntry(name, cookie); more;
             more = config->GetNextEntry(name, cookie)) {
            names.Add(name);
        }
    }
    names.Add(DynamicGeometryName());
    names.Add(GeometryPublishingName());
    names.Sort();
}

bool SaveNamedPerspective(const wxString& base, const wxString& name, const wxString& layout) {
    const wxString trimmed = TrimBoth(name);
    if (trimmed.empty() || layout.empty()) return false;
    wxConfigBase* config = SelectPerspectiveGroup(base, kSavedPerspectivesGroup);
    // An existing entry of the same trimmed name is overwritten without asking.
    return config != nullptr && config->Write(trimmed, layout);
}

bool DeleteNamedPerspective(const wxString& base, const wxString& name) {
    const wxString trimmed = TrimBoth(name);
    if (trimmed.empty()) return false;
    wxConfigBase* config = SelectPerspectiveGroup(base, kSavedPerspectivesGroup);
    // False keeps the group even when its last entry goes.
    return config != nullptr && config->DeleteEntry(trimmed, false);
}

wxString LoadNamedPerspective(const wxString& base, const wxString& name) {
    const wxString trimmed = TrimBoth(name);
    wxString layout;
    if (!trimmed.empty()) {
        if (wxConfigBase* config = SelectPerspectiveGroup(base, kSavedPerspectivesGroup)) {
            config->Read(trimmed, &layout);
        }
    }
    // An entry saved with empty text counts as absent here and lets the built-in layout through.
    if (!layout.empty()) return layout;
    // Compares the untrimmed name, so " Dynamic Geometry" can find a saved entry but not the
    // built-in.
    if (name == DynamicGeometryName()) return DynamicGeometryPerspective();
    if (name == GeometryPublishingName()) return GeometryPublishingPerspective();
    return wxString();
}

}  // namespace qb
