// Held scalars, vectors and points printed for the algebra systems: one bracketed
// expression with indexed names, or the function form of the system's generator when
// a component names an intermediate variable.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/codegen/algebra_code_generators.h"
#include "engine/codegen/install_code_generators.h"
#include "engine/codegen/tests/codegen_test_support.h"
#include "engine/expr/streams/hb_buf_object.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/expr/sym_expression.h"
#include "engine/expr/sym_scalar_object.h"
#include "engine/geometry/sym_point.h"
#include "engine/geometry/sym_vector.h"

namespace qb {
namespace test_held_values {

using namespace codegen_test;

class HeldValues : public ::testing::Test {
  protected:
    void SetUp() override { InstallCodeGenerators(); }
};

TEST_F(HeldValues, PlainVectorIsOneBracketedExpression) {
    const SymVector vector(Var(L"a", 1.0), Var(L"b", 2.0), false);
    EXPECT_EQ(vector.ToMaple(), L"[a,b]");
    EXPECT_EQ(vector.ToMathematica(), L"{a,b}");
    EXPECT_EQ(vector.ToMupad(), L"[a,b]");
    EXPECT_EQ(vector.ToDerive(), L"[a,b]");
    EXPECT_EQ(vector.ToMaxima(), L"[a,b]");
    EXPECT_EQ(vector.ToNSpire(), L"[a,b]");
    // Indexed names in the plain form.
    const SymVector indexed(Var(L"t[1]", 1.0), PiConstant(), false);
    EXPECT_EQ(indexed.ToMaple(), L"[t[1],Pi]");
    EXPECT_EQ(indexed.ToMaxima(), L"[t[1],%pi]");
}

TEST_F(HeldValues, VectorWithAnIntermediateVariableIsAFunctionInEverySystem) {
    SampleResult sample;
    const SymVector vector(SymScalar(5), sample.t, false);
    EXPECT_EQ(vector.ToMaple(),
              L"proc(\r\n"
              L"x, y )    local s,\r\n"
              L"    t;\r\n"
              L"    s := (x+Pi);\r\n"
              L"    t := (s*y);\r\n"
              L"    [5,t];\r\n"
              L"end;\r\n");
    EXPECT_EQ(vector.ToMaxima(),
              L"proc(\r\n"
              L"x, y ) := (     s : (x+%pi),\r\n"
              L"    t : (s*y),\r\n"
              L"    [5,t]\r\n"
              L")\r\n");
    // The other systems: their generator's vector function, whole.
    auto expected = [&](CodeGenerator&& generator) {
        std::wstring out;
        generator.WriteVectorFunction(L"", vector, out);
        return out;
    };
    EXPECT_EQ(vector.ToMathematica(), expected(MathematicaCodeGenerator()));
    EXPECT_EQ(vector.ToMupad(), expected(MupadCodeGenerator()));
    EXPECT_EQ(vector.ToDerive(), expected(DeriveCodeGenerator()));
    EXPECT_EQ(vector.ToNSpire(), expected(NSpireCodeGenerator()));
    EXPECT_EQ(vector.ToNSpire().substr(0, 29), L"define function(x, y) = Func\r");
}

// A component that is a plain variable is a value the caller passes: a parameter of the
// function form, never a free (global) name of the procedure, also when it appears only
// as a component or inside a definition.
TEST_F(HeldValues, AVariableComponentIsAParameterOfTheFunction) {
    SampleResult sample;
    const SymVector vector(sample.t, sample.x, false);
    EXPECT_EQ(vector.ToMaple(),
              L"proc(\r\n"
              L"y, x )    local s,\r\n"
              L"    t;\r\n"
              L"    s := (x+Pi);\r\n"
              L"    t := (s*y);\r\n"
              L"    [t,x];\r\n"
              L"end;\r\n");
    const SymScalar z = Var(L"z", 4.0);
    const SymVector alone(sample.s, z, false);
    const std::wstring maxima = alone.ToMaxima();
    EXPECT_EQ(maxima.substr(0, 13), L"proc(\r\nx, z )");
}

TEST_F(HeldValues, PointPrintsLikeTheVectorOfItsCoordinates) {
    const SymPoint point(Var(L"a", 1.0), Var(L"b", 2.0));
    EXPECT_EQ(point.ToMaple(), L"[a,b]");
    EXPECT_EQ(point.ToMathematica(), L"{a,b}");
}

TEST_F(HeldValues, Scalars) {
    SampleResult sample;
    EXPECT_EQ(SymScalarObject(Sum({sample.x, PiConstant()})).ToMaxima(), L"(x+%pi)");
    EXPECT_EQ(SymScalarObject(Var(L"t[1]", 1.0)).ToMathematica(), L"Subscript[t,1]");
    EXPECT_EQ(SymScalarObject(sample.result).ToMaxima(),
              L"proc(\r\n"
              L"x, y ) := (     s : (x+%pi),\r\n"
              L"    t : (s*y),\r\n"
              L"    (t+(((s)^(2))/(x)))\r\n"
              L")\r\n");
}

// The function form makes variables of the same name one node in what it prints; the
// held value keeps its own nodes: an intermediate variable named x beside a plain x (the
// two print alike) and two separately made y stay as they were, byte for byte.
TEST_F(HeldValues, PrintingLeavesTheHeldValueAsItWas) {
    const SymScalar x = Var(L"x", 2.0);
    const SymScalar namedX = Named(L"x", Sum({Var(L"a", 1.0), PiConstant()}));
    const SymScalar scalar = Sum({namedX, x, Var(L"y", 3.0), Var(L"y", 3.0)});
    const SymScalar second = Sum({x, Var(L"y", 3.0)});
    const SymVector vector(scalar, second, false);
    const auto image = [](const SymExpression& value) {
        const CountedRef<HBBufObject> buffer = SymExpressionToMemory(value);
        return std::vector<std::uint8_t>(buffer->Bytes().begin(), buffer->Bytes().end());
    };
    const SymExpression heldScalar(scalar);
    const SymExpression heldSecond(second);
    const std::vector<std::uint8_t> scalarBefore = image(heldScalar);
    const std::vector<std::uint8_t> secondBefore = image(heldSecond);
    const SymScalarObject object(scalar);
    for (const auto& print : {&SymScalarObject::ToMathematica, &SymScalarObject::ToMaple,
                              &SymScalarObject::ToMupad, &SymScalarObject::ToDerive,
                              &SymScalarObject::ToMaxima, &SymScalarObject::ToNSpire}) {
        EXPECT_FALSE((object.*print)().empty());
        EXPECT_EQ(image(heldScalar), scalarBefore);
    }
    EXPECT_FALSE(vector.ToMaple().empty());
    EXPECT_EQ(image(heldScalar), scalarBefore);
    EXPECT_EQ(image(heldSecond), secondBefore);
    EXPECT_TRUE(scalar.ContainsType(NodeTag::IntermediateVariable));
}

}  // namespace test_held_values
}  // namespace qb
