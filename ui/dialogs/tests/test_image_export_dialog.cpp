// The image export dialog built from the resource archive, with its save dialog, message
// boxes and modal run answered by the test: the file and type it resolves, the resolution
// it refuses, and the settings it remembers in the configuration.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ui/dialogs/image_export_dialog.h"
#include "ui/widgets/resource_archive.h"

namespace qb {
namespace {

// Runs ktImageExportDialog from start to finish with its three interactive steps replaced by
// scripted answers. A test queues SaveAnswer entries, may set a typed DPI and a modal answer, then
// calls Execute, which reaches the overrides; they feed the answers in and record what was asked
// or reported. The fixture gives each test an empty configuration file of its own, installed as
// the global wxConfig object, so remembered settings neither come from nor reach the real ones.
// Restart swaps in a new object on the same file to show what was really written there.
struct SaveAnswer {
    wxString path;  // empty: cancel
    int filter = 0;
};

class ScriptedImageExportDialog : public ktImageExportDialog {
public:
    using ktImageExportDialog::ktImageExportDialog;

    // Consumed from the front, one per save dialog. An empty queue counts as cancel, so a dialog
    // that asks more often than the test planned ends instead of looping.
    std::deque<SaveAnswer> saveAnswers;
    struct SaveShown {
        wxString folder;
        wxString file;
        int filter;
    };
    // What the dialog proposed on each showing, recorded even when the answer is cancel.
    std::vector<SaveShown> saveDialogs;
    std::vector<wxString> errors;
    // Runs parallel to errors: the same index belongs to the same message box.
    std::vector<wxString> captions;
    // The DPI typed before OK is pressed; none leaves the field as loaded.
    std::optional<wxString> typedDpi;
    int modalAnswer = wxID_OK;

protected:
    bool ShowSaveDialog(const wxString& /*message*/, const wxString& folder, const wxString& file,
                        const wxString& /*wildcard*/, int filterIndex, wxString& path, int& chosenFilter) override {
        saveDialogs.push_back({folder, file, filterIndex});
        // A cancel leaves path and chosenFilter untouched and stays in the queue, so further
        // requests would be cancelled too.
        if (saveAnswers.empty() || saveAnswers.front().path.empty()) return false;
        path = saveAnswers.front().path;
        chosenFilter = saveAnswers.front().filter;
        // Popped only after both fields are copied out, since front() refers into the queue.
        saveAnswers.pop_front();
        return true;
    }
    void ShowError(const wxString& message, const wxString& caption) override {
        errors.push_back(message);
        captions.push_back(caption);
    }
    int RunModal() override {
        // Typing happens here because Execute has loaded the field by now and would not overwrite
        // it. ChangeValue, unlike SetValue, sends no text event.
        if (typedDpi) GetDpiField()->ChangeValue(*typedDpi);
        // OK is answered whatever was typed, so refusing a resolution is left entirely to Execute.
        return modalAnswer;
    }
};

class ImageExportDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty string means the archive opened; otherwise it holds the reason, which the
        // assertion prints.
        const wxString error = OpenResourceArchive(wxString::FromUTF8(QB_TEST_RES_ZIP));
        ASSERT_TRUE(error.empty()) << error;
        configPath = wxFileName::CreateTempFileName("qb-image-export");
        // Set returns the object it replaces without deleting it, so the fixture owns neither
        // lightly: the old one must be reinstated and the new one deleted.
        previousConfig = wxConfigBase::Set(MakeConfig());
        parent = new wxFrame(nullptr, wxID_ANY, wxS("parent"));
    }
    void TearDown() override {
        // Set now hands back the test's own configuration for deletion. Its destructor may still
        // flush to the file, so the file is removed afterwards.
        delete wxConfigBase::Set(previousConfig);
        parent->Destroy();
        wxRemoveFile(configPath);
    }
    wxConfigBase* MakeConfig() const {
        // With only the local file in use and no global one named, nothing but configPath supplies
        // entries.
        return new wxFileConfig(wxS("qb"), wxEmptyString, configPath, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    }
    // The configuration as a new start of the program reads it.
    void Restart() { delete wxConfigBase::Set(MakeConfig()); }

    wxString configPath;
    wxConfigBase* previousConfig = nullptr;
    wxFrame* parent = nullptr;
};

TEST_F(ImageExportDialogTest, TheFirstRunOffersSeventyTwoDotsPerInchAndTheFirstType) {
    ScriptedImageExportDialog dialog(parent);
    // A default SaveAnswer has an empty path, so the save dialog is cancelled; the DPI field must
    // nevertheless be loaded already.
    dialog.saveAnswers.push_back({});
    EXPECT_FALSE(dialog.Execute());
    ASSERT_EQ(dialog.saveDialogs.size(), 1U);
    EXPECT_EQ(dialog.saveDialogs[0].filter, 0);
    EXPECT_EQ(dialog.GetDpiField()->GetValue(), "72");
    EXPECT_EQ(dialog.GetDpi(), 72);
}

TEST_F(ImageExportDialogTest, TheChosenNameDecidesTheTypeAndTheChoiceIsRemembered) {
    const struct {
        const char* path;
        int filter;
        int type;
        const char* label;
        const char* exported;
    } cases[] = {
        {"/tmp/picture.PNG", 3, 3, "PNG file (*.png)", "/tmp/picture.PNG"},
        // The typed extension wins over the filter.
        {"/tmp/picture.jpg", 3, 1, "JPEG file (*.jpg)", "/tmp/picture.jpg"},
        {"/tmp/photo.jpeg", 0, 1, "JPEG file (*.jpg)", "/tmp/photo.jpeg"},
        // A name without an extension takes the filter's.
        {"/tmp/plain", 2, 2, "TIFF file (*.tif)", "/tmp/plain.tif"},
    };
    // The rounds share one configuration file, so each starts from the type and DPI the previous
    // one left. For /tmp/picture.jpg with filter 3, the extension gives type 1; /tmp/plain with
    // filter 2 has none, so it gets type 2 and becomes /tmp/plain.tif.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ScriptedImageExportDialog dialog(parent);
        dialog.saveAnswers.push_back({c.path, c.filter});
        dialog.typedDpi = wxS("300");
        ASSERT_TRUE(dialog.Execute());
        EXPECT_EQ(dialog.GetTypeIndex(), c.type);
        EXPECT_EQ(dialog.GetTypeLabel()->GetLabel(), c.label);
        EXPECT_EQ(dialog.GetFilePath(), c.exported);
        EXPECT_EQ(dialog.GetDpi(), 300);
        EXPECT_TRUE(dialog.errors.empty());

        // The new configuration reads the file before the old object is deleted, so the old
        // destructor's flush comes too late to help: the values below are found only if the dialog
        // had already flushed them.
        Restart();
        EXPECT_EQ(wxConfigBase::Get()->Read("/ImageExport/DPI"), "300");
        // The default of -1 matches no type, so a missing entry cannot pass for a stored one.
        EXPECT_EQ(wxConfigBase::Get()->ReadLong("/ImageExport/ImageType", -1), c.type);
        // The next dialog opens with the remembered choice.
        ScriptedImageExportDialog next(parent);
        // Cancelling is enough here, since the remembered filter and DPI are visible before any
        // file is chosen.
        next.saveAnswers.push_back({});
        EXPECT_FALSE(next.Execute());
        EXPECT_EQ(next.saveDialogs.at(0).filter, c.type);
        EXPECT_EQ(next.GetDpiField()->GetValue(), "300");
    }
}

