#pragma once

// ktTestCPP: the developer's C++ test-program writer of the Test menu. It reads test
// figures (documents in the XML form of the file format) and writes one C++ source file
// in which each figure becomes a test function: the figure rebuilt object by object and
// constraint by constraint through the engine's programming interface, resolved,
// measured, and every measurement checked against the value stored in the figure. A
// `main` calls the functions. The writer only writes text; building and running the
// program is the developer's.
//
// What a figure file gives is written into program text only in a safe form: ids,
// references and numbers must be plain (letters, digits and "_"; decimal numbers), and
// an element that has anything else is left out and named in Problems; names and
// values inside string literals are escaped; function names are made identifiers.
//
// The output is UTF-8, each line ended by CR LF (three lines end in a line feed of their
// own, which shows as an empty line after each).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/string.h>

#include "doc/file/xml_parser.h"
#include "engine/expr/sym_scalar.h"
#include "scripting/text_line_file.h"

namespace qb {

class ktTestCPP {
  public:
    // The element handlers (test_program_handlers.cpp).
    class TXH_Base;
    class TXH_Document;
    class TXH_Parent;
    class TXH_SymScalar;
    class TXH_Point;
    class TXH_TwoObjectElement;
    class TXH_Circle;
    class TXH_LineSegment;
    class TXH_Incidence;
    class TXH_Perpendicular;
    class TXH_Tangency;
    class TXH_Locus;
    class TXH_AngleElement;
    class TXH_AngleConstraint;
    class TXH_AngleMeasure;
    class TXH_ValueElement;
    class TXH_CoordinateConstraint;
    class TXH_CoordinateMeasure;
    class TXH_DistanceConstraint;
    class TXH_DistanceMeasure;
    class TXH_EquationMeasure;
    class TXH_RadiusConstraint;
    class TXH_RadiusMeasure;

    // The fixed names of the generated program: the engine, the morpher and the success
    // flag, and the prefixes of the variables made from an element's id.
    static constexpr const wchar_t* kEngineVariable = L"engine";
    static constexpr const wchar_t* kMorpherVariable = L"mm";
    static constexpr const wchar_t* kSuccessVariable = L"success";
    static constexpr const wchar_t* kObjectPrefix = L"obj";
    static constexpr const wchar_t* kQuadrantPrefix = L"q";
    static constexpr const wchar_t* kScalarPrefix = L"dv";

    ktTestCPP();
    ~ktTestCPP();
    ktTestCPP(const ktTestCPP&) = delete;
    ktTestCPP& operator=(const ktTestCPP&) = delete;

    // --- A run: open, header, one file after the other, main, close -------------------
    // Reads the file's lines (making an empty file when there is none); append false
    // drops them, so that closing replaces the file's content. False when the file can
    // be neither read nor made.
    bool OpenOutputFile(const wxString& path, bool append);
    // Writes the lines to the file; false when it could not be written.
    bool CloseOutputFile();
    void WriteFileHeader();
    // Reads one test figure; false when it is missing or not well-formed XML (what was
    // written before the fault stays, and the fault is named in Problems).
    bool ProcessFile(const wxString& path);
    void WriteMain();
    void RegisterHandlers();

    // What the header names as the program (the application's name by default).
    void SetApplicationName(const wxString& name) { applicationName_ = name; }

    // --- The frame of a test function --------------------------------------------------
    void BeginTestFunction(const wxString& name);
    void WriteResolveConstraints();
    void WriteValidateMeasurements();
    void WriteFunctionFooter();

    // --- Lines ---------------------------------------------------------------------------
    void WriteComment(const wxString& title);
    void WriteCommentOrBlank(const wxString& title);
    void WriteBlankLine();
    void WriteConstraintCheck(const wxString& label);
    void WriteMeasurementCheck(const wxString& variable, const wxString& valueText, const wxString& expected);

