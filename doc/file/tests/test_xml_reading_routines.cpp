// The common reading routines of the element handlers, as one table of attribute
// texts and what each routine makes of them.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "doc/file/doc_xml_parser.h"
#include "doc/file/xml_parser.h"

namespace qb {
namespace test_xml_reading_routines {

// The routines called on the texts of a row, their result written as text.
using Routine = std::function<std::string(const wxString& a, const wxString& b)>;

std::string Text(const wxString& s) { return s.ToStdString(wxConvUTF8); }

std::string Colour(const ktColour& c) {
    if (!c.IsOk()) return "not set";
    return std::to_string(c.Red()) + "," + std::to_string(c.Green()) + "," +
           std::to_string(c.Blue()) + "," + std::to_string(c.Alpha());
}

// A real in shortest form, for comparing whole values.
std::string Real(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

// The attach mode of a handler that read the element's "attach_mode" text; the
// absent attribute is the empty text.
std::string AttachMode(const wxString& text, bool present) {
    struct AttachReader final : ktDocXmlParser::ktDocXmlHandler {
        using ktDocXmlHandler::ktDocXmlHandler;
        void StartElement(const XmlChString&, XmlAttributeMap&) override {}
    };
    // The routine needs no document.
    ktDocXmlParser parser(nullptr);
    AttachReader handler(parser);
    handler.BeginElement();
    XmlAttributeMap attributes;
    if (present) attributes[L"attach_mode"] = text.ToStdWstring();
    const int mode = handler.ReadAttachMode(attributes);
    EXPECT_EQ(handler.PendingAttachMode(), mode);
    handler.BeginElement();
    EXPECT_EQ(handler.PendingAttachMode(), -1) << "every element starts without one";
    return std::to_string(mode);
}

struct RoutineCase {
    const char* routine;
    const wchar_t* a;
    const wchar_t* b;
    const char* expected;
};

const RoutineCase kCases[] = {
    // ReadIndex: a whole 32-bit decimal integer, else -1.
    {"ReadIndex", L"12", L"", "12"},
    {"ReadIndex", L"  -5", L"", "-5"},
    {"ReadIndex", L"+7", L"", "7"},
    {"ReadIndex", L"-2147483648", L"", "-2147483648"},
    {"ReadIndex", L"2147483647", L"", "2147483647"},
    {"ReadIndex", L"2147483648", L"", "-1"},
    {"ReadIndex", L"99999999999999999999999", L"", "-1"},
    {"ReadIndex", L"12ab", L"", "-1"},
    {"ReadIndex", L"12 ", L"", "-1"},
    {"ReadIndex", L"", L"", "-1"},
    {"ReadIndex", L"-", L"", "-1"},
    {"ReadIndex", L"1.0", L"", "-1"},
    {"ReadIndex", L"0x10", L"", "-1"},
    {"ReadIndex", L"\u0661", L"", "-1"},  // an Arabic-Indic digit one
    {"ReadIndex", L"0007", L"", "7"},
    {"ReadIndex", L"000000000000000012", L"", "12"},
    {"ReadIndex", L"0000000000000000012", L"", "12"},
    {"ReadIndex", L"999999999999999999", L"", "-1"},
    // ReadBool: exactly "1", "true" or "t".
    {"ReadBool", L"1", L"", "true"},
    {"ReadBool", L"true", L"", "true"},
    {"ReadBool", L"t", L"", "true"},
    {"ReadBool", L"T", L"", "false"},
    {"ReadBool", L"True", L"", "false"},
    {"ReadBool", L"yes", L"", "false"},
    {"ReadBool", L"2", L"", "false"},
    {"ReadBool", L" 1", L"", "false"},
    {"ReadBool", L"", L"", "false"},
    // ReadColour: a whole hexadecimal number, red in bits 16-23; black otherwise.
    {"ReadColour", L"ff8000", L"", "255,128,0,255"},
    {"ReadColour", L"0xff8000", L"", "255,128,0,255"},
    {"ReadColour", L"  0X0000ff", L"", "0,0,255,255"},
    {"ReadColour", L"FF", L"", "0,0,255,255"},
    {"ReadColour", L"fg0000", L"", "0,0,0,255"},
    {"ReadColour", L"ff8000 ", L"", "0,0,0,255"},
    {"ReadColour", L"0x", L"", "0,0,0,255"},
    {"ReadColour", L"", L"", "0,0,0,255"},
    // ReadPoint: each coordinate a whole decimal real, else 0.
    {"ReadPoint", L"1.5", L"-2e1", "1.5,-20"},
    {"ReadPoint", L"", L"3", "0,3"},
    {"ReadPoint", L".5", L"5.", "0.5,5"},
    {"ReadPoint", L" +4E-1", L"-0.25", "0.4,-0.25"},
    {"ReadPoint", L"1x", L"abc", "0,0"},
    {"ReadPoint", L"inf", L"nan", "0,0"},
    {"ReadPoint", L"0x10", L"1e999", "0,0"},
    {"ReadPoint", L"1,5", L"1e", "0,0"},
    // ReadFont: size, family, style, weight, underline; a missing number is 0.
    {"ReadFont", L"12 74 93 700 1", L"Arial", "12,74,93,700,u,Arial"},
    {"ReadFont", L"10 70 90 400 -", L"", "10,70,90,400,-,"},
    {"ReadFont", L"x - 90 400 0", L"Sans", "0,0,90,400,-,Sans"},
    // ReadAttachMode: 1 when absent or "constant_clearance", 0 for any other text.
    {"ReadAttachMode", nullptr, L"", "1"},
    {"ReadAttachMode", L"", L"", "1"},
    {"ReadAttachMode", L"constant_clearance", L"", "1"},
    {"ReadAttachMode", L"constant_distance", L"", "0"},
    {"ReadAttachMode", L"Constant_Clearance", L"", "0"},
    // The whole-text rule of other numbers: an invalid text keeps the value before.
    {"ReadInteger", L"-17", L"", "-17"},
    {"ReadInteger", L"17.5", L"", "kept"},
    {"ReadInteger", L"", L"", "kept"},
    {"ReadUnsigned", L"4294967295", L"", "4294967295"},
    {"ReadUnsigned", L"4294967296", L"", "kept"},
    {"ReadUnsigned", L"-1", L"", "kept"},
    {"ReadUnsigned", L"+8", L"", "8"},
    {"ReadReal", L"-1.25e2", L"", "-125"},
    {"ReadReal", L"1e999", L"", "kept"},
    {"ReadReal", L"1.5 ", L"", "kept"},
    {"ReadReal", L"nan", L"", "kept"},
    // Texts near the plain form of a file's coordinates, which is read by a shorter way.
    {"ReadReal", L"-.5", L"", "-0.5"},
    {"ReadReal", L"007.50", L"", "7.5"},
    {"ReadReal", L"-", L"", "kept"},
    {"ReadReal", L".", L"", "kept"},
    {"ReadReal", L"1.2.3", L"", "kept"},
    {"ReadReal", L"1-2", L"", "kept"},
    {"ReadReal", L"--1", L"", "kept"},
    {"ReadReal", L"-+1", L"", "kept"},
    {"ReadReal", L"1\u0661", L"", "kept"},
};

std::string RunRoutine(const RoutineCase& c) {
    const std::string routine = c.routine;
    const wxString a = c.a != nullptr ? c.a : L"";
    const wxString b = c.b;
    if (routine == "ReadIndex") return std::to_string(ktXMLHandler::ReadIndex(a));
    if (routine == "ReadBool") return ktXMLHandler::ReadBool(a) ? "true" : "false";
    if (routine == "ReadColour") return Colour(ktXMLHandler::ReadColour(a));
    if (routine == "ReadPoint") {
        const s_point p = ktXMLHandler::ReadPoint(a, b);
        return Real(p.x.GetValue()) + "," + Real(p.y.GetValue());
    }
    if (routine == "ReadFont") {
        // The five numbers are the words of a, missing ones as "-" (absent).
        wxArrayString words = wxSplit(a, ' ');
        for (wxString& word : words) {
            if (word == "-") word.clear();
        }
        const ktFontDescription font =
            ktXMLHandler::ReadFont(words[0], words[1], words[2], words[3], words[4], b);
        EXPECT_TRUE(font.IsOk()) << "a font read from a file is always set";
        return std::to_string(font.pointSize) + "," + std::to_string(font.family) + "," +
               std::to_string(font.style) + "," + std::to_string(font.weight) + "," +
               (font.underlined ? "u" : "-") + "," + Text(font.faceName);
    }
    if (routine == "ReadAttachMode") return AttachMode(a, c.a != nullptr);
    if (routine == "ReadInteger") {
        int value = 99;
        return ktXMLHandler::ReadInteger(a, value) ? std::to_string(value)
                                                   : (value == 99 ? "kept" : "changed");
    }
    if (routine == "ReadUnsigned") {
        std::uint32_t value = 99;
        return ktXMLHandler::ReadUnsigned(a, value) ? std::to_string(value)
                                                    : (value == 99 ? "kept" : "changed");
    }
    if (routine == "ReadReal") {
        double value = 99.0;
        return ktXMLHandler::ReadReal(a, value) ? Real(value) : (value == 99.0 ? "kept" : "changed");
    }
    ADD_FAILURE() << "no routine " << routine;
    return std::string();
}

TEST(XmlReadingRoutines, OneTable) {
    for (const RoutineCase& c : kCases) {
        EXPECT_EQ(RunRoutine(c), c.expected)
            << c.routine << "(\"" << Text(c.a != nullptr ? c.a : L"(absent)") << "\", \""
            << Text(c.b) << "\")";
    }
}

}  // namespace test_xml_reading_routines
}  // namespace qb
