// Files dropped on the started program's window, through the window's own drop target:
// a figure opens as a document, a picture becomes a picture box of the current figure,
// and a file that is neither is refused with a message naming it. And a file named as a
// figure that is none, opened every way a user opens a file: the program says so once
// and goes on as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <new>

#include <wx/image.h>
#include <wx/toplevel.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "app/gui/tests/window_road.h"
#include "app/shell/drop_target.h"
#include "doc/file/doc_file_io.h"
#include "doc/items/boxes/picture.h"

namespace qb::gui_test {
namespace {

class FileDropTest : public WindowRoadFixture {
protected:
    void SetUp() override {
        WindowRoadFixture::SetUp();
        ASSERT_NE(Start(), nullptr);
        target = dynamic_cast<ktDropTarget*>(g_mainFrame->GetDropTarget());
        ASSERT_NE(target, nullptr) << "the window takes dropped files";
    }
    void Drop(std::initializer_list<wxString> paths) {
        wxArrayString files;
        for (const wxString& path : paths) files.push_back(path);
        EXPECT_TRUE(target->OnDropFiles(10, 10, files));
        PumpFor(std::chrono::milliseconds(50));
    }
    wxString Picture(const char* name) {
        wxImage image(40, 30);
        image.SetRGB(wxRect(0, 0, 40, 30), 200, 30, 30);
        const wxString path = PathOf(name);
        EXPECT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
        return path;
    }
    wxString TextFile(const char* name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return PathOf(name);
    }
    std::size_t OpenDocuments() { return Manager().GetDocuments().size(); }

    ktDropTarget* target = nullptr;
};

TEST_F(FileDropTest, AFigureOpensAndPicturesGoIntoTheCurrentFigureEachAsAStep) {
    const std::filesystem::path figure = folder / "triangle.qb";
    std::filesystem::copy_file(std::string(QB_SOURCE_DIR) + "/samples/constrained-triangle.qb", figure);
    const std::size_t before = OpenDocuments();
    Drop({wxString(figure.wstring())});
    ASSERT_EQ(OpenDocuments(), before + 1);
    ASSERT_NE(CurrentView(), nullptr);
    EXPECT_EQ(wxFileName(CurrentView()->GetDoc()->GetFilename()).GetFullName(), wxS("triangle.qb"));
    EXPECT_TRUE(runner->shown.empty());

    ktDoc* document = CurrentView()->GetDoc();
    const std::size_t steps = document->GetCommandProcessor()->GetCount();
    const std::size_t pictures = AllOf<ktPicture>(*document).size();
    // The letter case of the extension does not matter; each picture is its own step.
    Drop({Picture("A.PNG"), Picture("b.png")});
    EXPECT_EQ(AllOf<ktPicture>(*document).size(), pictures + 2);
    const std::vector<wxString> names = document->GetCommandProcessor()->GetNames();
    ASSERT_GE(names.size(), steps + 2);
    EXPECT_EQ(names[names.size() - 1], wxS("Paste Image"));
    EXPECT_EQ(names[names.size() - 2], wxS("Paste Image"));
    EXPECT_EQ(MenuLabel(wxID_UNDO), wxS("Undo Paste Image"));
    SaveCanvasPicture("app-gui", "dropped-pictures");
    Choose("wxID_UNDO");
    EXPECT_EQ(AllOf<ktPicture>(*CurrentView()->GetDoc()).size(), pictures + 1) << "one undo takes one picture back";
    EXPECT_TRUE(runner->shown.empty());
}

TEST_F(FileDropTest, WhatIsNeitherAFigureNorAReadablePictureIsNamedInAMessage) {
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"notes.txt", "hello", "it is neither a figure nor a picture"},
        {"photo.jpeg", "x", "it is neither a figure nor a picture"},
        {"README", "x", "it is neither a figure nor a picture"},
        {"broken.png", "not a picture", "the picture could not be read"},
        // A few bytes declaring 26000 x 26000 pixels: refused from the header, never decoded.
        {"huge.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x65\x90\0\0\x65\x90\x08\x06\0\0\0", 29),
         "the picture is too large: it declares 26000 x 26000 pixels, and a picture may have at most 16384 pixels a "
         "side and 67108864 pixels in all"},
    };
    const std::size_t documents = OpenDocuments();
    for (const auto& c : cases) {
        runner->shown.clear();
        Drop({TextFile(c.name, c.text)});
        ASSERT_EQ(runner->shown.size(), 1u) << c.name;
        EXPECT_EQ(runner->shown[0].message,
                  wxString::Format(wxS("\"%s\" was not opened: %s."), c.name, c.reason));
        EXPECT_EQ(runner->shown[0].caption, wxS("Quillaby"));
    }
    EXPECT_EQ(OpenDocuments(), documents);
    // Several refused files make one message; the good one among them still opens.
    runner->shown.clear();
    Drop({PathOf("notes.txt"), Picture("fine.png"), PathOf("README")});
    ASSERT_EQ(runner->shown.size(), 1u);
    EXPECT_NE(runner->shown[0].message.Find(wxS("notes.txt")), wxNOT_FOUND);
    EXPECT_NE(runner->shown[0].message.Find(wxS("README")), wxNOT_FOUND);
    EXPECT_EQ(runner->shown[0].message.Find(wxS("fine.png")), wxNOT_FOUND);
    EXPECT_EQ(AllOf<ktPicture>(*CurrentView()->GetDoc()).size(), 1u);
}

