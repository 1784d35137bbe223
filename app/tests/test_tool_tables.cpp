// The tables behind the tool panels and the language menu, and which separators a
// trimmed menu keeps.

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include <wx/intl.h>

#include "app/shell/menu_tools.h"
#include "app/shell/tool_panel.h"
#include "ui/widgets/menu_separators.h"

namespace qb {
namespace test_tool_tables {

// Menus written as entries ('a') and separators ('-'): the separators deleted, by position.
TEST(AppToolTables, ARedundantSeparatorIsOneAtTheEndOrOneRightAfterAnother) {
    // Positions count from 0. In "a---a-a" the separator at 1 stays, 2 and 3 go because each
    // follows another, and 5 stays between two entries. In "---" even the first goes, since
    // nothing but separators follows it to the end.
    const struct {
        const char* menu;
        std::vector<std::size_t> deleted;
    } cases[] = {
        {"", {}},
        {"a-a", {}},
        {"a--a", {2}},
        {"a---a-a", {2, 3}},
        {"a-", {1}},
        {"a-a--", {3, 4}},
        // A separator at the top stays, and the run after it goes.
        {"-a", {}},
        {"--a", {1}},
        {"---", {0, 1, 2}},
        {"a--a--", {2, 4, 5}},
    };
    for (const auto& c : cases) {
        std::vector<bool> isSeparator;
        for (const char* entry = c.menu; *entry; ++entry) isSeparator.push_back(*entry == '-');
        EXPECT_EQ(RedundantSeparatorPositions(isSeparator), c.deleted) << c.menu;
    }
}

// Button names are compared as text, while a mode without a button must give a null pointer, which
// callers have to check for. The value -1 covers a mode outside the table.
TEST(AppToolTables, DrawingModesMapToTheirButtonsAndOtherModesToNone) {
    EXPECT_STREQ(DrawingToolButtonForMode(0), "EDIT_SELECT_MODE");
    EXPECT_STREQ(DrawingToolButtonForMode(5), "DRAW_LINE_SEGMENT_MODE");
    EXPECT_STREQ(DrawingToolButtonForMode(39), "DRAW_NGON_MODE");
    EXPECT_STREQ(DrawingToolButtonForMode(31), "DRAW_FUNCTION");
    for (int none : {1, 2, 3, 15, 25, 30, 40, -1}) EXPECT_EQ(DrawingToolButtonForMode(none), nullptr) << none;
}

TEST(AppToolTables, LanguagesAreListedByTheirDescriptions) {
    const std::map<wxString, int> byName = {
        {wxS("en"), wxLANGUAGE_ENGLISH}, {wxS("de"), wxLANGUAGE_GERMAN}, {wxS("fr"), wxLANGUAGE_FRENCH}};
    // The result is keyed by description, and a map sorts by its key: the input runs de, en, fr,
    // but the list runs English, French, German.
    const std::map<wxString, int> listed = LanguagesByDescription(byName);
    // Stops here on a wrong size, because the iterator below is advanced without a check against
    // the end.
    ASSERT_EQ(listed.size(), 3u);
    auto entry = listed.begin();
    EXPECT_EQ(entry->first, wxS("English"));
    EXPECT_EQ((++entry)->first, wxS("French"));
    EXPECT_EQ((++entry)->first, wxS("German"));
    // The two increments above have left the iterator on German, so this checks that the
    // identifier moved along with its description.
    EXPECT_EQ(entry->second, wxLANGUAGE_GERMAN);
}

// The accelerator is the part after the tab, and it comes from the present label. "&Redo" over
// "&Redo Add Point\tCtrl+Y" takes only Ctrl+Y and drops the old words; a new label's own Ctrl+U
// gives way to the present Ctrl+Z.
TEST(AppToolTables, ARelabelledMenuItemKeepsItsAccelerator) {
    const struct {
        const char* label;
        const char* present;
        const char* expected;
    } cases[] = {
        {"&Undo Add Line Segment", "&Undo\tCtrl+Z", "&Undo Add Line Segment\tCtrl+Z"},
        {"&Redo", "&Redo Add Point\tCtrl+Y", "&Redo\tCtrl+Y"},
        {"&Undo Add Point", "&Undo", "&Undo Add Point"},
        {"&Undo\tCtrl+U", "&Undo\tCtrl+Z", "&Undo\tCtrl+Z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LabelKeepingAccelerator(wxString::FromUTF8(c.label), wxString::FromUTF8(c.present)),
                  wxString::FromUTF8(c.expected));
}

}  // namespace test_tool_tables
}  // namespace qb
