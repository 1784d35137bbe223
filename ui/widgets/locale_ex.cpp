/*
 * Finds which interface languages have catalogues on disk and installs those of the chosen one. A
 * scan records its folder, and later checks and lookups use that folder, so scanning comes before
 * choosing a language. Scan results are only ever added to one map keyed by canonical name.
 */
#include "ui/widgets/locale_ex.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/translation.h>

namespace qb {

namespace {

// The program's own catalogue beside the toolkit's "wx".
constexpr const wxChar* kProgramCatalog = wxS("TK");

}  // namespace

wxString LanguageFolderName(int language) {
    // "de_DE" has five characters and gives "de"; "ast_ES" has six and stays whole.
    const wxString name = wxLocale::GetLanguageCanonicalName(language);
    return name.length() == 5 ? name.Left(2) : name;
}

bool wxLocaleEx::HasCatalogs(const wxString& name) const {
    const wxString folder = catalogFolder_ + wxFILE_SEP_PATH + name + wxFILE_SEP_PATH;
    return wxFileName::FileExists(folder + wxS("wx.mo")) &&
           wxFileName::FileExists(folder + kProgramCatalog + wxS(".mo"));
}

void wxLocaleEx::ScanLanguages(const wxString& folder) {
    // The program's texts are English, so English is offered even without catalogues.
    if (const wxLanguageInfo* english = wxLocale::FindLanguageInfo(wxS("en"))) {
        available_[english->CanonicalName] = english->Language;
    }
    if (!wxDir::Exists(folder)) return;
    // Set before the loop, because HasCatalogs builds its paths from this folder.
    catalogFolder_ = folder;
    wxDir dir(folder);
    if (!dir.IsOpened()) return;
    wxString entry;
    for (bool more = dir.GetFirst(&entry, wxString(), wxDIR_DIRS); more; more = dir.GetNext(&entry)) {
        const wxLanguageInfo* info = wxLocale::FindLanguageInfo(entry);
        if (info != nullptr && HasCatalogs(entry)) available_[info->CanonicalName] = info->Language;
    }
}

bool wxLocaleEx::UseCatalogs(int language) {
    // Set takes ownership and deletes the previous translations object. The language must be set
    // before catalogues are added, since it decides which files load.
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(catalogFolder_);
    translations->SetLanguage(static_cast<wxLanguage>(language));
    translations->AddStdCatalog();
    return translations->AddCatalog(kProgramCatalog);
}

}  // namespace qb
