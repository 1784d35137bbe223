// File → Save Figure to Gallery in the started program: the dialog worked through the
// scripted runner, the figure stored in the user's copy of the gallery (its rows read with
// the sqlite3 C API), the submission received by a loopback server, the questions and
// messages the user sees, and what the document keeps. Pictures of the dialog go to
// app-gui/gallery-save-*.png in the build folder.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/config.h>
#include <wx/mstream.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "app/gui/tests/display_support.h"
#include "app/gui/tests/window_road.h"
#include "app/shell/frame.h"
#include "doc/codec/base64.h"
#include "doc/codec/md5_digest.h"
#include "doc/items/line_items.h"
#include "doc/model/doc.h"
#include "doc/model/doc_xml_command_processor.h"
#include "repository/browser/figure_browser_dialog.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/widgets/tests/loopback_http_server.h"
#include "ui/widgets/tests/request_progress_probe.h"

namespace qb {
namespace test_gallery_save_road {

namespace fs = std::filesystem;
using test_http::LoopbackHttpServer;
using test_http::LoopbackRequest;

std::string ReadText(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The rows of a gallery file, read behind the program's back.
class GalleryRows {
public:
    explicit GalleryRows(const fs::path& path) { sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr); }
    ~GalleryRows() { sqlite3_close(db_); }
    GalleryRows(const GalleryRows&) = delete;
    GalleryRows& operator=(const GalleryRows&) = delete;

    // The first column of each row as text ("NULL" for a null).
    std::vector<std::string> Column(const std::string& sql) const {
        std::vector<std::string> values;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            values.emplace_back(text != nullptr ? text : "NULL");
        }
        sqlite3_finalize(statement);
        return values;
    }
    std::vector<unsigned char> Blob(const std::string& sql) const {
        std::vector<unsigned char> bytes;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        if (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
            const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(statement, 0));
            bytes.assign(data, data + sqlite3_column_bytes(statement, 0));
        }
        sqlite3_finalize(statement);
        return bytes;
    }

private:
    sqlite3* db_ = nullptr;
};

wxSize PngSize(const std::vector<unsigned char>& bytes) {
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxImage image;
    if (bytes.empty() || !image.LoadFile(stream, wxBITMAP_TYPE_PNG)) return {};
    return image.GetSize();
}

// The form fields of a request body in their order, names and still-encoded values.
std::vector<std::pair<std::string, std::string>> FormFields(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::stringstream stream(body);
    std::string field;
    while (std::getline(stream, field, '&')) {
        const std::size_t equals = field.find('=');
        fields.emplace_back(field.substr(0, equals), equals == std::string::npos ? "" : field.substr(equals + 1));
    }
    return fields;
}

// "%2B" and the like back to their characters (the values here are Base64 or ASCII).
std::string FormDecoded(const std::string& value) {
    std::string decoded;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%' && i + 2 < value.size()) {
            decoded += static_cast<char>(std::stoi(value.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += value[i] == '+' ? ' ' : value[i];
        }
    }
    return decoded;
}

std::vector<unsigned char> Base64Bytes(const std::string& text) {
    const wxString encoded = wxString::FromUTF8(text);
    int size = Base64::DecodedLength(static_cast<int>(encoded.length()));
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    if (!Base64::Decode(encoded, bytes.data(), &size)) return {};
    bytes.resize(static_cast<std::size_t>(size));
    return bytes;
}

int ControlId(const char* name) { return wxXmlResource::GetXRCID(name); }

// What the user types and picks in the dialog.
struct DialogInput {
    wxString title;
    wxString header;
    wxString footer;
    wxString category;  // the entry's text, indent included; empty: leave the choice
    bool submit = false;
    std::string picture;  // a screenshot's name; empty: none
};

