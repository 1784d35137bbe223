// The document's variable records beside the real engine: the slider range a variable the
// engine made gets, records that outlive their engine variable until a purge, and a record
// handed to the engine moving the figure, locking the variable and carrying its range.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "doc/file/doc_file_io.h"
#include "doc/items/function_variables.h"
#include "doc/items/values/distance.h"
#include "doc/items/variables.h"
#include "doc/model/doc.h"
#include "doc/model/results/background_evaluate_cancel.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/variable_engine.h"
#include "engine/constraint/variable_graph.h"
#include "engine/expr/nodes/rv_variable.h"
#include "engine/expr/sym_expression.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/numeric/s_point.h"

#include <wx/filefn.h>

namespace qb {
namespace test_document_variables {

class DocumentVariables : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallDocumentFileFormat();
        ktBackgroundEvaluateCancel::Install();
        document.SetDocIO(std::make_shared<ktDocFileIO>());
    }

    // A variable of the engine's own, at the value, before anything is solved.
    void EngineVariable(const wchar_t* name, double value) {
        const SymScalar variable{std::wstring(name), HBReal(value)};
        gvariable* vertex = document.GetEngine()->VariableGraph()->GetOrCreateVariable(variable);
        ASSERT_NE(vertex, nullptr);
        // A new variable at 0 starts at 1: put it back at 0.
        vertex->set_value(HBReal(value));
    }
    ktItemWeakRef Point(double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); }
    static s_point PositionOf(const ktItemWeakRef& item) { return item.lock()->GetEngineObject()->as_point(); }
    // Two points held apart by the variable k.
    void PointsApartByK(ktItemWeakRef& a, ktItemWeakRef& b) {
        a = Point(0, 0);
        b = Point(2, 0);
        SymScalar k;
        ASSERT_TRUE(ktDoc::ParseVariableName(wxS("k"), k));
        ASSERT_FALSE(document.AddDistanceConstraint(a, b, ktValuePtr(SymExpression(k))).expired());
        document.Recompute(false);
    }
    static double Apart(const ktItemWeakRef& a, const ktItemWeakRef& b) {
        const s_point p = PositionOf(a);
        const s_point q = PositionOf(b);
        return std::hypot((p.x - q.x).GetValue(), (p.y - q.y).GetValue());
    }
    // The engine's node of the variable named.
    SymScalar EngineNode(const wchar_t* name) {
        SymScalar node(nullptr);
        EXPECT_TRUE(document.GetEngine()->VariableGraph()->LookupScalar(name, node)) << name;
        return node;
    }

    static SymScalar Parsed(const wchar_t* text) {
        SymScalar value;
        EXPECT_TRUE(ktDoc::ParseExpression(wxString(text), value, 1)) << wxString(text);
        return value;
    }
    // The engine's function of that name applied to X; empty when it has none.
    SymScalar EngineDefinition(const wchar_t* name) {
        FunctionValueArray functions;
        document.GetEngineFunctions(functions);
        for (const auto& [function, functionName] : functions)
            if (functionName.GetText() == name && !function->GetDefinition().IsEmpty())
                return function->GetDefinition()->EvaluateSymbolic(MakeFunctionParameterX());
        return SymScalar(nullptr);
    }
    // The value of the variable of that name in the expression.
    static double ValueIn(const SymScalar& expression, const wchar_t* name) {
        OrderedSymScalarList used;
        expression.VarList(used);
        for (int32_t i = 0; i < used.Count(); ++i) {
            HBName found;
            if (SymScalar::VariableName(*used.At(i), &found) && found.GetText() == name)
                return used.At(i)->Value().GetValue();
        }
        ADD_FAILURE() << "no variable " << wxString(name);
        return 0.0;
    }
    // A user function record of the name with the definition typed in x.
    void Define(const wchar_t* name, const wchar_t* definition) {
        ktFunctionVariable& record = document.GetFunctions().GetOrAdd(name);
        record.SetName(HBName(name));
        record.SetDefinition(Parsed(definition), &document);
    }

    // The document saved to a file of the name and opened from it into `opened`; the file
    // is removed afterwards.
    void SaveAndOpen(const char* name, ktDoc& opened) {
        const wxString path((std::filesystem::temp_directory_path() /
                             (std::string(name) + "_" + std::to_string(::getpid()) + ".qb"))
                                .wstring());
        ASSERT_TRUE(document.OnSaveDocument(path));
        opened.SetDocIO(std::make_shared<ktDocFileIO>());
        const bool read = opened.OnOpenDocument(path);
        wxRemoveFile(path);
        ASSERT_TRUE(read);
    }

    ktDoc document;
};

