/*
 * Picks the angle mode out of a file's settings during a parse and settles whether the program
 * changes over to it. The scan handler leaves its finding in two public flags, and Run is given
 * the resulting mode by its caller. The remembered choice, the question and the listener are
 * function-local statics shared by the static methods, so a question or listener has to be set
 * before Run to take part in it.
 */
#include "doc/file/angle_mode_prescan.h"

#include <utility>

#include <wx/config.h>

#include "doc/items/angle_mode.h"

namespace qb {
namespace {

const wxString kSettingsPath = wxS("/Settings");
const wxString kChangeKey = wxS("ResolveFileAngleModeDialog.DefaultChangeToFileAngleMode");
const wxString kDontAskKey = wxS("ResolveFileAngleModeDialog.DontAskAgain");
// The settings index of the Math display kind, whose angle mode is the program's.
const wchar_t* const kMathKindIndex = L"16";

// The flag read marks that loading was attempted, not that a configuration was there.
struct RememberedChoice {
    bool read = false;
    bool changeToFile = false;
    bool dontAskAgain = false;
};

RememberedChoice& Remembered() {
    static RememberedChoice remembered;
    return remembered;
}

ktFileAngleModeResolver::Question& TheQuestion() {
    static ktFileAngleModeResolver::Question question;
    return question;
}

ktFileAngleModeResolver::ModeListener& TheListener() {
    static ktFileAngleModeResolver::ModeListener listener;
    return listener;
}

void ReadRemembered() {
    RememberedChoice& remembered = Remembered();
    if (remembered.read) return;
    // Set before the configuration is looked up: without one, both choices stay false and later
    // calls do not try again.
    remembered.read = true;
    if (wxConfigBase* config = wxConfigBase::Get(false)) {
        // The configuration object is shared, so its current path is put back for other code that
        // uses relative keys.
        const wxString path = config->GetPath();
        config->SetPath(kSettingsPath);
        config->Read(kChangeKey, &remembered.changeToFile, false);
        config->Read(kDontAskKey, &remembered.dontAskAgain, false);
        config->SetPath(path);
    }
}

void WriteRemembered() {
    const RememberedChoice& remembered = Remembered();
    if (wxConfigBase* config = wxConfigBase::Get(false)) {
        const wxString path = config->GetPath();
        config->SetPath(kSettingsPath);
        config->Write(kChangeKey, remembered.changeToFile);
        config->Write(kDontAskKey, remembered.dontAskAgain);
        config->SetPath(path);
    }
}

}  // namespace

void ktAngleModeScanHandler::StartElement(const XmlChString& name, XmlAttributeMap& attributes) {
    if (name == wxS("settings")) {
        insideMathKind_ = attributes[L"index"] == kMathKindIndex;
    } else if (name == wxS("math_properties") && insideMathKind_) {
        // Cleared for each matching element, so the last one decides, and one with an unknown
        // spelling leaves found false.
        found = false;
        degrees = false;
        // Exactly as written: another spelling names no mode.
        const std::wstring& mode = attributes[L"angle_mode"];
        if (mode == L"degrees") found = degrees = true;
        else if (mode == L"radians") found = true;
    }
}

void ktAngleModeScanHandler::EndElement(const XmlChString& name, wxString /*text*/) {
    if (name == wxS("settings")) insideMathKind_ = false;
}

// Hands back the previous question, which lets a caller put it back later.
ktFileAngleModeResolver::Question ktFileAngleModeResolver::SetQuestion(Question question) {
    return std::exchange(TheQuestion(), std::move(question));
}

ktFileAngleModeResolver::ModeListener ktFileAngleModeResolver::SetModeListener(ModeListener listener) {
    return std::exchange(TheListener(), std::move(listener));
}

// Clears read as well, so the next Run loads the configuration again; what is stored there stays.
void ktFileAngleModeResolver::ForgetRememberedChoice() { Remembered() = RememberedChoice(); }

// A remembered choice is applied without a question, so the result is then false even if the mode
// was changed; callers must look at changeToFile for that.
bool ktFileAngleModeResolver::Run(int fileMode, bool& changeToFile) {
    ReadRemembered();
    const int currentMode = GetAngleMode();
    if (fileMode == currentMode) return false;
    changeToFile = false;
    RememberedChoice& remembered = Remembered();
    bool ok = false;
    bool rememberAnew = false;
    if (remembered.dontAskAgain) {
        changeToFile = remembered.changeToFile;
    } else if (TheQuestion()) {
        // An empty answer leaves changeToFile false and the remembered choice as it was.
        if (const std::optional<ktAngleModeAnswer> answer = TheQuestion()(fileMode, currentMode, remembered.changeToFile)) {
            ok = true;
            changeToFile = answer->changeToFile;
            // Kept even without alwaysDoThis, because it is handed to the question as the preset
            // next time.
            if (changeToFile != remembered.changeToFile) {
                remembered.changeToFile = changeToFile;
                rememberAnew = true;
            }
            if (answer->alwaysDoThis && !remembered.dontAskAgain) {
                remembered.dontAskAgain = true;
                rememberAnew = true;
            }
        }
    }
    if (changeToFile) {
        ChangeApplicationAngleMode(fileMode);
        if (!remembered.changeToFile) {
            remembered.changeToFile = true;
            rememberAnew = true;
        }
    }
    if (rememberAnew) WriteRemembered();
    return ok;
}

// The default is set before the listener is told, so the listener runs with the new one in place.
void ChangeApplicationAngleMode(int mode) {
    SetAngleModeDefault(mode);
    if (TheListener()) TheListener()(mode);
}

}  // namespace qb