class GallerySaveRoadTest : public gui_test::WindowRoadFixture {
protected:
    void SetUp() override {
        WindowRoadFixture::SetUp();
        data = folder / "data";
        fs::create_directories(data);
        fs::copy_file(std::string(QB_TEST_RES_ZIP), data / "res.zip");
        MakeGallery(data / "FigureGallery.db",
                    "INSERT INTO categories (id,name,parentId,fullPath) VALUES (1,'Triangles',0,'/'),"
                    "(2,'Right',1,'/Triangles/'),(3,'angles',0,'/');");
        userGallery = folder / "xdg" / "quillaby" / "FigureGallery.db";
        temporary = folder / "tmp";
        fs::create_directories(temporary);
        Remember(wxS("QB_DATA_DIR"), wxString(data.wstring()));
        Remember(wxS("XDG_DATA_HOME"), wxString((folder / "xdg").wstring()));
        Remember(wxS("TMPDIR"), wxString(temporary.wstring()));
        document = StartWithTriangle();
        ASSERT_NE(document, nullptr);
    }
    void TearDown() override {
        WindowRoadFixture::TearDown();
        for (const auto& [name, value] : saved_) {
            if (value.empty())
                wxUnsetEnv(name);
            else
                wxSetEnv(name, value);
        }
    }

    static void MakeGallery(const fs::path& path, const std::string& rows) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        const std::string script = ReadText(fs::path(QB_SOURCE_DIR) / "repository/sql/figure_gallery.sql") + rows;
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
    void Remember(const wxString& name, const wxString& value) {
        wxString before;
        wxGetEnv(name, &before);
        saved_.emplace(name, before);
        wxSetEnv(name, value);
    }
    static void PointGalleryAt(const std::string& address) {
        if (wxConfigBase* config = wxConfigBase::Get(false))
            config->Write(wxS("/Gallery/GalleryServer"), wxString::FromUTF8(address));
    }

    // The next showing of the dialog: it gets the input and ends with Save. What it
    // showed when it opened is recorded.
    void AnswerDialog(const DialogInput& input) {
        runner->saveFigureActions.push_back([this, input](wxDialog& dialog) {
            auto* title = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(ControlId("EXPORT_TITLE_TEXT")));
            auto* header = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(ControlId("EXPORT_HEADER_TEXT")));
            auto* footer = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(ControlId("EXPORT_FOOTER_TEXT")));
            auto* category = dynamic_cast<wxChoice*>(dialog.FindWindow(ControlId("EXPORT_CATEGORY")));
            auto* submit = dynamic_cast<wxCheckBox*>(dialog.FindWindow(ControlId("SUBMIT_TO_FIGURE_GALLERY")));
            if (!title || !header || !footer || !category || !submit) {
                ADD_FAILURE() << "the dialog lacks a control";
                return static_cast<int>(wxID_CANCEL);
            }
            Opened opened{title->GetValue(), header->GetValue(), footer->GetValue(), category->GetStrings(),
                          category->GetStringSelection(), submit->GetValue()};
            opened_.push_back(opened);
            title->ChangeValue(input.title);
            header->ChangeValue(input.header);
            footer->ChangeValue(input.footer);
            if (!input.category.empty()) {
                EXPECT_TRUE(category->SetStringSelection(input.category)) << input.category;
            }
            submit->SetValue(input.submit);
            if (!input.picture.empty()) {
                dialog.Show();
                dialog.Raise();
                gui_test::PumpFor(std::chrono::milliseconds(300));
                wxFileName::Mkdir(wxS("app-gui"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
                EXPECT_TRUE(gui_test::SaveScreenPicture("app-gui/gallery-save-" + input.picture + ".png"));
                dialog.Hide();
            }
            return static_cast<int>(wxID_OK);
        });
    }
    std::vector<wxString> Messages() const {
        std::vector<wxString> messages;
        for (const auto& shown : runner->shown) messages.push_back(shown.message);
        return messages;
    }

    struct Opened {
        wxString title, header, footer;
        wxArrayString categories;
        wxString category;
        bool submit;
    };
    std::vector<Opened> opened_;
    fs::path data, userGallery, temporary;
    ktDoc* document = nullptr;

private:
    std::map<wxString, wxString> saved_;
};

const wxString kSaved = wxS("Figure successfully saved to local figure gallery");

