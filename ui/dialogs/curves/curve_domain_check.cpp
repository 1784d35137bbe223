#include "ui/dialogs/curves/curve_domain_check.h"

#include <algorithm>
#include <cmath>

#include <wx/intl.h>

#include "engine/algebra/functional.h"
#include "engine/expr/nodes/trig_rvalue.h"
#include "engine/notation/parser/algebra_parser.h"
#include "ui/widgets/input_error.h"

namespace qb {

namespace {

using Field = ktCurveDomainCheck::Field;
using Problem = ktCurveDomainCheck::Problem;

Problem Refuse(Field field, const char* message, const char* caption) {
    return {field, wxGetTranslation(wxString::FromUTF8(message)), wxGetTranslation(wxString::FromUTF8(caption))};
}

// The one scalar of the whole text; false for a list, a point, an error or no text. The
// parser reports its own faults as error nodes, and a formula it cannot evaluate as an
// exception: both are a refusal here.
bool ParseScalar(const wxString& text, SymScalar& result) {
    try {
        AlgebraParser parser(true);
        const SymExpression parsed = parser.Parse(text.ToStdWstring(), true);
        if (parser.ErrorCode() != 0 || !parsed.IsScalar()) return false;
        const SymScalar scalar = parsed.AsScalar();
        if (scalar.IsEmpty() || scalar.IsTag(NodeTag::Error)) return false;
        result = scalar;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The parser builds every sine, cosine and tangent in radians. In a figure measured in
// degrees the user means sin(90) = 1, so each of them is taken as its degree-mode twin
// over the same argument; the radian rewrite afterwards turns that into sin(pi x / 180).
class TrigsReadInDegrees final : public RecurseFirstSymScalarFunctional {
  public:
    void Visit(SymScalar& s) override {
        const auto* trig = s.IsEmpty() ? nullptr : dynamic_cast<const TrigRValue*>(&s.Node());
        if (trig != nullptr && !trig->Degrees()) s = trig->MakeTrig(trig->Argument(), true);
    }
};

SymScalar ReadInDegrees(const SymScalar& formula) {
    SymScalar copy = formula;
    // The rewrite replaces operands in place: the parsed tree must not be shared.
    copy.CopyStructure();
    TrigsReadInDegrees read;
    read.Apply(copy);
    return copy;
}

bool ParseNumber(const wxString& text, HBReal& value) {
    SymScalar scalar{HBReal(0.0)};
    if (!ParseScalar(text, scalar) || !scalar->IsConstant()) return false;
    value = scalar->NumericValue();
    return true;
}

}  // namespace

Problem ktCurveDomainCheck::CheckRange(const wxString& startText, const wxString& endText, HBReal& start,
                                       HBReal& end) {
    HBReal first{0.0};
    HBReal last{0.0};
    // Each message names the field by the label the dialog shows beside it.
    if (!ParseNumber(startText, first))
        return Refuse(Field::kStart, wxTRANSLATE("Please enter a number, such as 0 or 2*pi, for Start."),
                      wxTRANSLATE("Start is not a number"));
    if (!ParseNumber(endText, last))
        return Refuse(Field::kEnd, wxTRANSLATE("Please enter a number, such as 1 or 2*pi, for End."),
                      wxTRANSLATE("End is not a number"));
    if (!first.IsFinite() || !last.IsFinite())
        return Refuse(Field::kEnd, wxTRANSLATE("Start and End must be finite numbers."),
                      wxTRANSLATE("Start or End is not finite"));
    if (first.GetValue() >= last.GetValue())
        return Refuse(Field::kEnd, wxTRANSLATE("Start must be less than End."),
                      wxTRANSLATE("Start is not less than End"));
    start = first;
    end = last;
    return {};
}

Problem ktCurveDomainCheck::CheckEquation(const wxString& text, Field field, SymScalar& formula) {
    const wxString caption = _("Error in equation");
    // "y = x^2" reads as a relation, not as the formula the field asks for.
    if (const int equals = text.Find(wxS('=')); equals != wxNOT_FOUND)
        return {field,
                wxString::Format(_("The equation has '=' at character %d: type only the formula after it, such "
                                   "as X^2."),
                                 equals + 1),
                caption, equals};
    if (ParseScalar(text, formula)) return {};
    const ktInputError fault = FindInputError(text.ToStdWstring(), _("The equation"));
    if (fault.found) return {field, fault.message, caption, static_cast<long>(fault.offset)};
    return {field, _("The equation must be one formula, not a list or a point."), caption, -1};
}

Problem ktCurveDomainCheck::CheckVariable(const wxString& name, const std::vector<wxString>& variables,
                                          SymScalar& variable) {
    // A figure without variables leaves nothing to choose: the message says how one comes.
    if (variables.empty())
        return Refuse(Field::kVariable,
                      wxTRANSLATE("Please choose a parametric variable: the figure has no variable yet. Type a "
                                  "name as a constraint's value first."),
                      wxTRANSLATE("No parametric variable"));
    const wxString trimmed = wxString(name).Trim().Trim(false);
    if (trimmed.empty() || std::find(variables.begin(), variables.end(), trimmed) == variables.end())
        return Refuse(Field::kVariable, wxTRANSLATE("Please choose one of the figure's variables as Parametric variable."),
                      wxTRANSLATE("No parametric variable chosen"));
    variable = SymScalar(trimmed.ToStdWstring(), HBReal(0.0));
    return {};
}

Problem ktCurveDomainCheck::CheckStepCount(const wxString& text, HBReal& steps) {
    HBReal count{0.0};
    if (ParseNumber(text, count) && count.IsFinite()) {
        const double value = count.GetValue();
        if (value == std::floor(value) && value >= 1.0 && value <= 200.0) {
            steps = HBReal(value);
            return {};
        }
    }
    return Refuse(Field::kStepCount, wxTRANSLATE("Step count must be a whole number from 1 to 200."),
                  wxTRANSLATE("Step count out of range"));
}

Problem ktCurveDomainCheck::ReadFunction(const ktFunctionEntry& entry, bool degrees, ktFunctionValues& values) {
    ktFunctionValues read;
    read.kind = entry.kind;
    read.equationsFixed = entry.equationsFixed;
    // The formulas of a curve whose equations are fixed come from elsewhere.
    const auto equation = [&](const wxString& text, Field field, SymScalar& formula) {
        return entry.equationsFixed ? Problem() : CheckEquation(text, field, formula);
    };
    Problem problem;
    switch (entry.kind) {
        case 0: {
            // A graph without a range runs over the whole line.
            const bool unrestricted =
                wxString(entry.start).Trim().Trim(false).empty() && wxString(entry.end).Trim().Trim(false).empty();
            if (!unrestricted) problem = CheckRange(entry.start, entry.end, read.start, read.end);
            if (problem.IsNone()) problem = equation(entry.first, Field::kFirstEquation, read.first);
            break;
        }
        case 1:
            problem = CheckRange(entry.start, entry.end, read.start, read.end);
            if (problem.IsNone()) problem = equation(entry.first, Field::kFirstEquation, read.first);
            break;
        case 2:
            problem = CheckRange(entry.start, entry.end, read.start, read.end);
            if (problem.IsNone()) problem = equation(entry.first, Field::kFirstEquation, read.first);
            if (problem.IsNone()) problem = equation(entry.second, Field::kSecondEquation, read.second);
            break;
        default:
            return Refuse(Field::kFirstEquation, wxTRANSLATE("Please enter a valid equation."),
                          wxTRANSLATE("Error in equation"));
    }
    if (!problem.IsNone()) return problem;
    if (entry.equationsFixed) {
        values = read;
        return {};
    }
    if (degrees) {
        // Typed trigonometry is in the figure's unit. A polar curve keeps its radius in
        // degrees (it converts the radius itself); the others are stored in radians.
        read.first = ReadInDegrees(read.first);
        if (entry.kind == 2) read.second = ReadInDegrees(read.second);
        if (entry.kind != 1) {
            read.first = read.first.ConvertDegreeTrigsToRadian();
            if (entry.kind == 2) read.second = read.second.ConvertDegreeTrigsToRadian();
        }
    }
    values = read;
    return {};
}

Problem ktCurveDomainCheck::ReadLocus(const ktTraceEntry& entry, const std::vector<wxString>& variables,
                                      ktTraceValues& values) {
    ktTraceValues read;
    Problem problem = CheckVariable(entry.variable, variables, read.variable);
    if (problem.IsNone()) problem = CheckRange(entry.start, entry.end, read.start, read.end);
    if (!problem.IsNone()) return problem;
    values = read;
    return {};
}

Problem ktCurveDomainCheck::ReadEnvelope(const ktTraceEntry& entry, const std::vector<wxString>& variables,
                                         ktTraceValues& values) {
    ktTraceValues read;
    Problem problem = CheckVariable(entry.variable, variables, read.variable);
    if (problem.IsNone()) problem = CheckStepCount(entry.steps, read.steps);
    if (problem.IsNone()) problem = CheckRange(entry.start, entry.end, read.start, read.end);
    if (!problem.IsNone()) return problem;
    values = read;
    return {};
}

const wchar_t* ktCurveDomainCheck::CurveVariableName(int kind) { return kind == 0 ? L"X" : L"T"; }

wxString ktCurveDomainCheck::NumberText(HBReal value) { return wxString(value.ToString(15)); }

}  // namespace qb
