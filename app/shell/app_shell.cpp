#include "app/shell/app_shell.h"

#include "app/shell/art_provider.h"

#include <clocale>
#include <exception>

#include <wx/app.h>
#include <wx/config.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include "app/shell/app_constants.h"
#include "app/shell/app_globals.h"
#include "app/shell/app_paths.h"
#include "app/shell/app_view_services.h"
#include "app/shell/doc_manager.h"
#include "app/shell/event_failure.h"
#include "app/shell/frame.h"
#include "app/shell/menu_tools.h"
#include "doc/file/doc_file_io.h"
#include "doc/items/angle_mode.h"
#include "doc/items/display/config_ex.h"
#include "doc/items/display/display_defaults_config.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/richtext/toolkit_rich_text_converter.h"
#include "doc/items/gui/image_codec_install.h"
#include "ui/plots/output_windows_install.h"
#include "doc/items/boxes/image_manager.h"
#include "doc/items/boxes/resizeable_box.h"
#include "doc/model/results/background_evaluate_cancel.h"
#include "engine/notation/mathml/xml_input_safety.h"
#include "repository/browser/figure_browser_services.h"
#include "repository/save/save_figure_dialog.h"
#include "scripting/command_parser.h"
#include "ui/drawview/cursor_table.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view.h"
#include "ui/views/item_icons.h"
#include "ui/views/view_services.h"
#include "ui/widgets/locale_ex.h"
#include "ui/widgets/resource_archive.h"
#include "ui/widgets/xml_resource_ex.h"