TEST_F(GallerySaveRoadTest, TheFigureGoesIntoTheChosenCategoryWithItsPicturesAndHashAndIsSubmitted) {
    LoopbackHttpServer server([](const LoopbackRequest&) { return test_http::TextReply("InsertSucceeded\n"); });
    PointGalleryAt(server.Address());
    const wxString fileName = document->GetFilename();
    const bool modified = document->IsModified();
    const std::size_t steps = document->GetCommandProcessor()->GetCount();
    AnswerDialog({wxString(L"Right triangle \u03b1"), wxS("Above"), wxS("Below"), wxS("      Right"), true, "filled"});
    Choose("FILE_SAVE_FIGURE_TO_DB");

    // The dialog opened empty, on the first category, with the box unticked.
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].title, wxString());
    EXPECT_EQ(opened_[0].categories,
              wxArrayString(3, std::vector<wxString>{wxS("   angles"), wxS("   Triangles"), wxS("      Right")}.data()));
    EXPECT_EQ(opened_[0].category, wxS("   angles"));
    EXPECT_FALSE(opened_[0].submit);

    // The submission is sent once the dialog has closed; its word comes with the answer.
    EXPECT_TRUE(gui_test::PumpUntil([this] { return runner->shown.size() >= 2; }));
    EXPECT_EQ(Messages(),
              (std::vector<wxString>{kSaved, wxS("Figure successfully submitted to the Figure Gallery, it will now be "
                                                 "reviewed and will be made accessible to all users once approved.")}));
    for (const auto& shown : runner->shown) EXPECT_EQ(shown.caption, wxS("Quillaby"));

    // The row, read behind the program's back in the user's copy of the gallery.
    ASSERT_TRUE(fs::exists(userGallery));
    const GalleryRows rows(userGallery);
    EXPECT_EQ(rows.Column("SELECT name FROM figures"), (std::vector<std::string>{"Right triangle \u03b1"}));
    EXPECT_EQ(rows.Column("SELECT categoryId||' '||fullPath||' '||userCreated||' '||header||' '||footer FROM figures"),
              (std::vector<std::string>{"2 /Triangles/Right/ 1 Above Below"}));
    const std::vector<unsigned char> picture = rows.Blob("SELECT imageData FROM figures");
    EXPECT_EQ(PngSize(picture), wxSize(688, 585));
    std::ofstream("app-gui/gallery-save-stored-picture.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(picture.data()), static_cast<std::streamsize>(picture.size()));
    EXPECT_EQ(PngSize(rows.Blob("SELECT smallImageData FROM figures")), wxSize(344, 292));
    EXPECT_EQ(PngSize(rows.Blob("SELECT thumbnailImageData FROM figures")), wxSize(172, 146));
    const std::vector<unsigned char> clipboard = rows.Blob("SELECT clipboardData FROM figures");
    ASSERT_FALSE(clipboard.empty());
    const wxString clipboardText = Base64::EncodeBytes(clipboard.data(), static_cast<int>(clipboard.size()));
    EXPECT_EQ(rows.Column("SELECT hashCode FROM figures"),
              (std::vector<std::string>{std::string(MD5DigestText(clipboardText).utf8_str())}));
    // The XML holds the whole figure: three points and three segments.
    {
        ktDoc copy;
        ASSERT_NE(copy.GetDocIO(), nullptr);
        ASSERT_TRUE(copy.GetDocIO()->PasteData(copy, clipboard.data(), clipboard.size(), true));
        copy.SelectAll();
        EXPECT_GE(copy.GetSelectionCount(), 6);
    }
    // The shipped gallery is untouched.
    EXPECT_EQ(GalleryRows(data / "FigureGallery.db").Column("SELECT COUNT(*) FROM figures"),
              (std::vector<std::string>{"0"}));

    // The submission, as the loopback server received it.
    const std::vector<LoopbackRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/figureGallery/dbAdmin.php?action=addFigure&categoryId=2");
    const auto fields = FormFields(requests[0].body);
    std::vector<std::string> names;
    for (const auto& field : fields) names.push_back(field.first);
    EXPECT_EQ(names, (std::vector<std::string>{"name", "footer", "header", "figureData", "imageData", "smallImageData",
                                               "thumbnailImageData", "emfData", "epsData", "clipboardData", "fullPath",
                                               "unreviewed"}));
    ASSERT_EQ(fields.size(), 12u);
    EXPECT_EQ(fields[0].second, "Right+triangle+%26%23x3b1%3B");
    EXPECT_EQ(fields[1].second, "Below");
    EXPECT_EQ(fields[2].second, "Above");
    EXPECT_EQ(PngSize(Base64Bytes(FormDecoded(fields[4].second))), wxSize(688, 585));
    EXPECT_EQ(PngSize(Base64Bytes(FormDecoded(fields[5].second))), wxSize(344, 292));
    EXPECT_EQ(PngSize(Base64Bytes(FormDecoded(fields[6].second))), wxSize(172, 146));
    EXPECT_EQ(FormDecoded(fields[9].second), std::string(clipboardText.utf8_str()));
    EXPECT_EQ(fields[10].second, "%2FTriangles%2FRight");
    EXPECT_EQ(fields[11].second, "1");
    const std::vector<unsigned char> eps = Base64Bytes(FormDecoded(fields[8].second));
    EXPECT_EQ(std::string(eps.begin(), eps.begin() + std::min<std::size_t>(eps.size(), 10)), "%!PS-Adobe");
    const std::vector<unsigned char> emf = Base64Bytes(FormDecoded(fields[7].second));
    ASSERT_GE(emf.size(), 44u);
    EXPECT_EQ(std::string(emf.begin() + 40, emf.begin() + 44), " EMF") << "the metafile's signature";
    // The document file is our compressed format: it opens as the same figure.
    const std::vector<unsigned char> figureFile = Base64Bytes(FormDecoded(fields[3].second));
    ASSERT_FALSE(figureFile.empty());
    {
        const fs::path file = folder / "submitted.qb";
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(figureFile.data()),
                                                     static_cast<std::streamsize>(figureFile.size()));
        ktDoc reopened;
        ASSERT_TRUE(reopened.OnOpenDocument(wxString(file.wstring())));
        EXPECT_EQ(reopened.GetHeaderText(), wxS("Above"));
    }

    // The document keeps the gallery texts and the category; its file, its history and
    // the selection are as they were; the texts changed, so it asks to be saved.
    EXPECT_EQ(document->GetRepositoryText(), wxString(L"Right triangle \u03b1"));
    EXPECT_EQ(document->GetHeaderText(), wxS("Above"));
    EXPECT_EQ(document->GetFooterText(), wxS("Below"));
    EXPECT_EQ(document->GetRepositoryNumber(0), 2);
    EXPECT_EQ(document->GetFilename(), fileName);
    EXPECT_EQ(document->GetCommandProcessor()->GetCount(), steps);
    EXPECT_EQ(document->GetSelectionCount(), 0);
    EXPECT_FALSE(modified && !document->IsModified());
    EXPECT_TRUE(document->IsModified());
    // Nothing is left in the temporary folder.
    EXPECT_TRUE(fs::is_empty(temporary));
}

