#include "ui/widgets/resource_archive.h"

#include <memory>
#include <string>
#include <vector>

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/stdpaths.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include "ui/widgets/image_fs.h"
#include "ui/widgets/xml_resource_ex.h"

namespace qb {

namespace {

struct OpenArchiveState {
    wxString path;
    std::vector<wxString> loadedLayouts;  // locations as given to the resource object
    // The pictures and cursors are read through one file system for as long as the
    // archive is open: each file system reads the archive's table of contents anew,
    // which costs more than reading a small picture.
    std::unique_ptr<wxFileSystem> pictures;
};

OpenArchiveState& ArchiveState() {
    static OpenArchiveState state;
    return state;
}

void InstallArchiveFileSystem() {
    static bool installed = false;
    if (installed) return;
    wxFileSystem::AddHandler(new wxArchiveFSHandler);
    // The codec may have installed them already; adding them twice only logs complaints.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxInitAllImageHandlers();
    installed = true;
}

wxString ArchiveEntryLocation(const wxString& archivePath, const wxString& entry) {
    return wxFileSystem::FileNameToURL(wxFileName(archivePath)) + wxS("#zip:") + entry;
}

wxString DamagedArchiveMessage(const wxString& path, const wxString& detail) {
    return wxString::Format(_("The resource archive \"%s\" is damaged (%s). "
                              "Please install the program again."),
                            path, detail);
}

// A layout at the archive's top level: its entry name and its text.
struct LayoutEntry {
    wxString name;
    std::string text;
};

// Reads every entry of the archive to its end, which makes the zip reader check
// each entry's CRC, and keeps the layouts at its top level with their text.
wxString CheckArchive(const wxString& path, std::vector<LayoutEntry>& layouts) {
    if (!wxFileName::FileExists(path)) {
        return wxString::Format(_("The resource archive \"%s\" is missing. "
                                  "Please install the program again."),
                                path);
    }
    wxFFileInputStream file(path);
    if (!file.IsOk()) {
        return wxString::Format(_("The resource archive \"%s\" cannot be read."), path);
    }
    wxZipInputStream zip(file);
    if (!zip.IsOk()) return DamagedArchiveMessage(path, _("not a zip archive"));
    std::unique_ptr<wxZipEntry> entry;
    int entries = 0;
    char buffer[16384];
    while (entry.reset(zip.GetNextEntry()), entry) {
        ++entries;
        const wxString name = entry->GetName(wxPATH_UNIX);
        const bool layout = !entry->IsDir() && name.Lower().EndsWith(wxS(".xrc")) && !name.Contains(wxS("/"));
        std::string text;
        while (zip.IsOk() && !zip.Eof()) {
            zip.Read(buffer, sizeof buffer);
            if (layout) text.append(buffer, zip.LastRead());
        }
        if (zip.GetLastError() == wxSTREAM_READ_ERROR) {
            return DamagedArchiveMessage(path, wxString::Format(_("entry \"%s\" cannot be read"), name));
        }
        if (layout) layouts.push_back({name, std::move(text)});
    }
    if (zip.GetLastError() == wxSTREAM_READ_ERROR) {
        return DamagedArchiveMessage(path, _("its table of contents cannot be read"));
    }
    if (entries == 0) return DamagedArchiveMessage(path, _("it holds no entries"));
    if (layouts.empty()) return DamagedArchiveMessage(path, _("it holds no window layouts"));
    return wxString();
}

// The layout's text as the resource object's document, under its location in the
// archive (pictures it names by relative paths are looked up beside it there). The
// text read while checking the archive is parsed here: loading the location itself
// would have the toolkit look the archive through again for every layout.
bool LoadLayout(wxXmlResourceEx& resource, const LayoutEntry& layout, const wxString& location) {
    wxLogNull quiet;
    auto document = std::make_unique<wxXmlDocument>();
    wxMemoryInputStream text(layout.text.data(), layout.text.size());
    if (!document->Load(text, wxS("UTF-8")) || !document->IsOk()) return false;
    // The resource object takes the document, also when it refuses it.
    return resource.LoadDocument(document.release(), location);
}

}  // namespace

wxString DefaultResourceArchivePath() {
    const wxFileName program(wxStandardPaths::Get().GetExecutablePath());
    return wxFileName(program.GetPath(), wxS("res.zip")).GetFullPath();
}

wxString OpenResourceArchive(const wxString& path) {
    const wxString absolute = wxFileName(path).GetAbsolutePath();
    std::vector<LayoutEntry> layouts;
    wxString error;
    {
        wxLogNull quiet;  // the zip reader's own complaints are summed up in our message
        error = CheckArchive(absolute, layouts);
    }
    if (!error.empty()) return error;

    InstallArchiveFileSystem();
    CloseResourceArchive();
    wxXmlResourceEx* resource = wxXmlResourceEx::Get();
    OpenArchiveState& state = ArchiveState();
    for (const LayoutEntry& layout : layouts) {
        const wxString location = ArchiveEntryLocation(absolute, layout.name);
        if (!LoadLayout(*resource, layout, location)) {
            resource->Unload(location);
            CloseResourceArchive();
            return DamagedArchiveMessage(
                absolute, wxString::Format(_("the window layout \"%s\" cannot be read"), layout.name));
        }
        state.loadedLayouts.push_back(location);
    }
    state.path = absolute;
    state.pictures = std::make_unique<wxFileSystem>();
    return wxString();
}

void CloseResourceArchive() {
    OpenArchiveState& state = ArchiveState();
    if (!state.loadedLayouts.empty()) {
        wxXmlResourceEx* resource = wxXmlResourceEx::Get();
        for (const wxString& location : state.loadedLayouts) resource->Unload(location);
    }
    state.loadedLayouts.clear();
    state.path.clear();
    state.pictures.reset();
}

wxString OpenResourceArchivePath() { return ArchiveState().path; }

wxString ResourceLocation(const wxString& entry) {
    const wxString& path = ArchiveState().path;
    return path.empty() ? wxString() : ArchiveEntryLocation(path, entry);
}

wxImage LoadResourceImage(const wxString& entry) {
    OpenArchiveState& state = ArchiveState();
    wxImageFS image;
    const wxString location = ResourceLocation(entry);
    if (location.empty() || !state.pictures || !image.LoadFrom(*state.pictures, location, wxBITMAP_TYPE_ANY, -1))
        return wxImage();
    return image;
}

wxBitmap LoadResourceBitmap(const wxString& entry) {
    const wxImage image = LoadResourceImage(entry);
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

wxCursor LoadResourceCursor(const wxString& entry, int hotX, int hotY) {
    wxImage image = LoadResourceImage(entry);
    if (!image.IsOk()) return wxCursor(wxCURSOR_ARROW);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, hotX);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, hotY);
    return wxCursor(image);
}

}  // namespace qb
