#pragma once

// What opening a file does about its angle mode. A saved file records the mode it was made
// in ("angle_mode" of "math_properties" in the settings of the Math kind, index 16). When
// that differs from the program's mode, the user decides: switch the program to the file's
// mode, or keep the current one and have the file's expressions evaluated again in it. The
// choice can be remembered ("/Settings" in the configuration) and then taken without
// asking. The question itself is the window layer's (installed at start-up); without one
// the current mode is kept.

#include <functional>
#include <optional>

#include "doc/file/xml_parser.h"

namespace qb {

// Reads the file's mode while the pre-scan parses the text.
class ktAngleModeScanHandler : public ktXMLHandler {
public:
    void StartElement(const XmlChString& name, XmlAttributeMap& attributes) override;
    void EndElement(const XmlChString& name, wxString text) override;

    bool found = false;
    bool degrees = false;

private:
    bool insideMathKind_ = false;
};

// The user's answer to the question.
struct ktAngleModeAnswer {
    bool changeToFile = false;
    bool alwaysDoThis = false;
};

class ktFileAngleModeResolver {
public:
    // Asks the user (file's mode, current mode, whether changing is the remembered choice);
    // nothing when the question was cancelled or cannot be shown.
    using Question = std::function<std::optional<ktAngleModeAnswer>(int fileMode, int currentMode, bool changeRemembered)>;
    static Question SetQuestion(Question question);
    // Told when the program's mode changes this way (the frame shows the new mode).
    using ModeListener = std::function<void(int mode)>;
    static ModeListener SetModeListener(ModeListener listener);

    // Decides for a file of the mode. False, with `changeToFile` untouched, when the modes
    // are the same. Otherwise `changeToFile` says whether the program now uses the file's
    // mode, and the answer is whether the question ended with OK.
    static bool Run(int fileMode, bool& changeToFile);
    // The remembered choice is read from the configuration once per run; tests start over.
    static void ForgetRememberedChoice();
};

// Makes the mode the program's and lets the frame show it.
void ChangeApplicationAngleMode(int mode);

}  // namespace qb