TEST_F(DocumentVariables, ANewEngineVariableGetsASliderAroundItsValue) {
    EngineVariable(L"p", 3);
    EngineVariable(L"m", -3);
    EngineVariable(L"z", 0);
    ktVariableContainer& variables = document.GetVariables();
    variables.Refresh();
    const struct {
        const wchar_t* name;
        double minimum, maximum;
    } cases[] = {{L"p", 1.5, 6}, {L"m", -6, -1.5}, {L"z", 0, 1}};
    for (const auto& c : cases) {
        ktVariable record;
        ASSERT_TRUE(variables.GetVariable(c.name, record)) << c.name;
        EXPECT_EQ(record.GetMinimum(), HBReal(c.minimum)) << c.name;
        EXPECT_EQ(record.GetMaximum(), HBReal(c.maximum)) << c.name;
        EXPECT_EQ(record.GetLockedText(), L"-");
    }
    // A range the engine's node carries wins over the derived one; a record the user
    // shaped keeps its range when the engine's value changes.
    variables.GetVariables().clear();
    EngineNode(L"p").SetVariableRange(HBReal(-10.0), HBReal(10.0));
    variables.Refresh();
    EXPECT_EQ(variables.FindVariable(L"p").GetMinimum(), HBReal(-10.0));
    variables.FindVariable(L"m").SetMaximum(HBReal(100.0));
    variables.Refresh();
    EXPECT_EQ(variables.FindVariable(L"m").GetMaximum(), HBReal(100.0));
}

TEST_F(DocumentVariables, ARecordOutlivesItsEngineVariableUntilAPurge) {
    EngineVariable(L"a", 2);
    ktVariableContainer& variables = document.GetVariables();
    variables.Refresh();
    ASSERT_EQ(variables.GetVariables().count(L"a"), 1u);
    // The engine's variables are built again from the figure, which uses none.
    document.GetEngine()->ResetSymbolic();
    SymScalar gone(nullptr);
    ASSERT_FALSE(document.GetEngine()->VariableGraph()->LookupScalar(L"a", gone));
    variables.Refresh();
    EXPECT_EQ(variables.GetVariables().count(L"a"), 1u);
    document.Modify(false);
    variables.Purge();
    EXPECT_EQ(variables.GetVariables().count(L"a"), 0u);
    EXPECT_TRUE(document.IsModified());
    // A lookup of the missing name answers the empty record and inserts nothing.
    EXPECT_TRUE(variables.FindVariable(L"a").GetName().empty());
    EXPECT_TRUE(variables.GetVariables().empty());
}

TEST_F(DocumentVariables, AnAppliedRecordMovesTheFigureAndCarriesItsLockAndRange) {
    ktItemWeakRef a;
    ktItemWeakRef b;
    PointsApartByK(a, b);
    ktVariableContainer& variables = document.GetVariables();
    variables.Refresh();
    ktVariable& k = variables.FindVariable(L"k");
    ASSERT_EQ(k.GetName(), L"k");
    EXPECT_NEAR(Apart(a, b), k.GetValue().Value().GetValue(), 1e-9);

    k.SetValue(SymScalar(HBReal(3.5)));
    k.SetMinimum(HBReal(1.0));
    k.SetMaximum(HBReal(9.0));
    document.Modify(false);
    ASSERT_TRUE(variables.ApplyVariable(L"k"));
    EXPECT_TRUE(document.IsModified());
    EXPECT_NEAR(Apart(a, b), 3.5, 1e-9);
    // Locked: the engine holds the variable where it is.
    variables.FindVariable(L"k").SetLocked(true);
    ASSERT_TRUE(variables.ApplyVariable(L"k"));
    EXPECT_NEAR(Apart(a, b), 3.5, 1e-9);
    const SymScalar node = EngineNode(L"k");
    const RVVariable* engineK = node.As<RVVariable>();
    ASSERT_NE(engineK, nullptr);
    EXPECT_TRUE(engineK->IsFixed());
    HBReal lower(0.0);
    HBReal upper(0.0);
    ASSERT_TRUE(engineK->GetRange(lower, upper));
    EXPECT_EQ(lower, HBReal(1.0));
    EXPECT_EQ(upper, HBReal(9.0));
    // The record follows the engine again: same value, locked.
    variables.Refresh();
    EXPECT_NEAR(variables.FindVariable(L"k").GetValue().Value().GetValue(), 3.5, 1e-12);
    EXPECT_EQ(variables.FindVariable(L"k").GetLockedText(), L"+");

    // All records at once: the engine takes each record's number.
    variables.FindVariable(L"k").SetValue(SymScalar(HBReal(5.0)));
    variables.ApplyAll();
    EXPECT_NEAR(Apart(a, b), 5.0, 1e-9);
    // A name the document has no record of does nothing.
    EXPECT_FALSE(variables.ApplyVariable(L"nothing"));
}

