#pragma once

// ktCurveDomainCheck: the checks the curve dialogs make when OK is pressed, without their
// windows. A function graph, polar or parametric curve is typed as one or two formulas and
// a range; a locus or an envelope names one of the figure's variables and a range, an
// envelope also a step count. Each check answers the values read, or the first problem
// with the message, its caption and the field that gets the focus. The messages are the
// program's fixed texts, translated through the catalogue.

#include <vector>

#include <wx/string.h>

#include "engine/expr/sym_scalar.h"
#include "engine/numeric/hbreal.h"

namespace qb {

// The function dialog's fields as typed. kind: 0 graph y = f(X), 1 polar r = f(T),
// 2 parametric (x(T), y(T)). The image of a curve under a transformation takes its
// formulas from that curve: its equations are fixed, only its range is typed.
struct ktFunctionEntry {
    int kind = 0;
    wxString first;
    wxString second;
    wxString start;
    wxString end;
    bool equationsFixed = false;
};

// What a function entry reads as. A graph's empty range reads as 0 to 0: not restricted.
// With fixed equations the formulas are not read.
struct ktFunctionValues {
    int kind = 0;
    SymScalar first{HBReal(0.0)};
    SymScalar second{HBReal(0.0)};
    HBReal start{0.0};
    HBReal end{0.0};
    bool equationsFixed = false;
};

// The locus and envelope dialogs' fields as typed; a locus has no step count.
struct ktTraceEntry {
    wxString variable;
    wxString start;
    wxString end;
    wxString steps;
};

struct ktTraceValues {
    SymScalar variable{HBReal(0.0)};
    HBReal start{0.0};
    HBReal end{0.0};
    HBReal steps{0.0};
};

class ktCurveDomainCheck {
public:
    // The field a problem is about: it takes the focus with its text selected.
    enum class Field { kNone, kStart, kEnd, kFirstEquation, kSecondEquation, kVariable, kStepCount };

    struct Problem {
        Field field = Field::kNone;
        wxString message;
        wxString caption;
        // Where in the field's text the caret goes (the fault of a formula that does not
        // read); -1 selects the whole text.
        long caret = -1;
        bool IsNone() const { return field == Field::kNone; }
    };

    // The range: two numbers (expressions of numbers too), both finite, start below end.
    static Problem CheckRange(const wxString& startText, const wxString& endText, HBReal& start, HBReal& end);
    // One formula, with no "=", that is no error; the field names the equation field.
    // Fixed equations are not read (ReadFunction leaves their formulas empty).
    static Problem CheckEquation(const wxString& text, Field field, SymScalar& formula);
    // The name of one of the figure's variables.
    static Problem CheckVariable(const wxString& name, const std::vector<wxString>& variables, SymScalar& variable);
    // A whole number of steps from 1 to 200.
    static Problem CheckStepCount(const wxString& text, HBReal& steps);

    // The whole function entry, in the order of its fields. A graph may leave both range
    // fields empty; polar and parametric curves need a range. In degrees, typed sines,
    // cosines and tangents take degrees; those of a graph or parametric curve are then
    // rewritten to take radians (a polar curve converts its radius itself).
    static Problem ReadFunction(const ktFunctionEntry& entry, bool degrees, ktFunctionValues& values);
    // A locus entry: the variable, then the range.
    static Problem ReadLocus(const ktTraceEntry& entry, const std::vector<wxString>& variables, ktTraceValues& values);
    // An envelope entry: the variable, the step count, then the range.
    static Problem ReadEnvelope(const ktTraceEntry& entry, const std::vector<wxString>& variables,
                                ktTraceValues& values);

    // The names a new graph, polar or parametric curve is written in.
    static const wchar_t* CurveVariableName(int kind);

    // A number as the dialogs show it: 15 significant digits.
    static wxString NumberText(HBReal value);
};

}  // namespace qb
