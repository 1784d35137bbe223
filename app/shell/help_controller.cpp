#include "app/shell/help_controller.h"

#include <wx/aui/auibar.h>
#include <wx/config.h>
#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include "app/shell/app_constants.h"
#include "ui/widgets/locale_ex.h"

namespace qb {

namespace {

// The language the user chose, or -1 when the configuration names none.
int ChosenLanguage(wxConfigBase* config) {
    if (config == nullptr) return -1;
    const wxString previousPath = config->GetPath();
    config->SetPath(wxS("/"));
    long language = -1;
    if (!config->Read(kLanguageKey, &language)) language = -1;
    config->SetPath(previousPath);
    return language > wxLANGUAGE_UNKNOWN ? static_cast<int>(language) : -1;
}

}  // namespace

wxString FindHelpBook(const wxString& dataFolder, wxConfigBase* config) {
    const wxString book = dataFolder + kHelpArchive;
    const int language = ChosenLanguage(config);
    if (language < 0) return book;
    const wxString folder = LanguageFolderName(language);
    if (folder.empty()) return book;
    const wxString translated = dataFolder + kLocaleFolder + wxFILE_SEP_PATH + folder + wxFILE_SEP_PATH + kHelpArchive;
    return wxFileName::FileExists(translated) ? translated : book;
}

std::unique_ptr<wxHtmlHelpController> CreateHelpController(wxWindow* parent, const wxString& book,
                                                           wxConfigBase* config) {
    auto help = std::make_unique<wxHtmlHelpController>(wxHF_DEFAULT_STYLE | wxHF_FRAME, parent);
    // The help window is an aid to the main window: it must not keep the program alive
    // after the main window closed.
    help->SetShouldPreventAppExit(false);
    // The path is given without its leading slash: the toolkit puts one in front.
    if (config != nullptr) help->UseConfig(config, kHelpConfigPath.Mid(1));
    // A missing book leaves the controller empty; the commands then say so.
    if (wxFileName::FileExists(book)) help->AddBook(wxFileName(book), false);
    return help;
}

bool HasHelpBook(wxHtmlHelpController& help) { return !help.GetHelpData()->GetBookRecArray().empty(); }

bool ShowHelpSearchPage(wxHtmlHelpController& help) {
    if (!help.DisplayContents()) return false;
    wxHtmlHelpWindow* window = help.GetHelpWindow();
    auto* pages = window ? dynamic_cast<wxNotebook*>(window->FindWindow(wxID_HTML_NOTEBOOK)) : nullptr;
    wxWindow* field = window ? window->FindWindow(wxID_HTML_SEARCHTEXT) : nullptr;
    if (pages == nullptr || field == nullptr) return false;
    // The search page is the navigation page that holds the search field.
    wxWindow* page = field;
    while (page->GetParent() != nullptr && page->GetParent() != pages) page = page->GetParent();
    const int index = pages->FindPage(page);
    if (index == wxNOT_FOUND) return false;
    pages->SetSelection(static_cast<size_t>(index));
    field->SetFocus();
    return true;
}

wxString FindCommandPage(wxHtmlHelpController& help, const wxString& commandName) {
    if (commandName.empty()) return wxString();
    const wxString anchor = wxS("#") + commandName;
    const wxHtmlHelpDataItems& index = help.GetHelpData()->GetIndexArray();
    for (size_t i = 0; i < index.size(); ++i)
        if (index[i].page.EndsWith(anchor)) return index[i].GetFullPath();
    return wxString();
}

bool ShowCommandHelp(wxHtmlHelpController& help, const wxString& commandName) {
    const wxString page = FindCommandPage(help, commandName);
    if (!help.DisplayContents()) return false;
    wxHtmlHelpWindow* window = help.GetHelpWindow();
    if (page.empty() || window == nullptr || window->GetHtmlWindow() == nullptr) return true;
    if (window->GetHtmlWindow()->LoadPage(page)) window->NotifyPageChanged();
    return true;
}

wxString CommandNameAt(wxWindow& topLevel, const wxPoint& screen) {
    wxWindow* window = wxFindWindowAtPoint(screen);
    if (window == nullptr || wxGetTopLevelParent(window) != &topLevel) return wxString();
    int id = window->GetId();
    if (auto* bar = dynamic_cast<wxAuiToolBar*>(window)) {
        const wxPoint at = bar->ScreenToClient(screen);
        const wxAuiToolBarItem* tool = bar->FindToolByPosition(at.x, at.y);
        if (tool == nullptr) return wxString();
        id = tool->GetId();
    }
    // Controls made without a layout name carry ids the toolkit made up, which have no name.
    if (id == wxID_ANY) return wxString();
    return wxXmlResource::FindXRCIDById(id);
}

}  // namespace qb
