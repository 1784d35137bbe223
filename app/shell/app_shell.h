#pragma once

// The program's start-up and shut-down, apart from the toolkit's application object so
// that tests can start and stop the program inside their own application: configuration,
// command line, cancellation monitor, document manager and templates, languages, file
// format and view services, display defaults, resources, cursors, the main frame, the
// copies kept for recovery, the documents named on the command line; and on the way out the recent files, the display
// defaults and the configuration are written and every service is released in order.

#include <memory>
#include <vector>

#include <wx/string.h>

#include "app/shell/command_line.h"

namespace qb {

class ktArtProvider;
class ktCommandParser;
class ktFrame;
class wxConfigEx;
class wxDocManagerEx;
class wxLocaleEx;

class ktAppShell {
public:
    ktAppShell();
    ~ktAppShell();
    ktAppShell(const ktAppShell&) = delete;
    ktAppShell& operator=(const ktAppShell&) = delete;

    // Brings the program up with the command-line arguments (without the program name),
    // relative names taken against startDir. False only when the resources cannot be
    // found or read (the message was shown or printed); the program cannot show a window then.
    bool Start(const std::vector<wxString>& arguments, const wxString& startDir);
    // The frame closed (or never opened): writes and releases everything. Safe to call twice.
    void Stop();

    const ktCommandLineOptions& GetOptions() const { return options_; }
    wxDocManagerEx* GetDocManager() const { return docManager_.get(); }
    ktFrame* GetFrame() const;
    wxLocaleEx& GetLocale() { return *locale_; }
    // The language read from the configuration.
    int GetLanguage() const { return language_; }
    // The script interpreter of the session (Test > Run Script): one from start to stop,
    // so that what a script leaves is there for the next; null when not started.
    ktCommandParser* GetScriptInterpreter() const { return scriptInterpreter_.get(); }
    // Why the resources could not be loaded; empty after a good start.
    const wxString& GetStartError() const { return startError_; }

private:
    void CreateConfiguration();
    void SetUpLanguages();
    bool LoadResources();
    void CreateFrame();
    void FillMenus();
    // Copies kept for recovery by an earlier run are offered for reopening, then deleted.
    void OfferRecoveredDocuments();
    void OpenDocuments();

    ktCommandLineOptions options_;
    std::unique_ptr<wxDocManagerEx> docManager_;
    std::unique_ptr<wxLocaleEx> locale_;
    // Made before the frame and released after it, so that the frame's menu can use it
    // for its whole life.
    std::unique_ptr<ktCommandParser> scriptInterpreter_;
    int language_ = 0;
    bool started_ = false;
    // Pushed on the toolkit's providers while the program runs; the toolkit owns it.
    ktArtProvider* artProvider_ = nullptr;
    bool storedSizeUsable_ = false;
    bool fullScreen_ = true;
    wxString startError_;
};

}  // namespace qb