// A figure in a form the program does not read is still handed to the document manager,
// which says so; the drop target does not judge it by the readers installed.
TEST_F(FileDropTest, AFigureInAFormNotReadHereIsReportedByTheDocumentManager) {
    const std::size_t documents = OpenDocuments();
    for (const char* name : {"sibling.xtw", "figure.XML"}) {
        runner->shown.clear();
        Drop({TextFile(name, "<figure/>")});
        ASSERT_EQ(runner->shown.size(), 1u) << name;
        EXPECT_EQ(runner->shown[0].message, wxS("Sorry, the format for this file is unknown.")) << name;
    }
    EXPECT_EQ(OpenDocuments(), documents);
}

TEST_F(FileDropTest, APictureWithNoFigureOpenIsRefusedWithItsReason) {
    while (Manager().GetCurrentDocument()) ASSERT_TRUE(Manager().CloseDocument(Manager().GetCurrentDocument(), true));
    runner->shown.clear();
    Drop({Picture("c.png")});
    ASSERT_EQ(runner->shown.size(), 1u);
    EXPECT_EQ(runner->shown[0].message, wxS("\"c.png\" was not opened: a picture needs an open figure to go into."));
}

// Files that carry a figure's extension but are no figure, each opened by the command
// line, File > Open and a drop, with no figure open, with a figure open and with only the
// new empty figure: one message each, and the program stays as it was, its window up and
// its figures open, ready for the next command.
class NotAFigureTest : public WindowRoadFixture {
protected:
    // The files, as a user meets them: what they are called and what they hold.
    void MakeFiles() {
        std::ofstream(folder / "notes.qb") << "These are notes, not a figure.";
        wxImage image(20, 20);
        image.SaveFile(PathOf("picture.qb"), wxBITMAP_TYPE_PNG);
        std::ofstream(folder / "empty.qb");
        const std::filesystem::path sample = std::string(QB_SOURCE_DIR) + "/samples/constrained-triangle.qb";
        std::filesystem::copy_file(sample, folder / "figure.qb");
        // A figure cut short, as by a copy that stopped half-way.
        std::filesystem::copy_file(sample, folder / "cut.qb");
        std::filesystem::resize_file(folder / "cut.qb", std::filesystem::file_size(sample) / 2);
        {
            // A workbook given a figure's name.
            wxFileOutputStream out(PathOf("book.qb"));
            wxZipOutputStream zip(out);
            zip.PutNextEntry(wxS("figure.qb"));
            wxFileInputStream in(PathOf("figure.qb"));
            zip.Write(in);
            zip.Close();
        }
    }
    static constexpr const char* kFiles[] = {"notes.qb", "picture.qb", "empty.qb", "cut.qb", "book.qb"};

    std::vector<wxString> OpenFileNames() {
        std::vector<wxString> names;
        for (ktDoc* document : Manager().GetDocuments()) names.push_back(document->GetUserReadableName());
        return names;
    }
    // After the refusal: one message naming the file, the window up and the figures as
    // they were; and a new figure can still be made from the menu.
    void ExpectRefusedAndGoingOn(const char* file, const std::string& how, const std::vector<wxString>& figures) {
        PumpFor(std::chrono::milliseconds(150));
        ASSERT_NE(g_mainFrame, nullptr) << how;
        EXPECT_TRUE(g_mainFrame->IsShown()) << how;
        EXPECT_FALSE(g_mainFrame->IsBeingDeleted()) << how;
        EXPECT_NE(wxTopLevelWindows.Find(g_mainFrame), nullptr) << how;
        ASSERT_EQ(runner->shown.size(), 1u) << how;
        EXPECT_NE(runner->shown[0].message.Find(wxString::FromUTF8(file)), wxNOT_FOUND)
            << how << ": " << runner->shown[0].message;
        EXPECT_EQ(OpenFileNames(), figures) << how;
        EXPECT_EQ(Manager().GetCurrentView() != nullptr, !figures.empty()) << how;
        const std::size_t count = figures.size();
        Choose("wxID_NEW");
        EXPECT_EQ(Manager().GetDocuments().size(), count + 1) << how;
    }
};

