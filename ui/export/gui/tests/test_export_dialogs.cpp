// The page and applet export dialogs over a real document: the rows they offer (only
// variables whose names an applet can spell, only complete results), what OK writes back
// into the settings copy, the checks that refuse with the exact messages, and the output
// folder they remember in the configuration. The dialogs are built from the resource
// archive and answered through their own grid; a picture of the applet dialog is kept in
// export-dialogs/ of the build folder.

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include <wx/config.h>
#include <wx/dcclient.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/propgrid/propgrid.h>
#include <wx/sstream.h>

#include "ui/export/export_dialogs.h"
#include "ui/plots/dialogs/tests/output_document_support.h"
#include "ui/widgets/resource_archive.h"
#include "ui/widgets/display/tests/screen_test_support.h"

namespace qb {
namespace test_export_dialogs {

struct Shown {
    wxString message;
    wxString caption;
};

// Gives each test a document with results, a fresh folder, a parent window and a messenger that
// answers in place of message boxes, so no test waits for a user.
class ExportDialogsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const wxString error = OpenResourceArchive(wxString::FromUTF8(QB_TEST_RES_ZIP));
        ASSERT_TRUE(error.empty()) << error;
        outputs.Build();
        // The temporary file only reserves a unique name; it has to go before a folder can take
        // that name.
        folder = wxFileName::CreateTempFileName(wxS("qb-export-dialogs"));
        wxRemoveFile(folder);
        wxFileName::Mkdir(folder);
        parent = new wxFrame(nullptr, wxID_ANY, wxS("parent"));
    }
    void TearDown() override {
        // The dialogs are locals of the tests and so are already gone, which matters because the
        // parent would delete its remaining children too.
        parent->Destroy();
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }

    // Messages are recorded and answered from `answers` (wxOK when it has run out).
    template <class Dialog, class Settings>
    std::unique_ptr<Dialog> Make(Settings& settings) {
        auto dialog = std::make_unique<Dialog>(parent, &outputs.document, settings);
        // The lambda writes into the fixture, which outlives the dialogs. An answer of wxOK is not
        // wxYES, so an unexpected overwrite question counts as refused.
        dialog->SetMessenger([this](const wxString& message, const wxString& caption, long) {
            shown.push_back({message, caption});
            if (answers.empty()) return static_cast<int>(wxOK);
            const int answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        });
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        EXPECT_TRUE(dialog->Build());
        return dialog;
    }

    // Declared before the document, so it is constructed first and destroyed after it.
    results_test_support::ResultsEnvironment environment;
    output_document_test::OutputDocument outputs;
    wxString folder;
    wxFrame* parent = nullptr;
    std::vector<Shown> shown;
    std::vector<int> answers;
};