// The part of a picture that is not white: where the figure was drawn.
wxRect DrawnPart(const std::vector<unsigned char>& png) {
    wxMemoryInputStream stream(png.data(), png.size());
    wxImage image;
    if (png.empty() || !image.LoadFile(stream, wxBITMAP_TYPE_PNG)) return {};
    wxRect drawn;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) < 250 || image.GetGreen(x, y) < 250 || image.GetBlue(x, y) < 250)
                drawn = drawn.IsEmpty() ? wxRect(x, y, 1, 1) : drawn.Union(wxRect(x, y, 1, 1));
    return drawn;
}

// A figure that fills only a corner of the canvas still fills the gallery's picture: the
// geometry is scaled to fit before the picture is drawn, without a step to undo.
TEST_F(GallerySaveRoadTest, ThePictureShowsTheFigureScaledToFitAndTheHistoryHasNoNewStep) {
    CurrentView()->ZoomByFactor(0.25);
    CurrentView()->RepaintNow();
    const std::size_t steps = document->GetCommandProcessor()->GetCount();
    AnswerDialog({wxS("Small triangle"), wxString(), wxString(), wxS("   angles"), false, ""});
    Choose("FILE_SAVE_FIGURE_TO_DB");
    ASSERT_EQ(Messages(), std::vector<wxString>{kSaved});

    const GalleryRows rows(userGallery);
    const std::vector<unsigned char> picture = rows.Blob("SELECT imageData FROM figures");
    ASSERT_EQ(PngSize(picture), wxSize(688, 585));
    std::ofstream("app-gui/gallery-save-scaled-picture.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(picture.data()), static_cast<std::streamsize>(picture.size()));
    const wxRect drawn = DrawnPart(picture);
    const double filled = std::max(drawn.width / 688.0, drawn.height / 585.0);
    EXPECT_GT(filled, 0.6) << "the triangle spans " << drawn.width << " by " << drawn.height << " pixels";
    EXPECT_EQ(document->GetCommandProcessor()->GetCount(), steps);
}

TEST_F(GallerySaveRoadTest, SavingAgainUnderTheNameAsksAndNoBringsTheDialogBackWithItsTexts) {
    AnswerDialog({wxS("Kite"), wxS("H"), wxS("F"), wxS("   Triangles"), false, ""});
    Choose("FILE_SAVE_FIGURE_TO_DB");
    ASSERT_EQ(Messages(), (std::vector<wxString>{kSaved}));
    const std::vector<std::string> first = GalleryRows(userGallery).Column("SELECT id FROM figures");
    ASSERT_EQ(first.size(), 1u);

    // The second time: the dialog opens with what the document kept; No, then Yes.
    runner->shown.clear();
    runner->answers = {wxNO, wxYES};
    AnswerDialog({wxS("Kite"), wxS("H2"), wxS("F2"), wxString(), false, "same-name"});
    runner->saveFigureActions.push_back([](wxDialog& dialog) {
        auto* header = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(ControlId("EXPORT_HEADER_TEXT")));
        EXPECT_EQ(header ? header->GetValue() : wxString(), wxS("H2")) << "the texts are kept";
        return static_cast<int>(wxID_OK);
    });
    Choose("FILE_SAVE_FIGURE_TO_DB");
    EXPECT_EQ(runner->saveFigureDialogs, 3);
    ASSERT_EQ(opened_.size(), 2u);
    EXPECT_EQ(opened_[1].title, wxS("Kite"));
    EXPECT_EQ(opened_[1].header, wxS("H"));
    EXPECT_EQ(opened_[1].category, wxS("   Triangles")) << "the document's category is chosen";
    const wxString question = wxS("A Figure of that name already exists, replace it with this one?");
    EXPECT_EQ(Messages(), (std::vector<wxString>{question, question, kSaved}));
    EXPECT_EQ(runner->shown[0].caption, wxS("Quillaby"));
    EXPECT_TRUE(runner->shown[0].style & wxYES_NO);
    // One Kite, the new one.
    const GalleryRows rows(userGallery);
    EXPECT_EQ(rows.Column("SELECT header FROM figures WHERE name = 'Kite'"), (std::vector<std::string>{"H2"}));
    EXPECT_NE(rows.Column("SELECT id FROM figures"), first);
}

