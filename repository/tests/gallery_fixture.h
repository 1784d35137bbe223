/*
 * SetUp makes the gallery file and installs the scripted runner; a test then adds rows with Exec,
 * works through the repository from Open and checks the outcome with Column or Blob. The
 * repository and the rows_ handle are separate connections to one file, both opened only when
 * first asked for. TearDown closes both before it deletes the folder.
 */
#pragma once

// A fresh gallery file per test, made from the project's schema in a folder of its own,
// with a scripted runner for the gallery's messages and the sqlite3 C API to look at the
// rows behind the repository's back.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <wx/image.h>
#include <wx/imagpng.h>

#include "repository/local_figure_repository.h"
#include "ui/drawview/dialog_runner.h"

namespace qb::test_gallery {

// An unreadable schema file gives an empty text, and a gallery made from that has no tables.
inline std::string SchemaText() {
    std::ifstream file(QB_GALLERY_SCHEMA);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class GalleryFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler list belongs to the whole process, so the PNG handler is added only once;
        // wxImage then owns it.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The process id keeps test programs that run side by side out of each other's folders.
        folder = std::filesystem::temp_directory_path() / ("qb_gallery_" + test + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        path = (folder / "FigureGallery.db").string();
        MakeGallery(path, SchemaText());
        previousRunner_ = ktDialogRunner::Install(runner);
    }
    void TearDown() override {
        repository.reset();
        if (rows_) sqlite3_close(rows_);
        ktDialogRunner::Install(previousRunner_);
        std::filesystem::remove_all(folder);
    }

    static void MakeGallery(const std::string& file, const std::string& script) {
        sqlite3* database = nullptr;
        // A failed ASSERT leaves only this function; the caller carries on unless it checks for
        // the failure.
        ASSERT_EQ(sqlite3_open(file.c_str(), &database), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(database, script.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        // The error stays null on success, which sqlite3_free accepts.
        sqlite3_free(error);
        sqlite3_close(database);
    }

    ktLocalFigureRepository& Open() {
        // A second call destroys the repository of the first, so a reference kept from that call
        // must not be used any more.
        repository = std::make_unique<ktLocalFigureRepository>(false, wxString::FromUTF8(path));
        return *repository;
    }

    // Runs SQL on the file directly (set-up rows, triggers).
    void Exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(Rows(), sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << sql;
        sqlite3_free(error);
    }
    // The first column of every row of the query, as text ("NULL" for a null).
    std::vector<std::string> Column(const std::string& sql) {
        std::vector<std::string> values;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(Rows(), sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        // A query that fails to prepare leaves the statement null, so the result is empty and the
        // failure is already recorded.
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            // SQLite's text pointer is good only until the next step, hence the copy. A stored
            // text 'NULL' looks the same as a null here.
            values.push_back(text ? text : "NULL");
        }
        sqlite3_finalize(statement);
        return values;
    }
    std::vector<unsigned char> Blob(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        std::vector<unsigned char> bytes;
        EXPECT_EQ(sqlite3_prepare_v2(Rows(), sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        // Only the first row is read. No row, a null and an empty blob all give an empty vector.
        if (statement && sqlite3_step(statement) == SQLITE_ROW) {
            const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(statement, 0));
            bytes.assign(data, data + sqlite3_column_bytes(statement, 0));
        }
        sqlite3_finalize(statement);
        return bytes;
    }

    static std::vector<unsigned char> PngOfSize(int width, int height) {
        wxImage image(width, height);
        image.SetRGB(wxRect(0, 0, width, height), 40, 90, 200);
        return EncodePng(image);
    }
    // A figure as the save dialog hands it over.
    static ktRepositoryFigure Figure(const wxString& name, const wxString& path, const char* hash) {
        ktRepositoryFigure figure;
        figure.name = name;
        figure.fullPath = path;
        figure.header = wxS("Header of ") + name;
        figure.footer = wxS("Footer");
        // The hash is whatever the test passes, not computed from the XML below, so a test can
        // make hashes agree or differ at will.
        figure.hashCode = wxString::FromUTF8(hash);
        figure.imageBytes = PngOfSize(80, 40);
        // Decoded from the encoded bytes, so that picture and bytes agree.
        figure.image = DecodePng(figure.imageBytes);
        const std::string xml = "<figure name=\"" + std::string(name.utf8_str()) + "\"/>";
        figure.SetClipboardData(xml.data(), xml.size());
        return figure;
    }

    std::filesystem::path folder;
    std::string path;
    std::unique_ptr<ktLocalFigureRepository> repository;
    // Made with the fixture, before SetUp installs it; a test queues its answers before the step
    // that asks.
    std::shared_ptr<ktScriptedDialogRunner> runner = std::make_shared<ktScriptedDialogRunner>();

private:
    sqlite3* Rows() {
        // Opened on first use and kept until TearDown. Outside an explicit transaction each
        // statement commits by itself, so the repository's connection can see the rows.
        if (!rows_) sqlite3_open(path.c_str(), &rows_);
        return rows_;
    }
    sqlite3* rows_ = nullptr;
    std::shared_ptr<ktDialogRunner> previousRunner_;
};

}  // namespace qb::test_gallery
