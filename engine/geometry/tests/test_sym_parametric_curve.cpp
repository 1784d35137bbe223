// The parametric-curve record and the plain name generator it carries.

#include <gtest/gtest.h>

#include <memory>

#include "engine/constraint/names/name_space.h"
#include "engine/geometry/sym_parametric_curve.h"

namespace qb {
namespace {

TEST(SymParametricCurve, KeepsItsExpressionsAndNamesAuxiliaryVariables) {
    const SymScalar t(std::wstring(L"t"), HBReal(0.0));
    const SymScalar x = t * t;
    const SymScalar y = t + SymScalar(1);
    SymParametricCurve curve(x, y, t);
    EXPECT_TRUE(curve.X().SameNode(x));
    EXPECT_TRUE(curve.Y().SameNode(y));
    EXPECT_TRUE(curve.Parameter().SameNode(t));
    EXPECT_EQ(curve.Solver(), nullptr);
    EXPECT_EQ(curve.AuxiliaryNames().Next().GetText(), L"___0");
    EXPECT_EQ(curve.AuxiliaryNames().Next().GetText(), L"___1");
}

TEST(SimpleNameGenerator, CountsFromZeroAndSkipsHeldNames) {
    SimpleNameGenerator free(L"t", nullptr);
    EXPECT_EQ(free.Generate().GetText(), L"t0");
    EXPECT_EQ(free.Generate().GetText(), L"t1");
    EXPECT_EQ(free.Generate().GetText(), L"t2");
    free.Reset();
    EXPECT_EQ(free.Generate().GetText(), L"t0");

    // With a name space that already holds t0, the first name is t1, and it is recorded.
    NameSpaceArray spaces(2);
    SimpleNameGenerator t(L"t", &spaces);
    SimpleNameGenerator other(L"s", &spaces);
    auto held = std::make_unique<SimpleNameSpace>(&other);
    held->Add(HBName(L"t0"), &other);
    spaces.Push(std::move(held));
    spaces.Push(std::make_unique<SimpleNameSpace>(&t));
    EXPECT_EQ(t.Next().GetText(), L"t1");
    EXPECT_TRUE(spaces.Contains(HBName(L"t1")));
}

}  // namespace
}  // namespace qb
