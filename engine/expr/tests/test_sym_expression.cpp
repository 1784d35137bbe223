/*
 * Exercises the holder of symbolic values, the scalar object it can wrap and the three-component
 * vector beside them: copying, arithmetic, naming, simplification, list growth and byte images.
 * Vectors and points come from a geometry factory registered globally, so the tests that need them
 * run in a fixture that installs a fake one and removes it afterwards, while tests expecting
 * NotImplementedError count on none being installed. Checks use SameNode where sharing of a tree
 * matters and canonical equality where the value alone does. Since copies of a scalar share nodes,
 * a change made in place through one holder shows through the others.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/arity_rvalue.h"
#include "engine/expr/hb_name.h"
#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/expr/rvalue_factory.h"
#include "engine/expr/sym_expression.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/expr/sym_scalar_object.h"
#include "engine/expr/nodes/trig_rvalue.h"
#include "engine/notation/layout/mui_binary_object.h"
#include "engine/notation/layout/mui_string.h"

namespace qb {
namespace test_sym_expression {

// A value of a chosen kind standing for the values of other subsystems: it keeps two
// coordinates and answers only what the holder asks of it.
class FakeValue : public SymExpressionObject {
public:
    FakeValue(int32_t kind, SymScalar x, SymScalar y) : kind_(kind), x_(x), y_(y) {}

    // The empty texts only satisfy the interface; no test here reads these formats from a fake.
    std::wstring ToMathMLContent(int32_t) const override { return L""; }
    std::wstring ToMathematica() const override { return L""; }
    std::wstring ToMaple() const override { return L""; }
    std::wstring ToMupad() const override { return L""; }
    std::wstring ToDerive() const override { return L""; }
    std::wstring ToMaxima() const override { return L""; }
    std::wstring ToNSpire() const override { return L""; }
    std::wstring ToText(int32_t digits) const override {
        return L"(" + x_.ToText(digits) + L"," + y_.ToText(digits) + L")";
    }
    // The layout ignores the coordinates: it is v with subscript 1 for any fake, which is what the
    // linear text check expects as v[1].
    MUIRef BuildLayout(const LayoutOptions&) const override {
        return MUIRef(new MUISubscript(MakeStringLayout(L"v"), MakeStringLayout(L"1")));
    }
    int32_t Kind() const override { return kind_; }
    SymExpression SimplifiedExpression() const override { return SymExpression(*this); }
    SymExpression SubstituteAndSimplify(const SymScalar&, const SymScalar&, bool) const override {
        return SymExpression(*this);
    }
    SymExpression NumericExpression() const override { return SymExpression(*this); }
    void VarList(OrderedSymScalarList&) const override {}
    // The caller receives ownership of a new object, so even an unchanged value has to be cloned.
    std::unique_ptr<SymExpressionObject> ToDegreeTrigs() const override { return Clone(); }
    std::unique_ptr<SymExpressionObject> ToRadianTrigs() const override { return Clone(); }
    // The last argument picks the outcome: 1 throws AlgebraException, 2 throws
    // NotImplementedError, and other stages swap the coordinates, so (1,2) comes back as (2,1). A
    // caller can thus tell a simplified value from a kept one.
    std::unique_ptr<SymExpressionObject> SimplifyStage(int32_t, int32_t, int32_t,
                                                       int32_t stage) const override {
        if (stage == 1) throw AlgebraException("expansion too large");
        if (stage == 2) throw NotImplementedError("stage 2");
        return std::make_unique<FakeValue>(kind_, y_, x_);  // visibly changed
    }
    // The member-wise copy shares the coordinates' nodes, so SameNode still holds between a
    // clone's coordinate and the scalar it was built from.
    std::unique_ptr<SymExpressionObject> Clone() const override {
        return std::make_unique<FakeValue>(*this);
    }
    void CopyStructure() override {}
    void UseVariableInstance(const SymScalar&) override {}
    // Reading and writing do nothing, so a fake's coordinates never enter a byte image; the image
    // tests therefore store scalars or an empty holder.
    void ReadFrom(HBReadFile&) override {}
    void WriteTo(HBWriteFile&) const override {}

    const SymScalar& X() const { return x_; }
    const SymScalar& Y() const { return y_; }

private:
    int32_t kind_;
    SymScalar x_;
    SymScalar y_;
};

// Answers null for a kind other than vector or point, and otherwise hands ownership of the new
// value to the caller.
std::unique_ptr<SymExpressionObject> MakeFake(int32_t kind, const SymScalar& x,
                                              const SymScalar& y) {
    if (kind != kSymExpressionVector && kind != kSymExpressionPoint) return nullptr;
    return std::make_unique<FakeValue>(kind, x, y);
}

// The outputs are assigned only once the cast has succeeded, so a false answer leaves x and y as
// the caller had them.
bool FakeCoordinates(const SymExpressionObject& value, SymScalar& x, SymScalar& y) {
    const auto* fake = dynamic_cast<const FakeValue*>(&value);
    if (fake == nullptr) return false;
    x = fake->X();
    y = fake->Y();
    return true;
}

// Registration passes the address of this table, so it has to outlive the tests; namespace scope
// gives it that lifetime.
const SymGeometryValueFactory kFakeGeometry{&MakeFake, &FakeCoordinates};

// Registers the fake vectors and points for one test.
class WithGeometry : public ::testing::Test {
protected:
    void SetUp() override { RegisterSymGeometryValueFactory(&kFakeGeometry); }
    // Registering null brings back the state without geometry. If the fake stayed installed, tests
    // run later in the same process that expect NotImplementedError would fail.
    void TearDown() override { RegisterSymGeometryValueFactory(nullptr); }
};

// The variables built here all have the value 1, which the sine check further down relies on when
// it compares with sin(1.0).
SymScalar Var(const std::wstring& name) { return SymScalar(name, HBReal(1.0)); }

TEST(SymExpression, EmptyHolder) {
    const SymExpression empty;
    const SymExpression copy = empty;
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_EQ(copy.Kind(), kSymExpressionNone);
    EXPECT_FALSE(copy.IsScalar());
    EXPECT_EQ(copy.ToText(), L"");
    EXPECT_TRUE(copy.ToDegreeTrigs().IsEmpty());
    EXPECT_TRUE(copy.Simplify(0, 0, 0, 0).IsEmpty());
    // An empty holder answers zero here, so AsScalar alone can't tell it from a holder of the
    // number 0; IsEmpty or IsScalar has to be asked.
    EXPECT_TRUE(copy.AsScalar().IsZero());
    // Wrapping a null owning pointer is allowed and counts as empty.
    EXPECT_TRUE(SymExpression(std::unique_ptr<SymExpressionObject>()).IsEmpty());
}

TEST(SymExpression, ScalarHolderCopiesShareTheNode) {
    const SymScalar x(7);
    const SymExpression a(x);
    ASSERT_TRUE(a.IsScalar());
    EXPECT_EQ(a.ToText(), x.ToText());

    SymExpression b = a;
    EXPECT_NE(a.Object(), b.Object());      // the held object is cloned
    EXPECT_TRUE(b.AsScalar().SameNode(x));  // the tree stays shared
    // An assignment that released its own object before cloning the source would lose the node
    // here; the check after it requires the same node to survive.
    b = *&b;                                  // NOLINT: self-assignment is the case under test
    EXPECT_TRUE(b.AsScalar().SameNode(x));
    // Clearing the copy must leave the first holder's object and its node alone.
    b.Clear();
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_TRUE(a.AsScalar().SameNode(x));
}

TEST(SymExpression, NewObjectOfKind) {
    const auto scalar = SymExpression::NewObjectOfKind(kSymExpressionScalar);
    ASSERT_NE(scalar, nullptr);
    EXPECT_EQ(scalar->Kind(), kSymExpressionScalar);
    EXPECT_TRUE(scalar->AsScalar().IsZero());
    // Numbers without an object give null rather than an exception. That includes 0, the kind an
    // empty holder writes to its byte image, so a reader has to treat null as a possible answer.
    EXPECT_EQ(SymExpression::NewObjectOfKind(3), nullptr);
    EXPECT_EQ(SymExpression::NewObjectOfKind(0), nullptr);
    EXPECT_EQ(SymExpression::NewObjectOfKind(-1), nullptr);
    // Vectors and points need the symbolic geometry: a clear error, not an empty value.
    EXPECT_THROW(SymExpression::NewObjectOfKind(kSymExpressionVector), NotImplementedError);
    EXPECT_THROW(SymExpression::NewObjectOfKind(kSymExpressionPoint), NotImplementedError);
}

// The same request that throws without geometry now reaches MakeFake, which passes the kind
// through to the new value.
TEST_F(WithGeometry, NewObjectOfKindUsesTheRegisteredGeometry) {
    const auto point = SymExpression::NewObjectOfKind(kSymExpressionPoint);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->Kind(), kSymExpressionPoint);
}

TEST(SymExpression, ArithmeticOfScalars) {
    const SymScalar x(2);
    const SymScalar y(3);
    const SymExpression a(x);
    const SymExpression b(y);
    // IsScalar is asked first because AsScalar turns a non-scalar into zero, and such a result
    // could otherwise pass for a scalar 0.
    const auto same = [](const SymExpression& holder, const SymScalar& expected) {
        return holder.IsScalar() && AreCanonicallyEqual(holder.AsScalar(), expected);
    };
    EXPECT_TRUE(same(a + b, x + y));
    EXPECT_TRUE(same(a - b, x - y));
    EXPECT_TRUE(same(a * b, x * y));
    EXPECT_TRUE(same(a / b, x / y));
    EXPECT_TRUE(same(a.Negated(), -x));
    EXPECT_TRUE(same(PowExpressions(a, b), Pow(x, y)));
    EXPECT_EQ((a + b).AsScalar().Value(), HBReal(5.0));
}

// When one operand isn't a scalar the operators neither throw nor compute, they return the left
// operand: 7 + v is the very node of 7, while v + 7 is still a vector.
TEST_F(WithGeometry, ArithmeticWithANonScalarGivesTheFirstOperand) {
    const SymExpression s(SymScalar(7));
    const SymExpression v =
        VectorFromExpressions(SymExpression(SymScalar(1)), SymExpression(SymScalar(2)));
    ASSERT_EQ(v.Kind(), kSymExpressionVector);
    EXPECT_TRUE((s + v).AsScalar().SameNode(s.AsScalar()));
    EXPECT_EQ((v + s).Kind(), kSymExpressionVector);
    EXPECT_TRUE((s * v).AsScalar().SameNode(s.AsScalar()));
    EXPECT_TRUE((s / v).AsScalar().SameNode(s.AsScalar()));
    EXPECT_EQ(PowExpressions(v, s).Kind(), kSymExpressionVector);
    EXPECT_EQ(v.Negated().Kind(), kSymExpressionVector);
    EXPECT_EQ(VectorFromExpressions(v, s).Kind(), kSymExpressionVector);
    // An empty holder counts as a non-scalar too, so it comes back empty, both negated and as the
    // left operand of a sum.
    EXPECT_TRUE(SymExpression().Negated().IsEmpty());
    EXPECT_TRUE((SymExpression() + s).IsEmpty());
}

TEST(SymExpression, VectorsAndPointsWithoutGeometryAreAnError) {
    const SymExpression a(SymScalar(1));
    EXPECT_THROW(VectorFromExpressions(a, a), NotImplementedError);
    EXPECT_THROW(SymExpression::PointOf(a, a), NotImplementedError);
    // A missing coordinate gives an empty result without the geometry being needed, so this call
    // doesn't throw although no factory is registered.
    EXPECT_TRUE(SymExpression::PointOf(a, SymExpression()).IsEmpty());
}

TEST_F(WithGeometry, PointOfAndVariableNames) {
    const SymExpression point =
        SymExpression::PointOf(SymExpression(Var(L"P[x]")), SymExpression(Var(L"P[y]")));
    ASSERT_EQ(point.Kind(), kSymExpressionPoint);
    // The placeholder text shows whether the call wrote to the name: it is overwritten on success
    // and has to stay when no name can be derived.
    HBName name(L"unchanged");
    SymExpression::VariableName(point, name);
    // P[x] and P[y] share the base P, and with nothing left in the brackets the name is plain.
    EXPECT_EQ(name.GetText(), L"P");
    EXPECT_EQ(name.Kind(), kNameKindPlain);

    name = HBName(L"unchanged");
    SymExpression::VariableName(SymExpression(Var(L"x")), name);
    EXPECT_EQ(name.GetText(), L"x");

    name = HBName(L"unchanged");
    // x+y is an expression and not a single variable, so it has no name to give.
    SymExpression::VariableName(SymExpression(Var(L"x") + Var(L"y")), name);
    EXPECT_EQ(name.GetText(), L"unchanged");
    SymExpression::VariableName(SymExpression(), name);
    EXPECT_EQ(name.GetText(), L"unchanged");

    // The coordinates belong to different bases, P and Q, so the point as a whole has no name.
    const SymExpression mixed =
        SymExpression::PointOf(SymExpression(Var(L"P[x]")), SymExpression(Var(L"Q[y]")));
    SymExpression::VariableName(mixed, name);
    EXPECT_EQ(name.GetText(), L"unchanged");
}

TEST(SymExpression, CoordinateBaseName) {
    struct Case {
        SymScalar x, y;
        bool found;
        const wchar_t* name;
    };
    // A pair matches when the names differ only in a final x, then y, inside the brackets, in that
    // order. That letter is dropped, and brackets left empty go with it: A[1x] and A[1y] give
    // A[1], A[x] and A[y] give A. Swapped letters, different bases or indices, names without
    // brackets and a number in place of a variable all fail.
    const Case cases[] = {
        {Var(L"A[1x]"), Var(L"A[1y]"), true, L"A[1]"},
        {Var(L"A[x]"), Var(L"A[y]"), true, L"A"},
        {Var(L"A[x]"), Var(L"B[y]"), false, nullptr},
        {Var(L"A[y]"), Var(L"A[x]"), false, nullptr},
        {Var(L"A[1x]"), Var(L"A[2y]"), false, nullptr},
        {Var(L"Ax"), Var(L"Ay"), false, nullptr},
        {Var(L"A[x]"), SymScalar(2), false, nullptr},
    };
    for (const Case& c : cases) {
        HBName name(L"unchanged");
        EXPECT_EQ(CoordinateBaseName(c.x, c.y, &name), c.found) << c.x.ToText();
        // Failing rows hold a null name, so the conditional keeps that pointer out of the string
        // comparison and expects the placeholder instead.
        EXPECT_EQ(name.GetText(), c.found ? c.name : L"unchanged") << c.x.ToText();
        // The name pointer may be null when just the yes or no answer is wanted; the answer must
        // be the same.
        EXPECT_EQ(CoordinateBaseName(c.x, c.y, nullptr), c.found);
    }
}

TEST(SymExpression, SimplifyKeepsTheInputOnAnAlgebraException) {
    const SymScalar one(1);
    const SymExpression v(std::make_unique<FakeValue>(kSymExpressionVector, one, SymScalar(2)));
    const auto firstCoordinate = [](const SymExpression& holder) {
        // The static cast holds because the holders passed in come from a FakeValue, whose
        // simplification and clone produce another FakeValue.
        return static_cast<const FakeValue*>(holder.Object())->X();
    };
    // Stage 0 swaps the coordinates; stage 1 throws, which leaves the value unchanged.
    EXPECT_FALSE(firstCoordinate(v.Simplify(0, 0, 0, 0)).SameNode(one));
    EXPECT_TRUE(firstCoordinate(v.Simplify(0, 0, 0, 1)).SameNode(one));
    // Only the algebra failure is absorbed; a NotImplementedError passes through to the caller, so
    // an unsupported stage isn't mistaken for a value that can't be simplified further.
    EXPECT_THROW(v.Simplify(0, 0, 0, 2), NotImplementedError);
}

TEST(SymExpression, AppendToListGrowsTheListNodeInPlace) {
    const SymScalar list(RValueFactory::MakeWithOperands(NodeTag::List, {SymScalar(1)}));
    const SymExpression holder(list);
    const SymScalar two(2);
    // The holder shares its node with list, so the append shows through list as well, although
    // both are const: the operand count goes from 1 to 2. Code that needs the old list must copy
    // the structure first.
    const SymExpression answer = holder.AppendToList(SymExpression(two));
    EXPECT_TRUE(answer.AsScalar().SameNode(list));
    ASSERT_EQ(list.Node().OperandCount(), 2);
    EXPECT_TRUE(list.Node().OperandAt(1)->SameNode(two));

    // Not a list: nothing is appended, the answer is a copy of the first holder.
    const SymExpression notList(SymScalar(5));
    EXPECT_TRUE(notList.AppendToList(SymExpression(two)).AsScalar().SameNode(notList.AsScalar()));
}

// The image of a holder written with its own Write.
CountedRef<HBBufObject> ImageOf(const SymExpression& holder) {
    return WriteMemoryImage([&holder](HBWriteFile& stream) { holder.Write(stream); });
}

SymExpression ReadImage(const HBBufObject& image) {
    HBMemReadFile stream(image);
    // The holder starts with a 9 so that an empty result proves Read replaced the content and
    // didn't merely leave a fresh holder alone.
    SymExpression holder(SymScalar(9));
    holder.Read(stream);
    return holder;
}

TEST(SymExpression, ByteImageRoundTrip) {
    const SymExpression empty;
    const CountedRef<HBBufObject> emptyImage = ImageOf(empty);
    const auto bytes = emptyImage->Bytes();
    ASSERT_EQ(bytes.size(), 12u);  // header (size, slot count), then the kind 0
    // The kind sits at offset 8, after two four-byte header fields, and is stored low byte first.
    EXPECT_EQ(LoadLE32(bytes.data() + 8), 0u);
    EXPECT_TRUE(ReadImage(*emptyImage).IsEmpty());

    const SymScalar x(2);
    const SymExpression pow(Pow(x, SymScalar(3)));
    const SymExpression back = ReadImage(*ImageOf(pow));
    ASSERT_TRUE(back.IsScalar());
    EXPECT_TRUE(AreCanonicallyEqual(back.AsScalar(), pow.AsScalar()));
    // Reading builds new nodes, so the result equals the written power in canonical form but
    // shares nothing with it.
    EXPECT_FALSE(back.AsScalar().SameNode(pow.AsScalar()));
}

TEST(SymExpression, ReadingAnImageOfAnotherKind) {
    // Header (12 bytes in all, one slot), then kind 3: an empty holder, nothing more.
    const std::vector<std::uint8_t> kind3 = {12, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0};
    HBMemReadFile stream(kind3);
    SymExpression holder(SymScalar(9));
    holder.Read(stream);
    // A kind with no object isn't an error: the 9 held before is dropped and the holder ends up
    // empty.
    EXPECT_TRUE(holder.IsEmpty());

    // A vector needs the symbolic geometry.
    const std::vector<std::uint8_t> kind2 = {12, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0};
    HBMemReadFile vectorStream(kind2);
    EXPECT_THROW(holder.Read(vectorStream), NotImplementedError);

    // A damaged image leaves the holder as it was.
    const std::vector<std::uint8_t> cut = {13, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0};
    // The size field says 13 and 13 bytes are present: the header, kind 1 and a single byte of
    // content. The failure therefore arises in reading the content, after the kind was accepted.
    HBMemReadFile cutStream(cut);
    SymExpression kept(SymScalar(9));
    EXPECT_THROW(kept.Read(cutStream), StreamFormatError);
    EXPECT_TRUE(kept.IsScalar());
}

TEST(SymExpression, LayoutTextIsTheLayoutsLinearText) {
    const FakeValue v(kSymExpressionVector, SymScalar(1), SymScalar(2));
    EXPECT_EQ(v.LayoutText(LayoutOptions()), L"v[1]");
}

// The fake doesn't override these views, so the base class answers: zero for the scalar and for
// all three components, even though the coordinates are 1 and 2, and the given content returned as
// it came.
TEST(SymExpression, BaseViewsOfAValue) {
    const FakeValue v(kSymExpressionVector, SymScalar(1), SymScalar(2));
    EXPECT_TRUE(v.AsScalar().IsZero());
    const SymVector3D v3 = v.AsVector3D();
    EXPECT_TRUE(v3.X().IsZero() && v3.Y().IsZero() && v3.Z().IsZero());
    EXPECT_EQ(v.ToMathMLWithDefinitions(L"<cn>1</cn>", 15), L"<cn>1</cn>");

    const SymExpression holder(v);
    EXPECT_TRUE(holder.AsScalar().IsZero());  // not a scalar
}

TEST(SymExpression, ScalarValueOperations) {
    const SymScalar x(7);
    const SymScalarObject object(x);
    EXPECT_EQ(object.Kind(), kSymExpressionScalar);
    EXPECT_TRUE(object.AsScalar().SameNode(x));
    EXPECT_EQ(object.ToText(15), x.ToText(15));
    const auto clone = object.Clone();
    EXPECT_TRUE(clone->AsScalar().SameNode(x));
    // The integer 7 turns into a node tagged Real with the same value.
    const SymScalar numeric = object.NumericExpression().AsScalar();
    EXPECT_TRUE(numeric.IsTag(NodeTag::Real));
    EXPECT_EQ(numeric.Value(), HBReal(7.0));
}

TEST(SymExpression, ScalarValueUsesTheExpressionServices) {
    const SymScalar x = Var(L"x");
    const SymScalar y = Var(L"y");
    const SymScalarObject object(Sin(x, false) * y + x);

    OrderedSymScalarList variables;
    object.VarList(variables);
    // x occurs twice in the expression but is listed once, ahead of y.
    ASSERT_EQ(variables.Count(), 2);
    EXPECT_TRUE(AreCanonicallyEqual(*variables.First(), x));
    EXPECT_TRUE(AreCanonicallyEqual(*variables.Second(), y));

    // Degree and radian forms: new values of the same value, the held one unchanged.
    const SymScalarObject sine(Sin(x, false));
    const SymScalar degrees = sine.ToDegreeTrigs()->AsScalar();
    ASSERT_TRUE(degrees.IsTag(NodeTag::Sin));
    EXPECT_TRUE(degrees.As<SinRValue>()->Degrees());
    // The value must stay sin(1) while the flag changes, so the argument has to be rescaled too: 1
    // radian is about 57.3 degrees. Setting the flag alone would give the sine of one degree,
    // about 0.017.
    EXPECT_NEAR(degrees->NumericValue().GetValue(), std::sin(1.0), 1e-12);
    EXPECT_FALSE(sine.Scalar().As<SinRValue>()->Degrees());
    const SymScalar radians = SymScalarObject(degrees).ToRadianTrigs()->AsScalar();
    EXPECT_TRUE(AreCanonicallyEqual(radians, sine.Scalar()));

    // One node for every variable equal to the given one.
    SymScalarObject shared(Var(L"z") * Var(L"z"));
    const SymScalar z = Var(L"z");
    // The two factors were built by separate calls; afterwards both operands are the node passed
    // in.
    shared.UseVariableInstance(z);
    EXPECT_TRUE(shared.Scalar()->OperandAt(0)->SameNode(z));
    EXPECT_TRUE(shared.Scalar()->OperandAt(1)->SameNode(z));

    // The definitions of intermediate variables follow the content.
    const SymScalar t(new RVIntermediateVariable(Var(L"t"), x + SymScalar(1), 0));
    const std::wstring content = L"<ci>e</ci>";
    // This expression holds no intermediate variable, so the content comes back without the
    // surrounding list.
    EXPECT_EQ(object.ToMathMLWithDefinitions(content, 15), content);
    const std::wstring text = SymScalarObject(t * y).ToMathMLWithDefinitions(content, 15);
    // Searching backwards from position 0 can match only at the start, so this checks a prefix:
    // the content comes first in the list, then an equation for t.
    EXPECT_EQ(text.rfind(L"<list>" + content + L"<apply><eq/>", 0), 0u) << text;

    // The byte-image sequence numbers go back to 0.
    x->SetSequenceNumber(4);
    object.Scalar()->SetSequenceNumber(5);
    // The reset runs on a temporary copy, but the copy shares its tree with object, so the numbers
    // set on the root and on x both return to 0.
    SymScalarObject(object).ZeroIndexes();
    EXPECT_EQ(x->SequenceNumber(), 0);
    EXPECT_EQ(object.Scalar()->SequenceNumber(), 0);
}

TEST(SymVector3D, ComponentsInOrderAndSharedNodes) {
    const SymScalar x(1);
    const SymScalar y(2);
    const SymScalar z(3);
    SymVector3D v(x, y, z);
    EXPECT_TRUE(v.X().SameNode(x));
    EXPECT_TRUE(v.Y().SameNode(y));
    EXPECT_TRUE(v.Z().SameNode(z));
    const SymVector3D copy = v;
    EXPECT_TRUE(copy.Z().SameNode(z));
    // Setting a component replaces it in this vector alone; the shared node isn't modified, so the
    // copy keeps its 3.
    v.SetZ(SymScalar(0));
    EXPECT_TRUE(v.Z().IsZero());
    EXPECT_TRUE(copy.Z().SameNode(z));

    const SymVector3D zero;
    EXPECT_TRUE(zero.X().IsZero() && zero.Y().IsZero() && zero.Z().IsZero());
}

}  // namespace test_sym_expression
}  // namespace qb
