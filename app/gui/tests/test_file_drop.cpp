// Files dropped on the started program's window, through the window's own drop target:
// a figure opens as a document, a picture becomes a picture box of the current figure,
// and a file that is neither is refused with a message naming it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <wx/image.h>

#include "app/gui/tests/window_road.h"
#include "app/shell/drop_target.h"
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
    wxString TextFile(const char* name, const char* text) {
        std::ofstream(folder / name) << text;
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
        const char* text;
        const char* reason;
    } cases[] = {
        {"notes.txt", "hello", "it is neither a figure nor a picture"},
        {"photo.jpeg", "x", "it is neither a figure nor a picture"},
        {"README", "x", "it is neither a figure nor a picture"},
        {"broken.png", "not a picture", "the picture could not be read"},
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

TEST_F(FileDropTest, APictureWithNoFigureOpenIsRefusedWithItsReason) {
    while (Manager().GetCurrentDocument()) ASSERT_TRUE(Manager().CloseDocument(Manager().GetCurrentDocument(), true));
    runner->shown.clear();
    Drop({Picture("c.png")});
    ASSERT_EQ(runner->shown.size(), 1u);
    EXPECT_EQ(runner->shown[0].message, wxS("\"c.png\" was not opened: a picture needs an open figure to go into."));
}

}  // namespace
}  // namespace qb::gui_test
