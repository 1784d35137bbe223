// The mnemonics of the window layouts' menus: within one menu (a menu bar's titles, a
// menu's items and submenus) no two entries share a mnemonic, so a key chooses one entry,
// and every entry has one.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

namespace qb {
namespace test_menu_mnemonics {

// The label as the layout loader reads it: "_x" marks a mnemonic as "&x" does, "__" is a
// plain underscore, and "\t" (also written as a backslash and a t) starts the accelerator,
// which is cut off.
wxString LoadedLabel(const wxString& raw) {
    wxString label;
    for (auto at = raw.begin(); at != raw.end(); ++at) {
        if (*at == '_') {
            if (at + 1 == raw.end() || *(++at) == '_') label << '_';
            else label << '&' << *at;
        } else if (*at == '\\' && at + 1 != raw.end() && *(at + 1) == 't') {
            break;
        } else if (*at == '\t') {
            break;
        } else {
            label << *at;
        }
    }
    return label;
}

// The mnemonic of a loaded label in lower case, or an empty string when it has none;
// "&&" is a plain ampersand.
wxString MnemonicOf(const wxString& label) {
    for (auto at = label.begin(); at != label.end(); ++at) {
        if (*at != '&' || at + 1 == label.end()) continue;
        ++at;
        if (*at != '&') return wxString(*at).Lower();
    }
    return wxString();
}

wxString ChildContent(const wxXmlNode& node, const wxString& name) {
    for (const wxXmlNode* child = node.GetChildren(); child; child = child->GetNext())
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == name) return child->GetNodeContent();
    return wxString();
}

bool IsMenuEntry(const wxXmlNode& node) {
    const wxString kind = node.GetAttribute(wxS("class"));
    return node.GetName() == wxS("object") && (kind == wxS("wxMenuItem") || kind == wxS("wxMenu"));
}

// The problems of one menu or menu bar: entries without a mnemonic and mnemonics that
// two entries share.
void CheckMenu(const wxXmlNode& menu, const wxString& where, std::vector<wxString>& problems) {
    std::map<wxString, std::vector<wxString>> byMnemonic;
    for (const wxXmlNode* child = menu.GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE || !IsMenuEntry(*child)) continue;
        const wxString label = LoadedLabel(ChildContent(*child, wxS("label")));
        const wxString mnemonic = MnemonicOf(label);
        if (mnemonic.empty()) problems.push_back(where + wxS(": \"") + label + wxS("\" has no mnemonic"));
        else byMnemonic[mnemonic].push_back(label);
    }
    for (const auto& [mnemonic, labels] : byMnemonic) {
        if (labels.size() < 2) continue;
        wxString shared = where + wxS(": ") + mnemonic + wxS(" is the mnemonic of");
        for (const wxString& label : labels) shared << wxS(" \"") << label << wxS("\"");
        problems.push_back(shared);
    }
}

void CheckMenusUnder(const wxXmlNode& node, const wxString& file, std::vector<wxString>& problems) {
    for (const wxXmlNode* child = node.GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        const wxString kind = child->GetAttribute(wxS("class"));
        if (child->GetName() == wxS("object") && (kind == wxS("wxMenuBar") || kind == wxS("wxMenu")))
            CheckMenu(*child, file + wxS(" ") + child->GetAttribute(wxS("name")), problems);
        CheckMenusUnder(*child, file, problems);
    }
}

std::vector<wxString> MnemonicProblems(const wxXmlDocument& layout, const wxString& file) {
    std::vector<wxString> problems;
    if (layout.GetRoot()) CheckMenusUnder(*layout.GetRoot(), file, problems);
    return problems;
}

TEST(AppMenuMnemonics, TheCheckFindsSharedAndMissingMnemonics) {
    wxStringInputStream text(wxS(
        "<resource><object class=\"wxMenuBar\" name=\"BAR\">"
        "<object class=\"wxMenu\" name=\"DRAW\"><label>&amp;Draw</label>"
        "<object class=\"wxMenuItem\" name=\"A\"><label>&amp;Select</label></object>"
        "<object class=\"separator\"/>"
        "<object class=\"wxMenuItem\" name=\"B\"><label>_Segment\\tCtrl+G</label></object>"
        "<object class=\"wxMenuItem\" name=\"C\"><label>Fish &amp;&amp; Chips</label></object>"
        "<object class=\"wxMenu\" name=\"SUB\"><label>S&amp;ub</label>"
        "<object class=\"wxMenuItem\" name=\"D\"><label>&amp;Select</label></object>"
        "</object></object>"
        "<object class=\"wxMenu\" name=\"DUP\"><label>&amp;Duplicate</label></object>"
        "</object></resource>"));
    wxXmlDocument layout;
    ASSERT_TRUE(layout.Load(text));
    const std::vector<wxString> problems = MnemonicProblems(layout, wxS("fixture"));
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0], wxS("fixture BAR: d is the mnemonic of \"&Draw\" \"&Duplicate\""));
    EXPECT_EQ(problems[1], wxS("fixture DRAW: \"Fish && Chips\" has no mnemonic"));
    EXPECT_EQ(problems[2], wxS("fixture DRAW: s is the mnemonic of \"&Select\" \"&Segment\""));
}

TEST(AppMenuMnemonics, EveryMenuOfEveryLayoutHasUniqueMnemonics) {
    const wxString folder = wxString::FromUTF8(QB_SOURCE_DIR) + wxS("/res/xrc");
    wxArrayString files;
    ASSERT_GT(wxDir::GetAllFiles(folder, &files, wxS("*.xrc"), wxDIR_FILES), 0u);
    files.Sort();
    bool sawFrameLayout = false;
    for (const wxString& path : files) {
        wxXmlDocument layout;
        ASSERT_TRUE(layout.Load(path)) << path;
        const wxString file = wxFileName(path).GetFullName();
        for (const wxString& problem : MnemonicProblems(layout, file)) ADD_FAILURE() << problem;
        sawFrameLayout = sawFrameLayout || file == wxS("kt_frame.xrc");
    }
    EXPECT_TRUE(sawFrameLayout) << "the main frame's layout was not read";
}

}  // namespace test_menu_mnemonics
}  // namespace qb
