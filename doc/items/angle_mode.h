#pragma once

// The document-wide angle mode: whether angles are shown, typed, measured and written in
// radians (0) or degrees (1). It is one mode for the whole program, not a mode of each
// document: every open document follows it, the status line chooses it, and it is kept
// between runs. It lives as the Angle.Mode default of the Math display kind, so it is kept
// in the configuration with the other display defaults. A file records the mode it was
// saved in only so that opening it in the other mode can ask which to use.

#include <string>

#include <wx/string.h>

namespace qb {

inline constexpr int kRadiansAngleMode = 0;
inline constexpr int kDegreesAngleMode = 1;

// The translated name of a mode: "Radians", "Degrees", else "Unknown Angle Mode".
wxString AngleModeName(int mode);
// What an angle's displayed value is followed by in the mode: the degree sign in degrees,
// nothing in radians (a plain number is read as radians). Only displays add it; stored
// values, typed values and files never carry it.
std::wstring AngleModeUnit(int mode);
// The Angle.Mode default of the Math kind, 0 while none is set.
int GetAngleMode();
// Stores the mode as that default (making the per-kind defaults when there are none yet),
// so that GetAngleMode answers it from now on.
void SetAngleModeDefault(int mode);

}  // namespace qb
