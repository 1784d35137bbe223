// The About box (see about_box.h).

#include "app/shell/about_box.h"

#include <boost/version.hpp>
#include <cairo/cairo-version.h>
#include <curl/curlver.h>
#include <gmp.h>
#include <libdeflate.h>
#include <openssl/opensslv.h>
#include <sqlite3.h>
#include <xercesc/util/XercesVersion.hpp>
#include <zlib.h>

#include <wx/dialog.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/version.h>
#include <wx/xrc/xmlres.h>

#include "app/shell/app_constants.h"
#include "app/shell/update_checker.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/widgets/dialog_ex.h"
#include "ui/widgets/hyperlink.h"
#include "ui/widgets/xml_resource_ex.h"

namespace qb {

// Fills the About dialog from its XRC layout and shows it. ShowAboutBox owns the dialog and has
// BuildAboutBox load the layout, put the version numbers into its labels, list the libraries and
// add a link; only a loaded dialog goes on to the dialog runner. The library list starts as
// records in UsedLibraries, which LibrariesText turns into plain text. Layout controls are looked
// up by name after loading, and one that is not found is passed over without failing the build.
wxString VersionText(int major, int minor, int build, const wxString& separator) {
    return wxString::Format(wxS("%d%s%d%s%d"), major, separator, minor, separator, build);
}

wxString JoinVersion(int major, int minor, int build) { return VersionText(major, minor, build, wxS(".")); }

// The versions come from macros in the library headers, so they tell what the program was compiled
// against, not which shared library is loaded at run time. An empty version, as for GTK, means
// that none is shown.
std::vector<ktLibraryNotice> UsedLibraries() {
    // Boost writes its version with underscores: "1_74" becomes "1.74" here.
    wxString boost(BOOST_LIB_VERSION);
    boost.Replace(wxS("_"), wxS("."));
    return {
        {wxS("wxWidgets"), JoinVersion(wxMAJOR_VERSION, wxMINOR_VERSION, wxRELEASE_NUMBER),
         _("wxWindows Library Licence 3.1")},
        {wxS("Xerces-C++"), wxS(XERCES_FULLVERSIONDOT), _("Apache License 2.0")},
        {wxS("cairo"), JoinVersion(CAIRO_VERSION_MAJOR, CAIRO_VERSION_MINOR, CAIRO_VERSION_MICRO),
         _("GNU Lesser General Public License 2.1 or Mozilla Public License 1.1")},
        {wxS("SQLite"), wxS(SQLITE_VERSION), _("public domain")},
        {wxS("Boost"), boost, _("Boost Software License 1.0")},
        {wxS("GMP"), JoinVersion(__GNU_MP_VERSION, __GNU_MP_VERSION_MINOR, __GNU_MP_VERSION_PATCHLEVEL),
         _("GNU Lesser General Public License 3 or later")},
        {wxS("zlib"), wxS(ZLIB_VERSION), _("zlib License")},
        {wxS("libdeflate"), wxS(LIBDEFLATE_VERSION_STRING), _("MIT License")},
        {wxS("OpenSSL"), wxString::Format(wxS("%d.%d.%d"), OPENSSL_VERSION_MAJOR, OPENSSL_VERSION_MINOR, OPENSSL_VERSION_PATCH),
         _("Apache License 2.0")},
        {wxS("libcurl"), wxS(LIBCURL_VERSION), _("curl License (MIT/X derivative)")},
        {wxS("GTK"), wxString(), _("GNU Lesser General Public License 2.1 or later")},
    };
}

namespace {

// Each library on a line of its own: name, version, licence.
wxString LibrariesText() {
    wxString text;
    for (const ktLibraryNotice& library : UsedLibraries()) {
        // The break goes before every entry but the first, so the text does not end in an empty
        // line.
        if (!text.empty()) text += wxS("\n");
        text += library.name;
        // The space belongs to the version: without one the line reads "GTK: " and the licence,
        // with no gap before the colon.
        if (!library.version.empty()) text += wxS(" ") + library.version;
        text += wxS(": ") + library.licence;
    }
    return text;
}

// A static text whose layout label is a format with one "%s".
void FillIn(wxDialog& dialog, const char* name, const wxString& value) {
    auto* text = dynamic_cast<wxStaticText*>(wxWindow::FindWindowById(wxXmlResource::GetXRCID(name), &dialog));
    // The label is both format and result, so this works once per loaded dialog: after the first
    // call the "%s" is gone.
    if (text) text->SetLabel(wxString::Format(text->GetLabel(), value));
}

}  // namespace

// Returns false only when the layout cannot be loaded.
bool BuildAboutBox(wxDialog& dialog, wxWindow* parent) {
    if (!wxXmlResourceEx::Get()->LoadDialog(&dialog, parent, wxS("DIALOG_ABOUT_DRAW"))) return false;
    FillIn(dialog, "DA_BUILD", VersionText(ktUpdateChecker::kMajor, ktUpdateChecker::kMinor, ktUpdateChecker::kBuild, wxS(".")));
    FillIn(dialog, "DA_ENGINE", JoinVersion(kEngineMajor, kEngineMinor, kEngineBuild));
    // ChangeValue, unlike SetValue, sends no text event.
    if (auto* libraries =
            dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(wxXmlResource::GetXRCID("DA_LIBRARIES"), &dialog)))
        libraries->ChangeValue(LibrariesText());
    // The link goes below the version texts.
    wxWindow* build = wxWindow::FindWindowById(wxXmlResource::GetXRCID("DA_BUILD"), &dialog);
    // Without the build text, or a sizer around it, the box simply has no link.
    wxSizer* holder = build ? build->GetContainingSizer() : nullptr;
    if (holder) {
        // Inside a box the link is the box's child, as the texts beside it are.
        auto* box = dynamic_cast<wxStaticBoxSizer*>(holder);
        wxWindow* linkParent = box ? static_cast<wxWindow*>(box->GetStaticBox()) : static_cast<wxWindow*>(&dialog);
        auto* link = new wxHyperLink(linkParent, wxID_ANY, kMakerWebAddress, wxDefaultPosition, wxDefaultSize, 0,
                                     wxS("wxHyperLink"));
        link->SetURL(kMakerWebAddress);
        holder->Add(link, 0, wxALL, 4);
    }
    // Runs last because the filled labels and the added link change the size the dialog needs.
    dialog.Fit();
    dialog.Layout();
    return true;
}

void ShowAboutBox(wxWindow* parent) {
    // Lives on the stack, so it is destroyed when this function returns.
    wxDialogEx dialog;
    if (!BuildAboutBox(dialog, parent)) return;
    ktDialogRunner::Get().RunAboutDialog(dialog);
}

}  // namespace qb
