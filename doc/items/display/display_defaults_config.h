#pragma once

// The per-kind display defaults in the configuration: kind k keeps its keys in
// the group "/DP_%02d" (k in two digits), with the plot and table defaults of
// the kind as keys of the same group. Start-up loads them over the factory
// values; exit saves them.

class wxConfigBase;

namespace qb {

// Creates the defaults when needed and reads every kind's keys; each key that is
// present replaces the kind's default through its default setter (so the ranges
// apply), each absent or unreadable key leaves the value there was.
void LoadDefaultDisplayProperties(wxConfigBase& config);
// Writes the effective defaults of every kind (not axis units and permanent,
// which are not kept). Nothing while the defaults do not exist.
void SaveDefaultDisplayProperties(wxConfigBase& config);
// The same on the program's configuration object (made when there is none).
void LoadDefaultDisplayProperties();
void SaveDefaultDisplayProperties();

// The plot and table keys of one kind; nothing for a number that is no kind, or,
// for the loaders, while the defaults do not exist.
void LoadPlotDisplayDefaults(wxConfigBase& config, int kind);
void SavePlotDisplayDefaults(wxConfigBase& config, int kind);
void LoadTableDisplayDefaults(wxConfigBase& config, int kind);
void SaveTableDisplayDefaults(wxConfigBase& config, int kind);

}  // namespace qb