TEST_F(DocumentVariables, ARecordIsAppliedToAFigureReadFromAFile) {
    ktItemWeakRef a;
    ktItemWeakRef b;
    PointsApartByK(a, b);
    document.GetVariables().Refresh();
    ktVariable& k = document.GetVariables().FindVariable(L"k");
    k.SetValue(SymScalar(HBReal(4.0)));
    k.SetMinimum(HBReal(2.0));
    k.SetMaximum(HBReal(8.0));
    k.SetAnimationDuration(6);
    ASSERT_TRUE(document.GetVariables().ApplyVariable(L"k"));
    ktDoc opened;
    ASSERT_NO_FATAL_FAILURE(SaveAndOpen("qb_document_variables", opened));
    ktVariable read;
    ASSERT_TRUE(opened.GetVariables().GetVariable(L"k", read));
    EXPECT_EQ(read.GetMinimum(), HBReal(2.0));
    EXPECT_EQ(read.GetMaximum(), HBReal(8.0));
    EXPECT_EQ(read.GetAnimationDuration(), 6);
    // The slider sweeps its range in the duration: 6 over 6000 milliseconds.
    EXPECT_DOUBLE_EQ(read.GetAnimationRate().GetValue(), 0.001);
    opened.ApplyAllVariables();
    EXPECT_TRUE(opened.IsModified());
    opened.Recompute(false);
    VariableValueArray values;
    opened.GetEngineVariableValues(values);
    ASSERT_EQ(values.Count(), 1);
    EXPECT_NEAR(values.variables[0].Value().GetValue(), 4.0, 1e-9);
}

// A name typed as a constraint's value is a variable of the document at once, holding what
// the figure shows, with no save and reopen between; the step's undo takes it away and its
// redo brings it back, another name typed in its place replaces it, and deleting its last
// use removes it. A figure read from its file is not changed by the records following it.
TEST_F(DocumentVariables, ANameTypedAsAValueIsAVariableUntilItsLastUseGoes) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0);
    const ktItemWeakRef length = document.AddDistanceConstraint(a, b, ktValuePtr(std::wstring(L"4")));
    ASSERT_FALSE(length.expired());
    document.Recompute(false);
    const auto names = [this] {
        std::wstring listed;
        for (const auto& [name, variable] : document.GetVariables().GetVariables()) listed += name + L";";
        return listed;
    };
    ASSERT_EQ(names(), L"");

    ASSERT_TRUE(document.SetItemText(length, wxS("a"), false));
    ASSERT_EQ(names(), L"a;") << "typed, not yet saved or reopened";
    ktVariable typed;
    ASSERT_TRUE(document.GetVariables().GetVariable(L"a", typed));
    EXPECT_NEAR(typed.GetValue().Value().GetValue(), 4.0, 1e-9) << "the length the figure shows";
    EXPECT_EQ(typed.GetMinimum(), HBReal(2.0));
    EXPECT_EQ(typed.GetMaximum(), HBReal(8.0));

    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(names(), L"") << "the undone step took the name away";
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(names(), L"a;");

    const auto constraint = [this] {
        for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
            if (std::dynamic_pointer_cast<ktDistanceConstraint>(item)) return item;
        return ktItemPtr();
    };
    ASSERT_TRUE(document.SetItemText(constraint(), wxS("t"), false));
    EXPECT_EQ(names(), L"t;") << "the name typed in its place";

    {
        ktDoc opened;
        ASSERT_NO_FATAL_FAILURE(SaveAndOpen("qb_typed_variable", opened));
        opened.Recompute(false);
        EXPECT_EQ(opened.GetVariables().GetVariables().count(L"t"), 1u);
        EXPECT_FALSE(opened.IsModified()) << "following the figure read changes nothing";
    }

    document.SelectItems({ktItemWeakRef(constraint())}, true, true);
    document.DeleteSelectedItems();
    EXPECT_EQ(names(), L"") << "its last use deleted";
}