TEST_F(ExportDialogsTest, TheAppletDialogOffersVariablesAndCompleteResultsAndWritesThemBack) {
    ktAppletSettings settings;
    // The fields are name, label, control and shown; control 2 is the text box. Names without an
    // entry, such as w and d, take the defaults.
    settings.StoreInput({wxS("t"), wxS("time"), 2, true});
    settings.StoreOutput({wxS("e"), wxS("square"), 0, false});
    auto dialog = Make<ktJavaAppletGeneratorDialog>(settings);
    EXPECT_EQ(dialog->GetTitle(), wxS("Java Applet Generator"));
    // The stored entries show; the others take their defaults.
    EXPECT_EQ(dialog->FindRow(wxS("t.UI Type"))->GetValueAsString(), wxS("Text Box"));
    EXPECT_EQ(dialog->FindRow(wxS("t.Label"))->GetValueAsString(), wxS("time"));
    EXPECT_EQ(dialog->FindRow(wxS("w.UI Type"))->GetValueAsString(), wxS("Slider"));
    EXPECT_EQ(dialog->FindRow(wxS("w.Label"))->GetValueAsString(), wxS("w"));
    EXPECT_FALSE(dialog->FindRow(wxS("e.Show in Export"))->GetValue().GetBool());
    EXPECT_EQ(dialog->FindRow(wxS("e.Label"))->GetValueAsString(), wxS("square"));
    for (const char* output : {"d", "e", "f", "g"}) EXPECT_NE(dialog->FindRow(output), nullptr) << output;
    EXPECT_NE(dialog->FindRow(wxS("Inputs")), nullptr);

    // A picture of the dialog for review.
    dialog->Show();
    dialog->Raise();
    // Twenty rounds of 20 ms give the window at least 400 ms to be mapped and painted before the
    // screen is read.
    for (int i = 0; i < 20; ++i) {
        wxYield();
        wxMilliSleep(20);
    }
    wxFileName::Mkdir(wxS("export-dialogs"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    {
        const wxRect rect = dialog->GetScreenRect();
        const wxBitmap picture = screen_test_support::ReadScreenPart(rect);
        EXPECT_TRUE(picture.SaveFile(wxS("export-dialogs/java_applet_dialog.png"), wxBITMAP_TYPE_PNG));
    }
    dialog->Hide();

    // The value is the index of the choice: 0 is the slider, which comes back in the settings as
    // 1.
    ASSERT_TRUE(dialog->SetRowValue(wxS("t.UI Type"), wxVariant(0L)));
    ASSERT_TRUE(dialog->SetRowValue(wxS("e.Show in Export"), wxVariant(true)));
    ASSERT_TRUE(dialog->SetRowValue(wxS("d.Label"), wxVariant(wxS("radius"))));
    ASSERT_TRUE(dialog->SetRowValue(wxS("Output Directory"), wxVariant(folder)));
    ASSERT_TRUE(dialog->SetRowValue(wxS("Applet Name"), wxVariant(wxS("Circle"))));
    ASSERT_TRUE(dialog->Accept());
    // The folder is new, so there is no Circle.java to ask about.
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(settings.GetName(), wxS("Circle"));
    // DirName takes the whole text as a folder; without it the last part would count as a file
    // name.
    EXPECT_EQ(settings.GetPath().GetPath(), wxFileName::DirName(folder).GetPath());
    EXPECT_EQ(dialog->GetAppletFilePath(), wxFileName(folder, wxS("Circle.java")).GetFullPath());
    // The control went from 2 to 1 while the stored label stayed.
    EXPECT_EQ(settings.GetInputs().at(wxS("t")), (ktExportEntry{wxS("t"), wxS("time"), 1, true}));
    EXPECT_EQ(settings.GetInputs().at(wxS("w")), (ktExportEntry{wxS("w"), wxS("w"), 1, true}));
    EXPECT_EQ(settings.GetOutputs().at(wxS("e")), (ktExportEntry{wxS("e"), wxS("square"), 0, true}));
    // d had no entry before, so only its label differs from the defaults.
    EXPECT_EQ(settings.GetOutputs().at(wxS("d")), (ktExportEntry{wxS("d"), wxS("radius"), 0, true}));
    // The folder is remembered for the next run.
    EXPECT_EQ(wxConfigBase::Get()->Read(wxS("/Settings/JavaDialog.OutputDir"), wxString()),
              wxFileName::DirName(folder).GetPath());
}

// The cases follow the order of the checks, and the last part shows that the same dialog can be
// accepted after a No.
TEST_F(ExportDialogsTest, TheAppletChecksRefuseWithTheirMessagesAndAskBeforeOverwriting) {
    struct Case {
        const char* name;
        bool withFolder;
        const char* message;
    };
    const Case cases[] = {
        {"", true, "Please enter a name for the applet."},
        {"my figure", true,
         "The applet name \"my figure\" cannot be used: it must begin with a letter and hold only letters, digits "
         "and underscores."},
        {"Circle", false, "Please choose an output directory for the applet."},
    };
    for (const Case& c : cases) {
        ktAppletSettings settings;
        auto dialog = Make<ktJavaAppletGeneratorDialog>(settings);
        // Even the empty name has to be set, because Build proposes the document's title.
        dialog->SetRowValue(wxS("Applet Name"), wxVariant(wxString::FromUTF8(c.name)));
        // Likewise the empty folder: an earlier test may have left a remembered one in the
        // configuration, which Build would load.
        dialog->SetRowValue(wxS("Output Directory"), wxVariant(c.withFolder ? folder : wxString()));
        shown.clear();
        EXPECT_FALSE(dialog->Accept()) << c.name;
        ASSERT_EQ(shown.size(), 1u) << c.name;
        EXPECT_EQ(shown[0].message, wxString::FromUTF8(c.message));
        EXPECT_EQ(shown[0].caption, wxS("Export Error"));
        // Accept stopped before ApplyToSettings, so the entries were not filled from the document.
        EXPECT_TRUE(settings.GetInputs().empty());
    }
    // An existing file: No keeps the dialog open, Yes goes on.
    std::ofstream(std::string(wxFileName(folder, wxS("Circle.java")).GetFullPath().utf8_str())) << "old";
    ktAppletSettings settings;
    auto dialog = Make<ktJavaAppletGeneratorDialog>(settings);
    dialog->SetRowValue(wxS("Applet Name"), wxVariant(wxS("Circle")));
    dialog->SetRowValue(wxS("Output Directory"), wxVariant(folder));
    shown.clear();
    // Taken front first: the No answers the first Accept and the Yes the second.
    answers = {wxNO, wxYES};
    EXPECT_FALSE(dialog->Accept());
    EXPECT_TRUE(dialog->Accept());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].message, wxS("The file Circle.java already exists.  Do you want to overwrite it?"));
    EXPECT_EQ(shown[0].caption, wxS("Export Warning"));
}