namespace qb {

ktAppShell::ktAppShell() : locale_(std::make_unique<wxLocaleEx>()) { ktAppPaths::ResetProgramDir(); }

ktAppShell::~ktAppShell() { Stop(); }

ktFrame* ktAppShell::GetFrame() const { return g_mainFrame; }

bool ktAppShell::Start(const std::vector<wxString>& arguments, const wxString& startDir) {
    started_ = true;
    CreateConfiguration();

    // The command line. A line that does not parse leaves the defaults.
    options_ = ParseCommandLine(arguments, startDir);
    if (!options_.parsed) wxLogMessage(wxS("%s"), options_.usage);
    g_useCurrentDir = options_.useCurrentDir;
    ktAppPaths::ResetProgramDir();
    // The archive when there is one, else the resource folder.
    const bool archiveExists = wxFileName::FileExists(ktAppPaths::GetDataDir() + kResourceArchive);
    ktAppPaths::SetResourcesFromArchive(archiveExists && !options_.resourcesFromFolder);
    g_zoomScalesGeometry = options_.zoomView ? 0 : 1;
    g_forceDisplayProperties = options_.forceDisplayProperties;
    ktDrawView::SetDefaultZoomTarget(g_zoomScalesGeometry);
    // The icon markup is off at every start, never stored: a start after a stop in the
    // same process must not show the icons the earlier session turned on.
    SetIconMarkup(false);
    ktDocFileIO::SetPlainSaveAllowed(options_.xmlEnabled);
    ktDocFileIO::SetConvertOnLoad(options_.convertOnLoad);
    if (wxTheApp) wxTheApp->SetAppName(wxS("Quillaby"));

    ktBackgroundEvaluateCancel::Install();

    docManager_ = std::make_unique<wxDocManagerEx>();
    docManager_->RegisterStandardTemplates(options_.xmlEnabled);
    docManager_->SetViewFactory([] { return std::make_unique<ktDrawView>(); });
    docManager_->GetRecoveryFiles().SetFolder(ktRecoveryFiles::DefaultFolder());

    SetUpLanguages();

    InstallDocumentFileFormat();
    // Text boxes read HTML and restyle their rich text on the toolkit's rich-text buffer.
    InstallToolkitRichTextConverter();
    // Plot and table boxes chart and tabulate through windows of their own, hidden.
    InstallOutputWindows();
    // Pictures are read and written through the toolkit's images; a box keeps its aspect
    // while it is resized with Shift held.
    InstallWxImageCodec();
    ktResizeableBox::SetShiftKeyQuery([] { return wxGetKeyState(WXK_SHIFT); });
    InstallViewServices(std::make_shared<ktAppViewServices>());
    // The draw view's gallery commands open the figure browser.
    ktFigureGalleryServices::Install(std::make_shared<ktFigureBrowserServices>());
    // The save dialog's Browse... button picks its category in the same browser.
    ktSaveFigureToDBDialog::SetCategoryExplorer(&ktFigureBrowserServices::PickCategory);
    // A figure of the online collection opens as a document of the program's.
    ktFigureBrowserServices::SetDocumentOpener(
        [manager = docManager_.get()](const wxString& path, const wxString& name) {
            return manager->OpenImportedDocument(path, name);
        });

    ktDisplayProperties::InitFactoryDefaults();
    LoadDefaultDisplayProperties();
    if (wxConfigBase* config = wxConfigEx::Get(false)) {
        config->SetPath(wxS("/"));
        const wxString angle = config->Read(kFrameAngleModeKey, wxString());
        if (angle == wxS("DEGREES")) SetAngleModeDefault(kDegreesAngleMode);
        else if (angle == wxS("RADIANS")) SetAngleModeDefault(kRadiansAngleMode);
    }

    if (!LoadResources()) return false;
    ktCursorTable::Get();
    // The interpreter is an XML parser of the library's own allocation: the library comes
    // up first.
    xml_input::EnsureXmlLibrary();
    scriptInterpreter_ = std::make_unique<ktCommandParser>();

    CreateFrame();
    OfferRecoveredDocuments();
    OpenDocuments();
    return true;
}

void ktAppShell::CreateConfiguration() {
    // The user's file in the XDG configuration folder, the machine-wide one as fallback.
    delete wxConfigEx::Set(wxConfigEx::CreateForUser(wxS("Quillaby"), kVendorName));
}

void ktAppShell::SetUpLanguages() {
    locale_->ScanLanguages(ktAppPaths::GetDataDir() + kLocaleFolder);
    language_ = wxLANGUAGE_ENGLISH;
    if (wxConfigBase* config = wxConfigEx::Get(false)) {
        config->SetPath(wxS("/"));
        language_ = static_cast<int>(config->ReadLong(kLanguageKey, wxLANGUAGE_ENGLISH));
    }
    if (language_ != wxLANGUAGE_ENGLISH) locale_->UseCatalogs(language_);
    // Numbers are written and read with a decimal point in every language.
    std::setlocale(LC_NUMERIC, "C");
    ktDrawView::SetAvailableLanguages(LanguagesByDescription(locale_->AvailableLanguages()));
}

bool ktAppShell::LoadResources() {
    if (ktAppPaths::GetResourcesFromArchive()) {
        const wxString archive = ktAppPaths::GetDataDir() + kResourceArchive;
        startError_ = OpenResourceArchive(archive);
        return startError_.empty();
    }
    // The layouts file by file from the resource folder (the archive loader installs the
    // picture handlers itself).
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
    wxXmlResourceEx* resources = wxXmlResourceEx::Get();
    const wxString folder = ktAppPaths::GetDataDir() + kResourceFolder;
    wxString found = wxFindFirstFile(folder + wxS("/*.xrc"), wxFILE);
    int loaded = 0;
    while (!found.empty()) {
        if (resources->LoadFile(wxFileName(found))) ++loaded;
        found = wxFindNextFile();
    }
    if (loaded == 0) {
        startError_ = wxString::Format(_("No window layouts were found in the folder \"%s\"."), folder);
        return false;
    }
    return true;
}

void ktAppShell::CreateFrame() {
    const wxSize screen(wxSystemSettings::GetMetric(wxSYS_SCREEN_X), wxSystemSettings::GetMetric(wxSYS_SCREEN_Y));
    int width = screen.x;
    int height = screen.y;
    fullScreen_ = true;
    wxConfigBase* config = wxConfigEx::Get(false);
    if (config) {
        config->SetPath(wxS("/"));
        width = static_cast<int>(config->ReadLong(kFrameWidthKey, screen.x));
        height = static_cast<int>(config->ReadLong(kFrameHeightKey, screen.y));
        fullScreen_ = config->ReadBool(kFrameFullScreenKey, true);
    }
    storedSizeUsable_ = ValidateFrameSize(width, height, fullScreen_, true, screen, config);

    // The toolkit's own windows take their stock pictures from the archive first.
    artProvider_ = new ktArtProvider();
    wxArtProvider::Push(artProvider_);
    auto* frame = new ktFrame(docManager_.get(), nullptr, wxGetTranslation(kProductName), wxDefaultPosition,
                              wxSize(width, height), wxDEFAULT_FRAME_STYLE | wxBORDER_SUNKEN, options_.testMenu);
    g_mainFrame = frame;
    frame->SetScriptInterpreter(scriptInterpreter_.get());
    frame->SetMinSize(wxSize(kMinimumFrameWidth, kMinimumFrameHeight));
    FillMenus();

    frame->Show(true);
    if (storedSizeUsable_) frame->RestorePerspective();
    if (fullScreen_) frame->Maximize(true);
    else frame->Centre(wxBOTH);
    if (wxTheApp) wxTheApp->SetTopWindow(frame);
}

void ktAppShell::FillMenus() {
    wxMenuBar* bar = g_mainFrame ? g_mainFrame->GetMenuBar() : nullptr;
    if (!bar) return;
    wxMenu* holder = nullptr;
    if (wxMenuItem* recent = bar->FindItem(wxXmlResource::GetXRCID("RECENT_FILES"), &holder)) {
        if (holder) {
            if (wxMenuItem* pdf = holder->FindChildItem(wxXmlResource::GetXRCID("FILE_EXPORT_PDF")))
                holder->Destroy(pdf);
        }
        wxMenu* menu = recent->GetSubMenu() ? recent->GetSubMenu() : holder;
        wxFileHistory& history = docManager_->GetFileHistory();
        if (menu) history.UseMenu(menu);
        if (wxConfigBase* config = wxConfigEx::Get(false)) {
            config->SetPath(kRecentFilesPath);
            history.Load(*config);
            config->SetPath(wxS("/"));
        }
    }
    if (wxMenuItem* languages = bar->FindItem(wxXmlResource::GetXRCID("LANGUAGE_MENU"))) {
        if (wxMenu* submenu = languages->GetSubMenu())
            FillLanguageMenu(*submenu, LanguagesByDescription(locale_->AvailableLanguages()), language_);
    }
}

void ktAppShell::OfferRecoveredDocuments() {
    const std::vector<ktRecoveryCopy> copies = docManager_->GetRecoveryFiles().FindLeftCopies();
    if (copies.empty()) return;
    wxString names;
    for (const ktRecoveryCopy& copy : copies)
        names << wxS("\n    ")
              << (copy.original.empty() ? wxString(_("a figure that was never saved"))
                                        : wxFileName(copy.original).GetFullName());
    const wxString question = wxString::Format(
        _("After an internal error, copies were kept of figures whose changes were not saved:%s\n\n"
          "Do you want to reopen them? If not, the copies are deleted."),
        names);
    const bool reopen = ktDialogRunner::Get().ShowMessage(g_mainFrame, question, wxGetTranslation(kProductName),
                                                          wxYES_NO | wxICON_QUESTION) == wxYES;
    // A copy that does not open was reported by its document; kept, it would be offered
    // again at every start.
    for (const ktRecoveryCopy& copy : copies) {
        if (reopen) docManager_->OpenRecoveredDocument(copy);
        ktRecoveryFiles::Discard(copy);
    }
}

void ktAppShell::OpenDocuments() {
    // The files are read while the program starts, outside every event handler: a failure
    // inside a read would leave the start and end the program with a line on the error
    // output only. It is reported as a failed command's is, and the other files still open.
    for (const wxString& file : options_.files) {
        try {
            docManager_->CreateDocument(file, wxDocManagerEx::kDocSilent);
        } catch (...) {
            HandleEventFailure(std::current_exception(), docManager_.get(), nullptr);
        }
    }
    // Reopened copies take the place of the empty document.
    if (options_.files.empty() && docManager_->GetDocumentCount() == 0)
        docManager_->CreateDocument(wxString(), wxDocManagerEx::kDocNew);
}

void ktAppShell::Stop() {
    if (!started_) return;
    started_ = false;
    // The frame closes first, with its documents and its state; when it is still there
    // (a test, or a start that failed), it goes now, without prompts.
    if (g_mainFrame) {
        if (docManager_) docManager_->CloseDocuments(true);
        delete g_mainFrame;
        g_mainFrame = nullptr;
    }
    scriptInterpreter_.reset();
    if (artProvider_) {
        wxArtProvider::Delete(artProvider_);
        artProvider_ = nullptr;
    }
    if (docManager_) {
        docManager_->CloseDocuments(true);
        if (wxConfigBase* config = wxConfigEx::Get(false)) {
            config->SetPath(kRecentFilesPath);
            docManager_->GetFileHistory().Save(*config);
            config->SetPath(wxS("/"));
        }
        docManager_.reset();
    }
    SaveDefaultDisplayProperties();
    DestroyDefaultDisplayProperties();
    // The configuration is written as it goes; nothing may make a new one afterwards.
    wxConfigBase::DontCreateOnDemand();
    if (wxConfigEx* config = wxConfigEx::Set(nullptr)) {
        config->Flush();
        delete config;
    }
    ktCursorTable::Free();
    ktImageManager::Release();
    CloseResourceArchive();
    InstallViewServices(nullptr);
    ktFigureBrowserServices::SetDocumentOpener(nullptr);
    ktBackgroundEvaluateCancel::Remove();
}

}  // namespace qb
