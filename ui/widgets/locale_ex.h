#pragma once

// The program's locale: which interface languages are installed, and the message
// catalogues of the chosen one. Catalogues live in a folder ("locale" beside the
// program) with one subfolder per language ("de", "pt_BR", ...); a language counts
// as installed when its subfolder holds both catalogues, the toolkit's "wx.mo" and
// the program's own "TK.mo". English, the language of the program's texts, is
// always offered.

#include <map>

#include <wx/intl.h>
#include <wx/string.h>

namespace qb {

// The folder name of a language: the toolkit's canonical name ("de_DE"), cut to
// its first two letters when it has the form "xx_YY"; two-letter names stay.
// 0 (wxLANGUAGE_DEFAULT) stands for the system's language.
wxString LanguageFolderName(int language);

class wxLocaleEx : public wxLocale {
public:
    // Fills the available languages from the subfolders of `folder`: English always,
    // and every subfolder named after a language the toolkit knows that holds both
    // catalogues, under the language's canonical name. A missing folder leaves
    // English alone. Later checks of catalogues look in this folder.
    void ScanLanguages(const wxString& folder);
    // True when the language subfolder `name` of the scanned folder holds "wx.mo"
    // and "TK.mo" (the folder "locale" of the working directory before any scan).
    bool HasCatalogs(const wxString& name) const;

    // Canonical name -> the toolkit's language identifier.
    const std::map<wxString, int>& AvailableLanguages() const { return available_; }

    // Makes `language` the language of the program's texts: the toolkit's catalogue
    // "wx" and the program's "TK" are looked up in the scanned folder. False when
    // the program's catalogue for it is not found (texts then stay English). The
    // C library's locale is not touched: numbers are read and written in the "C" form.
    bool UseCatalogs(int language);

private:
    wxString catalogFolder_ = wxS("locale");
    std::map<wxString, int> available_;
};

}  // namespace qb