    // --- Element state ---------------------------------------------------------------------
    void AddParent(const wxString& id) { parents_.push_back(id); }
    void ClearParents() { parents_.clear(); }
    // The entry of the parent list; empty when the list is shorter.
    wxString GetParent(std::size_t index) const;
    void ClearElementScalars() { elementValues_.clear(); }
    // Stores the content MathML's value under the name when it is one scalar.
    void SetElementScalar(const wxString& name, const wxString& mathml);
    // The stored value; 0 (then entered under the name) when none was stored.
    SymScalar GetElementScalar(const wxString& name);
    void ClearMeasuredValues() { measuredValues_.clear(); }
    void SetMeasuredValue(const wxString& variable, const SymScalar& expected);

    // --- Statements of the figure elements (test_program_handlers.cpp) ------------------
    void WriteAddPoint(const wxString& name, const wxString& id, const wxString& x, const wxString& y);
    void WriteAddCircle(const wxString& id, const wxString& center, const wxString& radius);
    void WriteAddLineSegment(const wxString& id, const wxString& pt1, const wxString& pt2);
    void WriteAddIncidence(const wxString& id, const wxString& point, const wxString& curve);
    void WriteAddPerpendicular(const wxString& id, const wxString& line1, const wxString& line2);
    void WriteAddTangency(const wxString& id, const wxString& object1, const wxString& object2);
    void WriteAddLocus(const wxString& id, const wxString& object, const SymScalar& t);
    void WriteAddAngleConstraint(const wxString& id, const wxString& p0, const wxString& p1, const SymScalar& value,
                                 std::int32_t quadrant);
    void WriteAddCoordinateConstraint(const wxString& id, const wxString& p0, const SymScalar& valueX,
                                      const SymScalar& valueY);
    void WriteAddDistanceConstraint(const wxString& id, const wxString& p0, const wxString& p1,
                                    const SymScalar& value);
    void WriteAddRadiusConstraint(const wxString& id, const wxString& p0, const SymScalar& value);
    void WriteMeasureAngle(const wxString& id, const wxString& p0, const wxString& p1, std::int32_t quadrant,
                           const SymScalar& expected);
    void WriteMeasureDistance(const wxString& id, const wxString& p0, const wxString& p1, const SymScalar& expected);
    void WriteMeasureRadius(const wxString& id, const wxString& p0, const SymScalar& expected);
    void WriteMeasureCoordinates(const wxString& id, const wxString& p0);
    void WriteGetEquation(const wxString& id, const wxString& p0);

    // Every element left out and every file that did not read, one sentence each.
    const std::vector<wxString>& Problems() const noexcept { return problems_; }
    const std::vector<wxString>& FunctionNames() const noexcept { return functionNames_; }

    // The test function's name for a figure's name attribute: the text before its first
    // ".", blanks as "_", brackets dropped, anything else that cannot stand in a C++
    // name as "_" (and "_" before a leading digit).
    static wxString FunctionNameFor(const wxString& documentName);
    // The text as the inside of a C++ string literal.
    static wxString EscapeForLiteral(const wxString& text);
    // A value as the program text writes it: the engine's linear syntax, 6 digits.
    static wxString ValueText(const SymScalar& value);
    // Whether the text may stand in program text as written: an id or reference
    // (letters, digits, "_"; empty included), or a decimal number (empty included).
    static bool IsPlainId(const wxString& text);
    static bool IsPlainNumber(const wxString& text);

    // Used by the handlers: the element is left out when any of its ids or numbers is
    // not plain; the problem names it.
    bool AcceptIds(const wxString& element, std::initializer_list<wxString> ids);
    bool AcceptNumbers(const wxString& element, std::initializer_list<wxString> numbers);

  private:
    // Adds the line when the output is open.
    void Write(const wxString& line);
    void WriteQuadrantLines(const wxString& id, const wxString& p0, const wxString& p1, std::int32_t quadrant);
    // The constraint check of a group, then its blank line.
    void EndConstraintGroup(const wxString& label);

    ktXMLParser parser_;
    bool handlersRegistered_ = false;
    bool resolveWritten_ = false;
    ktTextLineFile output_;
    wxString applicationName_;
    wxString currentFile_;
    std::vector<wxString> functionNames_;
    std::vector<wxString> parents_;
    std::map<wxString, SymScalar> elementValues_;
    std::map<wxString, SymScalar> measuredValues_;
    std::vector<wxString> problems_;
};

}  // namespace qb