TEST_F(GallerySaveRoadTest, AFigureNamedLikeAPathIsStoredAsItsTextAndWritesNoFileOfThatName) {
    const wxString hostile = wxString::FromUTF8("../../etc/x\x01");
    const wxString fileName = document->GetFilename();
    AnswerDialog({hostile, wxString(), wxString(), wxString(), false, ""});
    Choose("FILE_SAVE_FIGURE_TO_DB");
    EXPECT_EQ(Messages(), (std::vector<wxString>{kSaved}));
    EXPECT_EQ(GalleryRows(userGallery).Column("SELECT name FROM figures"),
              (std::vector<std::string>{std::string(hostile.utf8_str())}));
    // Only the gallery copy was written, and the temporary files are gone.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find("etc"), std::string::npos) << entry.path();
        EXPECT_EQ(name.find('\x01'), std::string::npos) << entry.path();
    }
    EXPECT_FALSE(fs::exists(folder / ".." / ".." / "etc" / "x"));
    EXPECT_TRUE(fs::is_empty(temporary));
    EXPECT_EQ(document->GetFilename(), fileName);
}

TEST_F(GallerySaveRoadTest, SymbolButtonsTypeIntoTheFieldInUseAndEnterInTheTitleIsTakenByIt) {
    wxString header, title;
    bool enterTaken = false;
    runner->saveFigureActions.push_back([&](wxDialog& dialog) {
        auto* titleField = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(ControlId("EXPORT_TITLE_TEXT")));
        auto* headerField = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(ControlId("EXPORT_HEADER_TEXT")));
        wxWindow* alpha = dialog.FindWindow(ControlId("SYMBOL_LC_ALPHA"));
        if (!titleField || !headerField || !alpha) {
            ADD_FAILURE() << "the dialog lacks a control";
            return static_cast<int>(wxID_CANCEL);
        }
        headerField->ChangeValue(wxS("Angle "));
        headerField->SetInsertionPointEnd();
        // The header gets the focus, then the button is clicked (and takes the focus).
        wxFocusEvent focus(wxEVT_SET_FOCUS, headerField->GetId());
        focus.SetEventObject(headerField);
        headerField->GetEventHandler()->ProcessEvent(focus);
        wxCommandEvent click(wxEVT_BUTTON, alpha->GetId());
        click.SetEventObject(alpha);
        alpha->GetEventHandler()->ProcessEvent(click);
        header = headerField->GetValue();
        wxCommandEvent enter(wxEVT_TEXT_ENTER, titleField->GetId());
        enter.SetEventObject(titleField);
        enterTaken = titleField->GetEventHandler()->ProcessEvent(enter);
        title = titleField->GetValue();
        return static_cast<int>(wxID_CANCEL);
    });
    Choose("FILE_SAVE_FIGURE_TO_DB");
    EXPECT_EQ(header, wxString(L"Angle \u03b1"));
    EXPECT_EQ(title, wxString());
    EXPECT_TRUE(enterTaken);
    EXPECT_TRUE(runner->shown.empty());
}