TEST_F(ExportDialogsTest, ThePageDialogStoresItsPageFormsAndOutputsButNoInputs) {
    ktHtmlSettings settings;
    // This entry is there to be lost: the page dialog shows no inputs, and applying clears the
    // stored ones.
    settings.StoreInput({wxS("t"), wxS("t"), 1, true});
    auto dialog = Make<ktHtmlExportDialog>(settings);
    EXPECT_EQ(dialog->GetTitle(), wxS("Html Export"));
    EXPECT_EQ(dialog->FindRow(wxS("Inputs")), nullptr);
    EXPECT_EQ(dialog->FindRow(wxS("t")), nullptr);
    EXPECT_TRUE(dialog->FindRow(wxS("Display Maple input"))->GetValue().GetBool());

    // Refusals in order: the file name first, even when the folder is empty too.
    dialog->SetRowValue(wxS("Webpage Title"), wxVariant(wxString()));
    // Each refusal is put right before the next Accept, so the three checks are met one after the
    // other.
    EXPECT_FALSE(dialog->Accept());
    dialog->SetRowValue(wxS("File Name"), wxVariant(wxS("page")));
    EXPECT_FALSE(dialog->Accept());
    dialog->SetRowValue(wxS("Output Directory"), wxVariant(folder));
    EXPECT_FALSE(dialog->Accept());
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].message, wxS("Please enter a filename for the webpage."));
    EXPECT_EQ(shown[1].message, wxS("Please choose an output directory for the webpage."));
    EXPECT_EQ(shown[2].message, wxS("Please enter a title for the webpage."));

    dialog->SetRowValue(wxS("Webpage Title"), wxVariant(wxS("Circles")));
    // The text holds a backslash and an n, not a line feed, and must come back unchanged.
    dialog->SetRowValue(wxS("Webpage Header Text"), wxVariant(wxS("one\\ntwo")));
    dialog->SetRowValue(wxS("Display Maple input"), wxVariant(false));
    dialog->SetRowValue(wxS("g.Show in Export"), wxVariant(false));
    ASSERT_TRUE(dialog->Accept());
    // The typed "page" has gained its extension and been joined with the folder.
    EXPECT_EQ(settings.GetPath().GetFullPath(), wxFileName(folder, wxS("page.html")).GetFullPath());
    EXPECT_EQ(settings.GetTitle(), wxS("Circles"));
    EXPECT_EQ(settings.GetHeader(), wxS("one\\ntwo"));
    // One form switched off must not touch the others, so both states are checked.
    EXPECT_FALSE(settings.IsOutputFormOn(wxS("Maple")));
    EXPECT_TRUE(settings.IsOutputFormOn(wxS("MathML")));
    EXPECT_TRUE(settings.GetInputs().empty());
    EXPECT_FALSE(settings.GetOutputs().at(wxS("g")).shown);
    EXPECT_TRUE(settings.GetOutputs().at(wxS("d")).shown);

    struct Name {
        const char* typed;
        const char* file;
    };
    // A missing extension is added and a typed one is kept; the empty name must stay empty, or the
    // check for an empty file name would pass.
    for (const Name& name : {Name{"page", "page.html"}, Name{"page.htm", "page.htm"}, Name{"", ""}})
        EXPECT_EQ(ktHtmlExportDialog::PageFileName(wxString::FromUTF8(name.typed)), wxString::FromUTF8(name.file));
}

// This dialog overrides neither the checks nor the rows above the inputs, so nothing can refuse
// and Accept needs no folder or name.
TEST_F(ExportDialogsTest, TheModuleDialogHasNoSettingsAndAcceptsAtOnce) {
    ktAppletSettings settings;
    auto dialog = Make<ktMathematicaAppletGeneratorDialog>(settings);
    EXPECT_EQ(dialog->GetTitle(), wxS("Mathematica Applet Generator"));
    EXPECT_EQ(dialog->FindRow(wxS("Applet Name")), nullptr);
    EXPECT_TRUE(dialog->Accept());
    EXPECT_TRUE(shown.empty());
    // The settings began empty, so these entries come from the document's five complete results.
    EXPECT_EQ(settings.GetOutputs().size(), 5u);
}

}  // namespace test_export_dialogs
}  // namespace qb