TEST_F(DocumentVariables, WithoutADocumentTheContainerReachesNoEngine) {
    ktVariableContainer loose;
    loose.GetVariables()[L"a"] = ktVariable(HBName(L"a"), SymScalar(HBReal(1.0)), false);
    loose.Refresh();
    loose.Purge();
    EXPECT_EQ(loose.GetVariables().size(), 1u);
    EXPECT_FALSE(loose.ApplyVariable(L"a"));
    VariableValueArray values;
    loose.CopyValuesInto(values);
    EXPECT_EQ(values.Count(), 0);
    // An animation of no duration does not move.
    ktVariable still = loose.GetVariables().at(L"a");
    still.SetAnimationDuration(0);
    EXPECT_EQ(still.GetAnimationRate(), HBReal(0.0));
}

// --- User functions ----------------------------------------------------------------------------

TEST_F(DocumentVariables, ANewFunctionIsInstalledAndItsRecordShowsItsDefinitionInX) {
    Define(L"f", L"a*x");
    ktFunctionVariable& record = document.GetFunctions().FindFunction(L"f");
    std::wstring shown;
    record.FormatValue(shown);
    EXPECT_NE(shown.find(L'X'), std::wstring::npos) << shown;
    EXPECT_EQ(shown.find(L'x'), std::wstring::npos) << shown;
    document.Modify(false);
    ASSERT_TRUE(document.GetFunctions().ApplyVariable(L"f"));
    EXPECT_TRUE(document.IsModified());
    const SymScalar installed = EngineDefinition(L"f");
    ASSERT_FALSE(installed.IsEmpty());
    // A name the engine did not know: no variable is given 0.7.
    EXPECT_NE(ValueIn(installed, L"a"), 0.7);
    // The engine's defined functions come back as records.
    document.GetFunctions().GetFunctions().clear();
    document.GetFunctions().Refresh();
    ASSERT_EQ(document.GetFunctions().GetFunctions().count(L"f"), 1u);
    document.GetFunctions().FindFunction(L"f").FormatValue(shown);
    EXPECT_NE(shown.find(L'a'), std::wstring::npos) << shown;
    // Nothing to apply without a record or without a function in it.
    EXPECT_FALSE(document.GetFunctions().ApplyVariable(L"g"));
    document.GetFunctions().GetOrAdd(L"h");
    EXPECT_FALSE(document.GetFunctions().ApplyVariable(L"h"));
}

TEST_F(DocumentVariables, RedefiningAFunctionKeepsItsVariablesAndStartsNewOnesAt0_7) {
    Define(L"f", L"a*x");
    ASSERT_TRUE(document.GetFunctions().ApplyVariable(L"f"));
    SymScalar old = EngineDefinition(L"f");
    ASSERT_FALSE(old.IsEmpty());
    // a set by the user before the redefinition.
    OrderedSymScalarList used;
    old.VarListExcept(used, MakeFunctionParameterX());
    ASSERT_EQ(used.Count(), 1);
    used.At(0)->SetValue(HBReal(3.0));

    Define(L"f", L"a*x+b");
    ASSERT_TRUE(document.GetFunctions().ApplyVariable(L"f"));
    const SymScalar redefined = EngineDefinition(L"f");
    ASSERT_FALSE(redefined.IsEmpty());
    EXPECT_DOUBLE_EQ(ValueIn(redefined, L"a"), 3.0);
    EXPECT_DOUBLE_EQ(ValueIn(redefined, L"b"), 0.7);
}

TEST_F(DocumentVariables, UserFunctionsSurviveSaveAndOpen) {
    Define(L"g", L"x^2+c");
    Define(L"f", L"2*x");
    ktDoc opened;
    ASSERT_NO_FATAL_FAILURE(SaveAndOpen("qb_user_functions", opened));
    const ktFunctionContainer::FunctionMap& read = opened.GetFunctions().GetFunctions();
    ASSERT_EQ(read.size(), 2u);
    // The same functions: equal values (the written body may come back in another order).
    for (const wchar_t* name : {L"f", L"g"}) {
        const SymFunction written = document.GetFunctions().FindFunction(name).GetFunction();
        const SymFunction back = opened.GetFunctions().FindFunction(name).GetFunction();
        ASSERT_FALSE(back.IsEmpty()) << name;
        EXPECT_EQ(back->NameText(), name);
        for (double at : {-1.5, 0.0, 2.0})
            EXPECT_NEAR(back->EvaluateNumeric(HBReal(at)).GetValue(), written->EvaluateNumeric(HBReal(at)).GetValue(),
                        1e-12)
                << name << " at " << at;
    }
}

}  // namespace test_document_variables
}  // namespace qb