// Browse... opens the figure browser on the same gallery as a category explorer; the
// category the user ends it on becomes the list's choice.
TEST_F(GallerySaveRoadTest, BrowseChoosesTheCategoryInTheFigureBrowser) {
    wxString before, after;
    runner->figureBrowserScript = [](wxDialog& dialog) {
        auto& browser = dynamic_cast<ktLoadFigureFromDBDialog&>(dialog);
        EXPECT_TRUE(browser.IsCategoryExplorer());
        // The page of "Right" (inside "Triangles"), confirmed.
        EXPECT_TRUE(browser.ShowCategory(2, -1));
        browser.EndModal(wxID_OK);
    };
    runner->saveFigureActions.push_back([&](wxDialog& dialog) {
        auto* category = dynamic_cast<wxChoice*>(dialog.FindWindow(ControlId("EXPORT_CATEGORY")));
        wxWindow* browse = dialog.FindWindow(ControlId("OPEN_CATEGORY_EXPLORER"));
        if (!category || !browse) {
            ADD_FAILURE() << "the dialog lacks a control";
            return static_cast<int>(wxID_CANCEL);
        }
        EXPECT_TRUE(browse->IsEnabled());
        before = category->GetStringSelection();
        wxCommandEvent click(wxEVT_BUTTON, browse->GetId());
        click.SetEventObject(browse);
        browse->GetEventHandler()->ProcessEvent(click);
        after = category->GetStringSelection();
        return static_cast<int>(wxID_CANCEL);
    });
    Choose("FILE_SAVE_FIGURE_TO_DB");
    EXPECT_EQ(runner->figureBrowsers, 1);
    EXPECT_EQ(before, wxS("   angles"));
    EXPECT_EQ(after, wxS("      Right"));
}

TEST_F(GallerySaveRoadTest, CancelStoresNothingAndAMissingGallerySaysTheSaveFailed) {
    runner->saveFigureActions.push_back([](wxDialog&) { return static_cast<int>(wxID_CANCEL); });
    Choose("FILE_SAVE_FIGURE_TO_DB");
    EXPECT_TRUE(runner->shown.empty());
    EXPECT_EQ(document->GetRepositoryText(), wxString());
    EXPECT_EQ(GalleryRows(userGallery).Column("SELECT COUNT(*) FROM figures"), (std::vector<std::string>{"0"}));

    fs::remove(userGallery);
    fs::remove(data / "FigureGallery.db");
    AnswerDialog({wxS("Lost"), wxString(), wxString(), wxString(), true, "no-gallery"});
    PointGalleryAt("http://127.0.0.1:9");
    Choose("FILE_SAVE_FIGURE_TO_DB");
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_TRUE(opened_[0].categories.empty());
    EXPECT_TRUE(gui_test::PumpUntil([this] { return runner->shown.size() >= 3; }));
    const std::vector<wxString> messages = Messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], wxS("The figure gallery could not be opened: the file FigureGallery.db is missing from the "
                               "program's folder, or your copy of it could not be made."));
    EXPECT_EQ(messages[1], wxS("Unfortunately, the attempt to save this as a template has failed, we apologize for "
                               "the inconvenience."));
    EXPECT_TRUE(messages[2].StartsWith(wxS("Submission to the Figure Gallery failed"))) << messages[2];
    EXPECT_FALSE(fs::exists(userGallery)) << "no gallery is made";
}

