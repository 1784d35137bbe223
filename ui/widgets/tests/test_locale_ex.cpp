/*
 * Checks how a wxLocaleEx decides which languages it can offer and how it switches the program's
 * texts to one of them. The tests lay out language folders holding wx.mo and TK.mo below a
 * temporary folder, scan that tree and compare the names found. Empty files are enough for the
 * scanning tests, while the translation test needs real catalogues, which WriteCatalogue assembles
 * byte by byte. The working folder and wxWidgets' current translations belong to the whole
 * process, so whatever a test changes there has to be put back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include <wx/init.h>
#include <wx/intl.h>
#include <wx/translation.h>

#include "ui/widgets/locale_ex.h"

namespace qb {
namespace test_locale_ex {

// A message catalogue in the GNU ".mo" form with the given translations (and the
// header entry that declares UTF-8).
void WriteCatalogue(const std::filesystem::path& path,
                    std::vector<std::pair<std::string, std::string>> messages) {
    // The format expects the originals in ascending order. The empty header original sorts first,
    // but nothing here sorts the rest, so callers pass them in order.
    messages.insert(messages.begin(), {"", "Content-Type: text/plain; charset=UTF-8\n"});
    const auto count = static_cast<uint32_t>(messages.size());
    // The file opens with seven 4-byte words, and each table takes 8 bytes per message. One
    // message plus the header entry makes count 2, so the tables start at 28 and 44 and the texts
    // at 60.
    const uint32_t originalsAt = 28;
    const uint32_t translationsAt = originalsAt + 8 * count;
    uint32_t textAt = translationsAt + 8 * count;
    std::string table;
    std::string texts;
    // Writes the machine's own byte order; a reader recognises the order from the magic number.
    auto put = [](std::string& out, uint32_t value) { out.append(reinterpret_cast<char*>(&value), 4); };
    std::string originals;
    std::string translations;
    for (const auto& [original, translation] : messages) {
        put(originals, static_cast<uint32_t>(original.size()));
        // Offsets count from the start of the file and lengths leave out the closing zero byte.
        // The empty original sits at 60 with length 0, so the next one begins at 61.
        put(originals, textAt + static_cast<uint32_t>(texts.size()));
        texts += original + '\0';
    }
    for (const auto& [original, translation] : messages) {
        put(translations, static_cast<uint32_t>(translation.size()));
        put(translations, textAt + static_cast<uint32_t>(texts.size()));
        texts += translation + '\0';
    }
    std::string header;
    // The sixth word gives the hash table a size of 0, so the offset after it refers to no data.
    for (uint32_t value : {0x950412deu, 0u, count, originalsAt, translationsAt, 0u, textAt}) {
        put(header, value);
    }
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before
    // anyone scans it.
    std::ofstream(path, std::ios::binary) << header << originals << translations << texts;
}

class LocaleCataloguesTest : public ::testing::Test {
protected:
    LocaleCataloguesTest() {
        // mkdtemp replaces the X's in place. On failure folder_ stays empty, and SetUp reports it
        // because a fatal assertion cannot be used in a constructor.
        std::string pattern = (std::filesystem::temp_directory_path() / "locale-scan-XXXXXX");
        if (mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
    }
    ~LocaleCataloguesTest() override {
        std::error_code ignored;
        // Leaves the temporary folder before deleting it; the error code keeps the destructor from
        // throwing.
        std::filesystem::current_path(startFolder_, ignored);
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    void SetUp() override { ASSERT_FALSE(folder_.empty()); }

    std::filesystem::path Catalogues() const { return folder_ / "install" / "locale"; }

    void Touch(const std::filesystem::path& path) const {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "";
    }

    static std::vector<wxString> Names(const wxLocaleEx& locale) {
        std::vector<wxString> names;
        for (const auto& [name, language] : locale.AvailableLanguages()) names.push_back(name);
        return names;
    }

    wxInitializer init_;
    std::filesystem::path folder_;
    // Initialised before the constructor's body runs, hence before a test can change the working
    // folder.
    std::filesystem::path startFolder_ = std::filesystem::current_path();
};

TEST_F(LocaleCataloguesTest, AFolderWithoutLanguagesOffersEnglishAlone) {
    std::filesystem::create_directories(Catalogues());
    wxLocaleEx locale;
    locale.ScanLanguages(wxString(Catalogues().string()));
    EXPECT_EQ(Names(locale), std::vector<wxString>{wxS("en")});
    // A folder that does not exist gives the same answer as an empty one.
    wxLocaleEx missing;
    missing.ScanLanguages(wxString((folder_ / "nowhere").string()));
    EXPECT_EQ(Names(missing), std::vector<wxString>{wxS("en")});
}

TEST_F(LocaleCataloguesTest, ALanguageNeedsBothCataloguesInTheScannedFolder) {
    // Only wx.mo is present, so German must be left out.
    Touch(Catalogues() / "de" / "wx.mo");
    Touch(Catalogues() / "fr" / "wx.mo");
    Touch(Catalogues() / "fr" / "TK.mo");
    Touch(Catalogues() / "pt_BR" / "wx.mo");
    Touch(Catalogues() / "pt_BR" / "TK.mo");
    // Both catalogues are present, but the folder's name is no language, so it must not be offered
    // either.
    Touch(Catalogues() / "notalanguage" / "wx.mo");
    Touch(Catalogues() / "notalanguage" / "TK.mo");
    // Started from another folder, the catalogues are still found where they were scanned.
    std::filesystem::current_path(folder_);
    wxLocaleEx locale;
    locale.ScanLanguages(wxString(Catalogues().string()));
    EXPECT_EQ(Names(locale), (std::vector<wxString>{wxS("en"), wxS("fr"), wxS("pt_BR")}));
    EXPECT_EQ(locale.AvailableLanguages().at(wxS("fr")), wxLANGUAGE_FRENCH);
    EXPECT_FALSE(locale.HasCatalogs(wxS("de")));
    EXPECT_TRUE(locale.HasCatalogs(wxS("fr")));
}

TEST_F(LocaleCataloguesTest, BeforeAScanCataloguesAreLookedForInTheWorkingFolder) {
    Touch(folder_ / "locale" / "de" / "wx.mo");
    Touch(folder_ / "locale" / "de" / "TK.mo");
    // Without a scan the lookup goes to "locale" below the working folder, so the test has to move
    // there first.
    std::filesystem::current_path(folder_);
    const wxLocaleEx locale;
    EXPECT_TRUE(locale.HasCatalogs(wxS("de")));
    EXPECT_FALSE(locale.HasCatalogs(wxS("it")));
}

TEST(LocaleFolderNames, CountryVariantsShareTheirLanguagesFolder) {
    wxInitializer init;
    EXPECT_EQ(LanguageFolderName(wxLANGUAGE_PORTUGUESE_BRAZILIAN), wxS("pt"));
    EXPECT_EQ(LanguageFolderName(wxLANGUAGE_GERMAN), wxS("de"));
    EXPECT_EQ(LanguageFolderName(wxLANGUAGE_ENGLISH), wxS("en"));
}

TEST_F(LocaleCataloguesTest, TheChosenLanguagesCatalogueTranslatesTheProgramsTexts) {
    WriteCatalogue(Catalogues() / "de" / "TK.mo", {{"Dynamic Geometry", "Dynamische Geometrie"}});
    // Needed although no text of it is checked: a language without wx.mo would not be offered.
    WriteCatalogue(Catalogues() / "de" / "wx.mo", {{"&OK", "&OK"}});
    wxLocaleEx locale;
    locale.ScanLanguages(wxString(Catalogues().string()));
    ASSERT_EQ(locale.AvailableLanguages().count(wxS("de")), 1u);
    EXPECT_TRUE(locale.UseCatalogs(wxLANGUAGE_GERMAN));
    EXPECT_EQ(wxGetTranslation(wxS("Dynamic Geometry")), wxS("Dynamische Geometrie"));
    EXPECT_EQ(wxGetTranslation(wxS("Untranslated")), wxS("Untranslated"));
    // Italian has no catalogues here. The call fails and also ends the German translation, so the
    // original text comes back.
    EXPECT_FALSE(locale.UseCatalogs(wxLANGUAGE_ITALIAN));
    EXPECT_EQ(wxGetTranslation(wxS("Dynamic Geometry")), wxS("Dynamic Geometry"));
    // Drops the global translations object so that later tests do not inherit it.
    wxTranslations::Set(nullptr);
}

}  // namespace test_locale_ex
}  // namespace qb
