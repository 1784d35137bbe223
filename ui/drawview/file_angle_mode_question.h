#pragma once

// The question asked when a file made in the other angle mode is opened: the layout
// "FILE_ANGLE_MODE_DIFFERS_DLG" with its texts naming both modes, keep or change, and
// "always do this". Installed as the file format's question at start-up.

#include <optional>

#include "doc/file/angle_mode_prescan.h"

class wxWindow;

namespace qb {

// Nothing when the dialog was cancelled, or its layout or one of its four controls is
// missing (the current mode is then kept).
std::optional<ktAngleModeAnswer> AskFileAngleMode(wxWindow* parent, int fileMode, int currentMode,
                                                  bool changeRemembered);

}  // namespace qb
