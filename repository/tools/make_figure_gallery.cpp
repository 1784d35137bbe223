// make_figure_gallery: writes the gallery file the program ships, FigureGallery.db.
//
//   make_figure_gallery <schema.sql> <seeds.tsv> <samples folder> <res.zip> <output.db>
//
// The tables come from the schema script; each seed line names a sample document of the
// project, the category it is filed in and its title, header and footer. Every figure is
// opened in a real view of a real document, as the program opens it, so its pictures are
// the view's own rendering (688 by 585 pixels, then half and a quarter of that) and its
// content is what Copy puts on the clipboard. The file is written beside the target and
// renamed only when complete, so a failed build leaves no half-made gallery behind.
//
// It draws, so it needs a display; the build runs it under a virtual X server.

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/textfile.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include "doc/codec/base64.h"
#include "doc/codec/md5_digest.h"
#include "doc/file/doc_file_io.h"
#include "doc/model/doc.h"
#include "doc/model/doc_frame_services.h"
#include "doc/model/results/background_evaluate_cancel.h"
#include "doc/model/results/background_evaluate.h"
#include "repository/local_figure_repository.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_services.h"
#include "ui/drawview/notebook_view_frame.h"

namespace qb {
namespace {

// The size of a gallery figure's full picture; the gallery keeps half and a quarter too.
constexpr int kPictureWidth = 688;
constexpr int kPictureHeight = 585;

struct GallerySeed {
    wxString sample;    // file name in the samples folder
    wxString category;  // "/Triangles"
    wxString name;
    wxString header;
    wxString footer;
};

// The seed list: one figure a line, five fields separated by tabs; "#" starts a comment.
bool ReadSeeds(const wxString& path, std::vector<GallerySeed>& seeds, wxString& problem) {
    wxTextFile file;
    if (!file.Open(path, wxConvUTF8)) {
        problem = wxS("cannot read the seed list ") + path;
        return false;
    }
    for (size_t i = 0; i < file.GetLineCount(); ++i) {
        const wxString line = file.GetLine(i);
        if (line.empty() || line.StartsWith(wxS("#"))) continue;
        const wxArrayString fields = wxStringTokenize(line, wxS("\t"), wxTOKEN_RET_EMPTY_ALL);
        if (fields.size() != 5 || !fields[1].StartsWith(wxS("/"))) {
            problem = wxString::Format(wxS("line %zu of the seed list needs five fields and a category path"), i + 1);
            return false;
        }
        seeds.push_back({fields[0], fields[1], fields[2], fields[3], fields[4]});
    }
    return true;
}

bool ReadFileBytes(const wxString& path, std::vector<unsigned char>& bytes) {
    wxFFile file(path, wxS("rb"));
    if (!file.IsOpened()) return false;
    bytes.resize(static_cast<size_t>(file.Length()));
    return file.Read(bytes.data(), bytes.size()) == bytes.size();
}

// A new, empty gallery file with the schema's tables.
bool CreateGalleryFile(const wxString& schemaPath, const wxString& path, wxString& problem) {
    wxString schema;
    wxFFile script(schemaPath, wxS("rb"));
    if (!script.IsOpened() || !script.ReadAll(&schema, wxConvUTF8)) {
        problem = wxS("cannot read the schema ") + schemaPath;
        return false;
    }
    sqlite3* database = nullptr;
    const int opened = sqlite3_open_v2(path.utf8_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    char* error = nullptr;
    const bool made = opened == SQLITE_OK && sqlite3_exec(database, schema.utf8_str(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!made) problem = wxS("cannot make the tables: ") + wxString::FromUTF8(error ? error : sqlite3_errmsg(database));
    sqlite3_free(error);
    sqlite3_close(database);
    return made;
}

void PumpEvents() {
    wxTheApp->ProcessPendingEvents();
    wxYield();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Runs the toolkit's events until the condition holds; false after ten seconds.
template <class Condition>
bool PumpEventsUntil(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        PumpEvents();
    }
    return true;
}

// Passes the document's "update the views" on to the one view.
class GalleryDocumentServices : public ktDocFrameServices {
public:
    void UpdateAllViews(ktDoc&) override {
        if (view) view->OnUpdate(nullptr);
    }
    void ShowMessage(const wxString& message, const wxString& caption) override {
        std::fprintf(stderr, "make_figure_gallery: %s: %s\n", static_cast<const char*>(caption.utf8_str()),
                     static_cast<const char*>(message.utf8_str()));
    }
    ktView* view = nullptr;
};

// One sample opened, drawn and copied into a gallery entry.
bool MakeFigure(const GallerySeed& seed, const wxString& samplesFolder, const wxString& scratchPicture,
                ktRepositoryFigure& figure, wxString& problem) {
    // The canvas is drawn in a frame holding nothing but the notebook of document pages.
    auto* frame = new ktNotebookViewFrame(wxS("Gallery"), wxSize(kPictureWidth + 40, kPictureHeight + 80));
    frame->Show();
    auto services = std::make_shared<GalleryDocumentServices>();
    ktDoc document;
    document.SetFrameServices(services);
    document.SetDocIO(std::make_shared<ktDocFileIO>());
    auto view = std::make_unique<ktDrawView>();
    services->view = view.get();
    const auto close = [&] {
        services->view = nullptr;
        view.reset();
        frame->Destroy();
        // The frame goes at the next idle time: before the next figure's frame is made.
        PumpEventsUntil([] { return wxTopLevelWindows.empty(); });
    };

    const wxString sample = samplesFolder + wxS("/") + seed.sample;
    if (!document.OnOpenDocument(sample)) {
        problem = wxS("cannot open the sample ") + sample;
        close();
        return false;
    }
    if (!view->OnCreate(&document, 0)) {
        problem = wxS("cannot show the sample ") + sample;
        close();
        return false;
    }
    ktCanvas* canvas = view->GetCanvas();
    canvas->Refresh();
    // The first paint places the figure on the paper; the symbolic values finish before
    // the picture is taken, so it shows them typeset.
    const bool placed = PumpEventsUntil([canvas] { return canvas->GetTransform()->IsResolutionSet(); }) &&
                        PumpEventsUntil([] { return GetRunningEvaluationCount() == 0; });
    // The canvas takes the picture's size, so the picture is the canvas at the screen's
    // scale; then the whole figure is fitted in, whatever part of the paper the file showed.
    const wxSize pictureSize(kPictureWidth, kPictureHeight);
    bool sized = false;
    for (int attempt = 0; attempt < 5 && !sized; ++attempt) {
        // The layout settles a few events after each change of the frame's size.
        frame->SetSize(frame->GetSize() + pictureSize - canvas->GetClientSize());
        for (int i = 0; i < 20; ++i) PumpEvents();
        sized = canvas->GetClientSize() == pictureSize;
    }
    if (placed) view->ZoomToFit();
    canvas->Refresh();
    PumpEvents();
    wxImage picture;
    if (!placed || !sized || !view->RenderCanvasRegion(picture, wxRect(pictureSize)) ||
        !picture.SaveFile(scratchPicture, wxBITMAP_TYPE_PNG) || !ReadFileBytes(scratchPicture, figure.imageBytes)) {
        problem = wxS("cannot draw the sample ") + sample;
        close();
        return false;
    }
    wxRemoveFile(scratchPicture);

    // The content is what Copy offers for the whole figure.
    document.SelectAll();
    const bool copied = document.GetDocIO()->WriteClipboardData(document, figure.clipboardData);
    close();
    if (!copied || figure.clipboardData.empty()) {
        problem = wxS("cannot copy the sample ") + sample;
        return false;
    }

    std::string base64(static_cast<size_t>(Base64::EncodedLength(static_cast<int>(figure.clipboardData.size()))), '\0');
    Base64::Encode(figure.clipboardData.data(), static_cast<int>(figure.clipboardData.size()), base64.data(),
                   static_cast<int>(base64.size()));
    figure.hashCode = MD5DigestText(wxString::FromAscii(base64.c_str()));
    figure.name = seed.name;
    figure.header = seed.header;
    figure.footer = seed.footer;
    figure.fullPath = seed.category + wxS("/");
    return true;
}

int MakeGallery(const wxArrayString& args) {
    const wxString& schema = args[1];
    const wxString& seedList = args[2];
    const wxString& samples = args[3];
    const wxString& output = args[5];
    wxString problem;
    std::vector<GallerySeed> seeds;
    if (!ReadSeeds(seedList, seeds, problem)) {
        std::fprintf(stderr, "make_figure_gallery: %s\n", static_cast<const char*>(problem.utf8_str()));
        return 1;
    }

    const wxString partial = output + wxS(".partial");
    if (wxFileExists(partial)) wxRemoveFile(partial);
    bool made = CreateGalleryFile(schema, partial, problem);
    if (made) {
        ktLocalFigureRepository gallery(false, partial);
        made = gallery.IsOpen();
        const wxString picture = partial + wxS(".png");
        for (const GallerySeed& seed : seeds) {
            if (!made) break;
            ktRepositoryFigure figure;
            made = MakeFigure(seed, samples, picture, figure, problem) && gallery.addFigureToRepository(figure, false);
            if (made) continue;
            if (problem.empty()) problem = wxS("cannot store ") + seed.name;
        }
    }
    if (!made || !wxRenameFile(partial, output, true)) {
        std::fprintf(stderr, "make_figure_gallery: %s\n",
                     static_cast<const char*>((problem.empty() ? wxS("cannot write ") + output : problem).utf8_str()));
        if (wxFileExists(partial)) wxRemoveFile(partial);
        return 1;
    }
    return 0;
}

class GalleryMakerApp : public wxApp {
public:
    bool OnInit() override {
        if (argc != 6) {
            std::fprintf(stderr,
                         "usage: make_figure_gallery <schema.sql> <seeds.tsv> <samples folder> <res.zip> <output.db>\n");
            exitCode_ = 2;
            return false;
        }
        wxInitAllImageHandlers();
        // The toolkit's complaints go to the build's output, not into a box nobody answers.
        delete wxLog::SetActiveTarget(new wxLogStderr);
        // A configuration of its own, so that nothing of the person building is read or written.
        wxStringInputStream none(wxS(""));
        delete wxConfigBase::Set(new wxFileConfig(none));
        ktBackgroundEvaluateCancel::Install();
        auto services = std::make_shared<ktDrawViewServices>();
        services->SetArchivePath(wxFileName(argv[4]).GetAbsolutePath());
        const ktScopedViewServices scope(services);
        exitCode_ = MakeGallery(argv.GetArguments());
        delete wxConfigBase::Set(nullptr);
        return false;
    }
    int GetExitCode() const { return exitCode_; }

private:
    int exitCode_ = 0;
};

}  // namespace
}  // namespace qb

int main(int argc, char** argv) {
    auto* app = new qb::GalleryMakerApp();
    wxApp::SetInstance(app);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "make_figure_gallery: no display to draw the pictures on\n");
        return 1;
    }
    app->CallOnInit();
    const int code = app->GetExitCode();
    wxEntryCleanup();
    return code;
}