TEST_F(NotAFigureTest, IsRefusedOnceEveryWayItIsOpenedAndTheProgramGoesOn) {
    ASSERT_NE(Start(), nullptr);
    MakeFiles();
    for (const char* file : kFiles) {
        // The command line, alone and after a figure.
        for (const bool withFigure : {false, true}) {
            Stop();
            runner->shown.clear();
            std::vector<wxString> arguments;
            if (withFigure) arguments.push_back(PathOf("figure.qb"));
            arguments.push_back(PathOf(file));
            ASSERT_NE(Start(arguments), nullptr);
            ExpectRefusedAndGoingOn(file, std::string("command line ") + (withFigure ? "after a figure " : "") + file,
                                    withFigure ? std::vector<wxString>{wxS("figure.qb")} : std::vector<wxString>{});
        }
        // File > Open and a drop, with nothing open, a figure open and the empty figure.
        for (const char* state : {"nothing", "figure", "empty"}) {
            for (const bool drop : {false, true}) {
                ASSERT_TRUE(Manager().CloseDocuments(true));
                if (std::string(state) == "empty") {
                    ASSERT_NE(Manager().CreateDocument(wxString(), wxDocManagerEx::kDocNew), nullptr);
                }
                if (std::string(state) == "figure") {
                    ASSERT_NE(Manager().CreateDocument(PathOf("figure.qb"), wxDocManagerEx::kDocSilent), nullptr);
                }
                PumpFor(std::chrono::milliseconds(50));
                const std::vector<wxString> before = OpenFileNames();
                runner->shown.clear();
                const std::string how = std::string(drop ? "dropped on " : "File > Open with ") + state + " " + file;
                if (drop) {
                    auto* target = dynamic_cast<ktDropTarget*>(g_mainFrame->GetDropTarget());
                    ASSERT_NE(target, nullptr);
                    wxArrayString files;
                    files.push_back(PathOf(file));
                    target->OnDropFiles(10, 10, files);
                } else {
                    const wxString path = PathOf(file);
                    Manager().SetFileChooser([path](bool, const wxString&, const wxString&) { return path; });
                    Choose("wxID_OPEN");
                }
                ExpectRefusedAndGoingOn(file, how, before);
            }
        }
    }
}

// A failure while a dropped figure is read (here: no memory for it) is handled as a
// failed command's, with its message; it never leaves through the window system's drop
// callback, which would end the program without a word.
class FailingOpenIO final : public ktDocFileIO {
public:
    bool PreScanAngleMode(ktDoc&, const wxString&, bool, bool&) override { throw std::bad_alloc(); }
};

TEST_F(FileDropTest, AFailureWhileADroppedFigureIsReadIsReportedAndTheProgramGoesOn) {
    const std::filesystem::path figure = folder / "triangle.qb";
    std::filesystem::copy_file(std::string(QB_SOURCE_DIR) + "/samples/constrained-triangle.qb", figure);
    const std::shared_ptr<ktDocIO> standard = ktDocIO::GetDefault();
    ktDocIO::SetDefault(std::make_shared<FailingOpenIO>());
    const std::size_t before = OpenDocuments();
    runner->shown.clear();
    wxArrayString files;
    files.push_back(wxString(figure.wstring()));
    bool dropped = false;
    EXPECT_NO_THROW(dropped = target->OnDropFiles(10, 10, files));
    ktDocIO::SetDefault(standard);
    EXPECT_TRUE(dropped);
    // The message comes from the event loop, which a loaded machine may take a while to
    // reach: waited for, not a fixed pause.
    PumpUntil([this] { return !runner->shown.empty(); }, std::chrono::seconds(5));
    PumpFor(std::chrono::milliseconds(50));
    ASSERT_EQ(runner->shown.size(), 1u);
    EXPECT_NE(runner->shown[0].message.Find(wxS("a lack of memory")), wxNOT_FOUND) << runner->shown[0].message;
    EXPECT_EQ(OpenDocuments(), before);
    ASSERT_NE(g_mainFrame, nullptr);
    EXPECT_TRUE(g_mainFrame->IsShown());
    // The next drop opens the figure.
    Drop({wxString(figure.wstring())});
    EXPECT_EQ(OpenDocuments(), before + 1);
}

}  // namespace
}  // namespace qb::gui_test