// The gallery service takes the submission's connection and never answers. The save
// dialog closes with the figure stored, and the submission waits behind a progress window
// over the main window while it goes on: the canvas repaints and View > Axes does its
// work. A second submission meanwhile is refused, with the reason in the status line;
// Cancel ends the wait within half a second and the user is told the figure can be sent
// again later.
TEST_F(GallerySaveRoadTest, ASubmissionToASilentServiceLeavesTheWindowWorkingAndEndsOnCancel) {
    using Clock = std::chrono::steady_clock;
    test_http::SilentLoopbackServer server;
    PointGalleryAt(server.Address());
    wxWindow* canvas = CurrentView()->GetCanvas();
    int paints = 0;
    canvas->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    AnswerDialog({wxS("Kite"), wxS("H"), wxS("F"), wxS("   Triangles"), true, ""});
    // The command ends (its pictures take their time) while the silent service is asked:
    // the figure is stored, and no word of the submission has come.
    Choose("FILE_SAVE_FIGURE_TO_DB");
    EXPECT_EQ(Messages(), std::vector<wxString>{kSaved}) << "the command waited for the service";
    ktRequestProgressWindow* progress = test_http::ShownProgressWindow();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->GetParent(), g_mainFrame);
    EXPECT_TRUE(g_mainFrame->IsEnabled());
    ASSERT_TRUE(gui_test::PumpUntil([&server] { return server.Accepted() == 1u; }, std::chrono::seconds(3)));

    paints = 0;
    canvas->Refresh();
    gui_test::PumpUntil([&paints] { return paints > 0; }, std::chrono::seconds(10));
    EXPECT_GT(paints, 0) << "the canvas was not drawn while the submission waited";
    const std::size_t axes = gui_test::AllOf<ktLineAxis>(*document).size();
    Choose("VIEW_AXES");
    EXPECT_NE(gui_test::AllOf<ktLineAxis>(*document).size(), axes) << "the menu did not answer meanwhile";

    // A second figure saved and submitted meanwhile: stored, not sent.
    AnswerDialog({wxS("Dart"), wxS("H"), wxS("F"), wxS("   Triangles"), true, ""});
    Choose("FILE_SAVE_FIGURE_TO_DB");
    const wxString refused = wxS("An earlier figure is still being sent to the Figure Gallery, so this one was not "
                                 "sent; it is saved in your local gallery, and you can submit it again later.");
    EXPECT_EQ(g_mainFrame->GetStatusBar()->GetStatusText(0), refused);
    EXPECT_EQ(progress->GetNote(), refused);
    EXPECT_EQ(Messages(), (std::vector<wxString>{kSaved, kSaved}));
    EXPECT_EQ(GalleryRows(userGallery).Column("SELECT COUNT(*) FROM figures"), (std::vector<std::string>{"2"}));
    gui_test::PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(server.Accepted(), 1u);

    // Timed up to the moment the submission lets the service go: how soon the event loop
    // then shows the message depends on the machine's load, not on the program.
    const Clock::time_point pressed = Clock::now();
    test_http::PressCancel(*progress);
    ASSERT_TRUE(gui_test::PumpUntil([this] { return runner->shown.size() == 3; }, std::chrono::seconds(3)));
    ASSERT_TRUE(server.DroppedAt(0).has_value()) << "the connection outlived the cancelled submission";
    EXPECT_LT(*server.DroppedAt(0) - pressed, std::chrono::milliseconds(500));
    EXPECT_EQ(Messages().back(), wxS("The submission to the Figure Gallery was cancelled; the figure is saved in your "
                                     "local gallery, and you can submit it again later."));
    EXPECT_EQ(test_http::ShownProgressWindow(), nullptr);
}

}  // namespace test_gallery_save_road
}  // namespace qb
