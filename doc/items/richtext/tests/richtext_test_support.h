#pragma once

// The toolkit with its GUI started once for the whole test program (fonts and the
// colour database need the display of the virtual X server) and the rich-text
// converter installed, and a reading of
// rich-text XML into paragraphs with their styles, so tests compare structure
// rather than the XML's exact spelling.

#include <gtest/gtest.h>

#include <vector>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>
#include <wx/richtext/richtextbuffer.h>

#include "doc/items/richtext/toolkit_rich_text_converter.h"

namespace qb {
namespace richtext_test {

class RichTextGuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "doc_richtext_tests";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp());
        // Counted, unlike wxEntryStart: a test that takes the toolkit with a wxInitializer of
        // its own then gives back only its count, not the GUI application every later test uses.
        ASSERT_TRUE(wxInitialize(argc, argv));
        // An empty configuration in memory: no test reads the user's own file.
        wxStringInputStream empty(wxS(""));
        delete wxConfigBase::Set(new wxFileConfig(empty));
        InstallToolkitRichTextConverter();
    }
    void TearDown() override {
        InstallRichTextConverter(nullptr);
        delete wxConfigBase::Set(nullptr);
        wxUninitialize();
    }
};

inline const ::testing::Environment* const kRichTextGuiEnvironment =
    ::testing::AddGlobalTestEnvironment(new RichTextGuiEnvironment);

// One paragraph of a buffer: its words, its paragraph style and the character
// style of its first run of text.
struct ParagraphView {
    wxString text;
    wxRichTextAttr paragraphStyle;
    wxRichTextAttr characterStyle;
};

struct BufferView {
    std::vector<ParagraphView> paragraphs;
    wxRichTextAttr basicStyle;
};

inline BufferView ReadRichTextXml(const wxString& xml) {
    BufferView view;
    wxRichTextBuffer buffer;
    EXPECT_TRUE(LoadRichTextXml(buffer, xml)) << xml;
    view.basicStyle = buffer.GetBasicStyle();
    for (size_t i = 0; i < buffer.GetChildCount(); ++i) {
        auto* paragraph = dynamic_cast<wxRichTextParagraph*>(buffer.GetChild(i));
        if (paragraph == nullptr) continue;
        ParagraphView entry;
        entry.text = buffer.GetParagraphText(static_cast<long>(i));
        entry.paragraphStyle = paragraph->GetAttributes();
        if (paragraph->GetChildCount() > 0) {
            entry.characterStyle = paragraph->GetChild(0)->GetAttributes();
        }
        view.paragraphs.push_back(entry);
    }
    return view;
}

inline std::vector<wxString> ParagraphTexts(const BufferView& view) {
    std::vector<wxString> texts;
    for (const ParagraphView& paragraph : view.paragraphs) texts.push_back(paragraph.text);
    return texts;
}

}  // namespace richtext_test
}  // namespace qb