TEST_F(ImageExportDialogTest, AnUnknownExtensionIsNamedAndTheSaveDialogAsksAgainWithoutIt) {
    ScriptedImageExportDialog dialog(parent);
    dialog.saveAnswers.push_back({"/tmp/picture.gif", 3});
    dialog.saveAnswers.push_back({"/tmp/picture.png", 3});
    ASSERT_TRUE(dialog.Execute());
    ASSERT_EQ(dialog.errors.size(), 1U);
    EXPECT_EQ(dialog.errors[0], "Invalid file type (*.gif)");
    EXPECT_EQ(dialog.captions[0], "Image Export Error");
    ASSERT_EQ(dialog.saveDialogs.size(), 2U);
    // The second request keeps the folder and the bare name, so picture.gif comes back as picture.
    EXPECT_EQ(dialog.saveDialogs[1].file, "picture");
    EXPECT_EQ(dialog.saveDialogs[1].folder, "/tmp");
    EXPECT_EQ(dialog.GetFilePath(), "/tmp/picture.png");
}

TEST_F(ImageExportDialogTest, AResolutionOutsideItsRangeKeepsTheDialogOpen) {
    const struct {
        const char* typed;
        bool accepted;
    } cases[] = {{"0", false}, {"10001", false}, {"dpi", false}, {"", false}, {"1", true}, {"10000", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedImageExportDialog dialog(parent);
        // A valid file is chosen in each round, leaving the resolution as the sole reason for a
        // refusal. The values 1 and 10000 are the accepted ends of the range, 0 and 10001 their
        // nearest neighbours outside.
        dialog.saveAnswers.push_back({"/tmp/picture.png", 3});
        dialog.typedDpi = wxString(c.typed);
        EXPECT_EQ(dialog.Execute(), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(dialog.errors.empty());
        } else {
            ASSERT_EQ(dialog.errors.size(), 1U);
            EXPECT_EQ(dialog.errors[0], "DPI must be an integer from 1 to 10000\n");
            EXPECT_EQ(dialog.captions[0], "DPI Error");
        }
    }
}

TEST_F(ImageExportDialogTest, CancellingTheDialogExportsNothingAndRemembersNothing) {
    ScriptedImageExportDialog dialog(parent);
    dialog.saveAnswers.push_back({"/tmp/picture.png", 3});
    dialog.typedDpi = wxS("600");
    // File and resolution are both valid, so the cancelled modal run alone must stop the export
    // and the saving.
    dialog.modalAnswer = wxID_CANCEL;
    EXPECT_FALSE(dialog.Execute());
    Restart();
    EXPECT_FALSE(wxConfigBase::Get()->HasEntry("/ImageExport/DPI"));
}

TEST_F(ImageExportDialogTest, ALongPathIsShownShortenedAndExportedWhole) {
    // wxString takes the character first and the count second, the reverse of std::string. The
    // path comes to 5 + 200 + 11 = 216 characters.
    const wxString path = "/tmp/" + wxString('f', 200) + "/figure.png";
    ScriptedImageExportDialog dialog(parent);
    dialog.saveAnswers.push_back({path, 3});
    ASSERT_TRUE(dialog.Execute());
    const wxString shown = dialog.GetFileLabel()->GetLabel();
    EXPECT_NE(shown.Find("..."), wxNOT_FOUND);
    EXPECT_LT(shown.length(), path.length());
    // The shortening may affect the label only; the path handed on for export has to stay
    // complete.
    EXPECT_EQ(dialog.GetFilePath(), path);
}

}  // namespace
}  // namespace qb
