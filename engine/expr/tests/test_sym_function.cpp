// User-defined functions: the counted handle, the three kinds, names and texts,
// comparison, definitions and their versions, and the stream form.

#include <gtest/gtest.h>

#include <string>

#include "engine/expr/nodes/function_application.h"
#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/expr/sym_function.h"
#include "engine/expr/tests/operator_test_support.h"

namespace qb {
namespace test_sym_function {

using operator_test::Int;
using operator_test::NodeLeakCheck;
using operator_test::Same;
using operator_test::SameAfterSimplify;
using operator_test::Var;

// f(t) = body over a parameter named t.
SymFunction BodyFunction(const std::function<SymScalar(const SymScalar&)>& body) {
    // The same handle t goes into the body and in as the parameter, so the function's parameter is
    // the very variable that occurs in its body. A body built over some other variable would give
    // the argument nothing to take the place of.
    const SymScalar t = Var(L"t");
    return SymFunction(new SymFunctionBody(body(t), t));
}

// The default definition is an empty handle, which gives a function that has a name but no values
// of its own; several tests below rely on that.
SymFunction Generic(const wchar_t* name, const SymFunction& definition = SymFunction()) {
    return SymFunction(new SymGenericFunction(HBName(name), definition));
}

// A function that reports its deletion.
class Probe final : public SymBaseFunction {
  public:
    // The flag is held by reference, so it has to outlive the handles to this probe. The
    // destructor sets it and nothing here resets it, so a test needs a fresh flag for each
    // deletion it wants to observe.
    explicit Probe(bool& deleted) : deleted_(deleted) {}
    ~Probe() override { deleted_ = true; }
    void Canonicalize() override {}
    // A clone reports to the same flag, so the deletion of either object sets it.
    SymFunction Clone() const override { return SymFunction(new Probe(deleted_)); }
    SymScalar EvaluateSymbolic(const SymScalar& u) const override { return u; }
    HBReal EvaluateNumeric(const HBReal& x) const override { return x; }
    // The result is an empty handle, so it must not be dereferenced without a test.
    SymFunction DerivativeFunction() const override { return SymFunction(); }

  private:
    bool& deleted_;
};

// The count is followed by numbers: 1 after construction, 2 with b, 3 with c, back to 2 when c
// takes an empty handle, and 1 again once the inner scope has ended.
TEST(SymFunction, HandlesShareAndTheLastReleaseDeletes) {
    bool deleted = false;
    SymFunction a(new Probe(deleted));
    EXPECT_EQ(a->RefCount(), 1);
    {
        SymFunction b = a;
        EXPECT_EQ(a->RefCount(), 2);
        b = a;  // the same function: nothing changes
        EXPECT_EQ(a->RefCount(), 2);
        // A default handle holds nothing, so the assignment that follows only adds a holder and
        // has no earlier function to release.
        SymFunction c;
        c = b;
        EXPECT_EQ(a->RefCount(), 3);
        c = SymFunction();
        EXPECT_EQ(a->RefCount(), 2);
    }
    EXPECT_EQ(a->RefCount(), 1);
    EXPECT_FALSE(deleted);
    // a is the only holder here. An assignment that released the old function before taking the
    // new one would bring the count to 0 and delete the probe it is about to hold.
    a = *&a;  // self-assignment keeps the function
    EXPECT_FALSE(deleted);
    a.Release();
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(a.IsEmpty());
}

// The source of the assignment is a member of the object that the assignment frees. The source's
// pointer must therefore be read and counted before the old function is released.
TEST(SymFunction, AssigningAHandleHeldByTheReleasedFunction) {
    bool deleted = false;
    SymFunction inner(new Probe(deleted));
    SymFunction outer(new SymDerivativeFunction(inner));
    // From here the probe is held only by the handle inside the derivative function, so its life
    // depends on the order of steps in the next assignment.
    inner.Release();
    // outer is the derivative's last holder; the handle assigned lives inside it.
    outer = static_cast<const SymDerivativeFunction&>(*outer).Function();
    EXPECT_FALSE(deleted);
    ASSERT_FALSE(outer.IsEmpty());
    // The count is 1 because the derivative function has gone and taken its own handle with it; a
    // count of 2 would mean that it leaked.
    EXPECT_EQ(outer->RefCount(), 1);
    outer.Release();
    EXPECT_TRUE(deleted);
}

TEST(SymFunction, BodyFunctionValuesAndDerivative) {
    // Declared first so that it is destroyed last, after the handles below have let go of their
    // nodes.
    NodeLeakCheck leaks;
    const SymFunction f = BodyFunction([](const SymScalar& t) { return t * t; });
    const SymScalar x = Var(L"x", 1);
    const SymScalar applied = f->EvaluateSymbolic(x + Int(1));
    // Putting x+1 into t*t gives a product of two equal factors, not a power, so the two sides
    // agree only after simplification.
    EXPECT_TRUE(SameAfterSimplify(applied, Pow(x + Int(1), Int(2))));
    EXPECT_DOUBLE_EQ(f->EvaluateNumeric(HBReal(3.0)).GetValue(), 9.0);
    // A body function is its own definition, which lets a caller ask for the definition without
    // first looking at the kind.
    EXPECT_TRUE(f->GetDefinition().SameFunction(f));
    EXPECT_EQ(f->DefinitionVersion(), 0);

    const SymFunction d = f->DerivativeFunction();
    ASSERT_EQ(d->FunctionKind(), SymBaseFunction::kBodyFunction);
    const auto& body = static_cast<const SymFunctionBody&>(*d);
    // The derivative is taken over the same parameter node and does not introduce a new variable,
    // so its body can be compared with 2*t directly.
    EXPECT_TRUE(body.Parameter().SameNode(static_cast<const SymFunctionBody&>(*f).Parameter()));
    EXPECT_TRUE(SameAfterSimplify(body.Body(), Int(2) * body.Parameter()));
    EXPECT_DOUBLE_EQ(d->EvaluateNumeric(HBReal(3.0)).GetValue(), 6.0);
}

// Canonical form makes the defining expression private to the function: the body's
// interior is copied (an expression sharing it is left alone), its leaves stay shared;
// generic and derivative functions pass it on to the function that defines them.
TEST(SymFunction, CanonicalizeReachesTheDefiningBody) {
    NodeLeakCheck leaks;
    const SymScalar t = Var(L"t");
    // This expression is held here and by the function as well, which makes it possible to see
    // below whether canonicalizing f changes a node that others use.
    const SymScalar shared = t * t + Int(1);
    const SymFunction f(new SymFunctionBody(shared, t));
    const auto& body = static_cast<const SymFunctionBody&>(*f);
    const SymFunction g = Generic(L"g", f);
    const SymFunction gPrime(new SymDerivativeFunction(g));
    const SymFunction h = Generic(L"h");

    // The three handles lead to one body: gPrime passes the call to g, and g to f. The node
    // pointer is read anew in each round because the round before has already replaced it.
    for (const SymFunction& function : {f, g, gPrime}) {
        const RValue* before = body.Body().NodePtr();
        function->Canonicalize();
        // The kind is printed on failure to tell which of the three functions did not reach the
        // body.
        EXPECT_NE(body.Body().NodePtr(), before) << function->FunctionKind();
        EXPECT_EQ(body.Body().ToText(), shared.ToText());
        EXPECT_TRUE(body.Parameter().SameNode(t));
    }
    // Both texts are equal, so operand 0 is the same term in each. Its node differs, which shows
    // that the copy goes below the root.
    EXPECT_TRUE(shared->OperandAt(0)->NodePtr() != body.Body()->OperandAt(0)->NodePtr());
    // The body is t*t+1 with derivative 2t, so 3 gives 6. The derivative function still works
    // after the body under it was replaced.
    EXPECT_DOUBLE_EQ(gPrime->EvaluateNumeric(HBReal(3.0)).GetValue(), 6.0);
    h->Canonicalize();  // no definition: nothing to do
    EXPECT_FALSE(static_cast<const SymGenericFunction&>(*h).IsDefined());
}

// A generic function keeps g(u) as an application when asked for symbols, but goes to its
// definition when asked for a number: 2 gives 2*2 = 4.
TEST(SymFunction, GenericFunctionStaysUnevaluatedAndUsesItsDefinition) {
    const SymFunction square = BodyFunction([](const SymScalar& t) { return t * t; });
    const SymFunction g = Generic(L"g", square);
    const SymScalar u = Var(L"u");
    const SymScalar gu = g->EvaluateSymbolic(u);
    ASSERT_EQ(gu.Tag(), NodeTag::FunctionApplication);
    EXPECT_TRUE(gu->GetAppliedFunction().SameFunction(g));
    EXPECT_TRUE(gu->OperandAt(0)->SameNode(u));
    EXPECT_DOUBLE_EQ(g->EvaluateNumeric(HBReal(2.0)).GetValue(), 4.0);
    // A definition given to the constructor does not count as defined.
    EXPECT_FALSE(static_cast<const SymGenericFunction&>(*g).IsDefined());
    EXPECT_EQ(g->DefinitionVersion(), 0);

    const SymFunction undefined = Generic(L"h");
    // Without a definition there is no number to give, and the answer is an indeterminate value,
    // not an exception. The derivative function behaves alike.
    EXPECT_TRUE(undefined->EvaluateNumeric(HBReal(1.0)).IsIndeterminate());
    EXPECT_TRUE(undefined->DerivativeFunction()->EvaluateNumeric(HBReal(1.0)).IsIndeterminate());
}

TEST(SymFunction, NamesAndTextsOfDerivatives) {
    const SymFunction g = Generic(L"g");
    // g has no definition, so the names and texts below are formed from the name of g alone.
    const SymFunction g1 = g->DerivativeFunction();
    const SymFunction g2 = g1->DerivativeFunction();
    struct Row {
        SymFunction f;
        std::wstring name, maple, mathml;
    };
    // The expected texts are nested like the functions: each derivative wraps the text of the
    // function it was taken from in one more apply element.
    const std::wstring gml = L"<fn><ci>g</ci></fn>";
    const std::wstring g1ml = L"<apply><diff/>" + gml + L"</apply>";
    const Row rows[] = {
        {g, L"g", L"g", gml},
        {g1, L"g'", L"D(g)", g1ml},
        {g2, L"g''", L"D(D(g))", L"<apply><diff/>" + g1ml + L"</apply>"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.f->NameText(), r.name);
        EXPECT_EQ(r.f->MapleName(), r.maple);
        EXPECT_EQ(r.f->ToMathMLContent(15), r.mathml);
    }
    // The element is named after the kind of function and not after its text, so g and its
    // derivative differ here.
    EXPECT_EQ(g->MathMLElement(), L"fn");
    EXPECT_EQ(g1->MathMLElement(), L"diff");

    // A body function has no name: it is written as a lambda element (the empty
    // element "</>" it had is not XML).
    const SymFunction f = BodyFunction([](const SymScalar& t) { return t; });
    EXPECT_EQ(f->NameText(), L"");
    // The body is the parameter itself, so the parameter's text is expected twice, once as the
    // bound variable and once as the body.
    const std::wstring t = static_cast<const SymFunctionBody&>(*f).Parameter()->ToMathMLContent(15);
    EXPECT_EQ(f->ToMathMLContent(15), L"<lambda><bvar>" + t + L"</bvar>" + t + L"</lambda>");

    // The prime goes on the base of a subscripted name, so g'[1] differs from g[1].
    const SymFunction indexed = Generic(L"g[1]");
    const HBName primed = indexed->DerivativeFunction()->GetName();
    EXPECT_EQ(primed.GetText(), L"g'[1]");
    EXPECT_NE(primed.Compare(indexed->GetName()), 0);

    // The application prints with the function's name.
    const SymScalar x = Var(L"x");
    // The application is built directly, so this part tests only how it prints. The Maple form
    // applies the operator D to g before the argument, where the plain text uses a prime.
    const SymScalar g1x(new FunctionApplication(g1, x));
    EXPECT_EQ(g1x.ToText(), L"g'(x)");
    EXPECT_EQ(g1x->ToMaple(0), L"D(g)(x)");
    EXPECT_EQ(SymScalar(new FunctionApplication(g, x))->ToMathematica(0), L"g[x]");
}

// The results shown here order the kinds as body, generic, derivative. Within a kind, generic
// functions go by name, derivatives by the function beneath them and bodies by their expression.
TEST(SymFunction, Comparison) {
    const SymFunction f = BodyFunction([](const SymScalar& t) { return t * t; });
    const SymFunction g = Generic(L"g");
    EXPECT_EQ(f->Compare(*g), kCompareBefore);
    EXPECT_EQ(g->Compare(*f), kCompareAfter);
    // The second g is a separate object, so equality here rests on the name and not on identity.
    EXPECT_EQ(g->Compare(*Generic(L"g")), kCompareEqual);
    EXPECT_EQ(g->Compare(*Generic(L"h")), kCompareBefore);
    EXPECT_EQ(g->DerivativeFunction()->Compare(*Generic(L"h")->DerivativeFunction()),
              kCompareBefore);
    EXPECT_EQ(g->DerivativeFunction()->Compare(*g), kCompareAfter);
    // Bodies are compared, parameters are not.
    const SymScalar s = Var(L"s");
    // The body still contains t while the parameter is now s. The comparison gives equal because
    // it looks at the body only.
    const SymFunction sameBody(
        new SymFunctionBody(static_cast<const SymFunctionBody&>(*f).Body(), s));
    EXPECT_EQ(f->Compare(*sameBody), kCompareEqual);
    const SymFunction other = BodyFunction([](const SymScalar& t) { return t + Int(1); });
    EXPECT_NE(f->Compare(*other), kCompareEqual);
}

// g1 and g2 are made before the redefinition and evaluated once under t*t, giving 2*3 = 6 and 2.
// Anything they keep from that definition must give way when g gets a new one.
TEST(SymFunction, RedefinitionReachesTheDerivativeFunction) {
    SymFunction g = Generic(L"g", BodyFunction([](const SymScalar& t) { return t * t; }));
    const SymFunction g1 = g->DerivativeFunction();
    const SymFunction g2 = g1->DerivativeFunction();
    EXPECT_DOUBLE_EQ(g1->EvaluateNumeric(HBReal(3.0)).GetValue(), 6.0);
    EXPECT_DOUBLE_EQ(g2->EvaluateNumeric(HBReal(3.0)).GetValue(), 2.0);

    // With t*t*t the first derivative is 3t^2 and the second 6t. At 2 both give 12, so the equal
    // numbers below come from different formulas.
    g->Define(BodyFunction([](const SymScalar& t) { return t * t * t; }));
    EXPECT_EQ(g->DefinitionVersion(), 1);
    EXPECT_TRUE(static_cast<const SymGenericFunction&>(*g).IsDefined());
    EXPECT_DOUBLE_EQ(g1->EvaluateNumeric(HBReal(2.0)).GetValue(), 12.0);
    EXPECT_DOUBLE_EQ(g2->EvaluateNumeric(HBReal(2.0)).GetValue(), 12.0);
    // The derivative function reports the version of the function it was taken from, which is how
    // a holder of g1 can notice that g has changed.
    EXPECT_EQ(g1->DefinitionVersion(), 1);

    // A clone shares the definition but starts undefined at version 0.
    const SymFunction clone = g->Clone();
    EXPECT_EQ(clone->DefinitionVersion(), 0);
    EXPECT_FALSE(static_cast<const SymGenericFunction&>(*clone).IsDefined());
    EXPECT_TRUE(clone->GetDefinition().SameFunction(g->GetDefinition()));
}

TEST(SymFunction, SelfReferringDefinitionEvaluatesToIndeterminate) {
    // The definition given below contains an application of g, so g holds a body that holds g
    // again. Counts in such a ring do not reach 0 by themselves.
    SymFunction g = Generic(L"g");
    const SymScalar t = Var(L"t");
    // g(t) = g(t) + 1: each evaluation asks for itself again.
    g->Define(
        SymFunction(new SymFunctionBody(SymScalar(new FunctionApplication(g, t)) + Int(1), t)));
    // The evaluation has to stop by itself and return an indeterminate value; following the
    // definition without a limit would exhaust the stack.
    EXPECT_TRUE(g->EvaluateNumeric(HBReal(1.0)).IsIndeterminate());
    // Break the cycle of handles so that the test frees what it made.
    g->Define(SymFunction());
}

TEST(SymFunction, DefaultShapeReachesGenericFunctionsOnly) {
    const SymFunction g = Generic(L"g");
    const SymScalar x = Var(L"x");
    DefaultShape wave;
    wave.shape = 2;
    // The shape is stored in the function that the application refers to, not in the application,
    // so it is read back from g.
    SetDefaultShape(SymScalar(new FunctionApplication(g, x)), wave);
    EXPECT_EQ(static_cast<const SymGenericFunction&>(*g).GetDefaultShape().shape, 2);
    const DefaultShape initial;
    EXPECT_EQ(initial.shape, 0);
    EXPECT_DOUBLE_EQ(initial.xMin.GetValue(), -6.0);
    EXPECT_DOUBLE_EQ(initial.yMax.GetValue(), 5.0);
    SetDefaultShape(x, wave);  // not an application: nothing happens
}

// --- Stream form -----------------------------------------------------------------------

SymFunction RoundTrip(const SymFunction& f) {
    // The image must stay alive while the stream reads from it. ExpectEnd then checks that reading
    // consumed exactly what was written, so a field missing on one side does not go unnoticed.
    const CountedRef<HBBufObject> image =
        WriteMemoryImage([&](HBWriteFile& stream) { f.WriteTo(stream); });
    HBMemReadFile stream(*image);
    SymFunction back;
    back.ReadFrom(stream);
    stream.ExpectEnd();
    return back;
}

TEST(SymFunction, StreamFormKeepsEveryKind) {
    NodeLeakCheck leaks;
    const SymFunction square = BodyFunction([](const SymScalar& t) { return t * t; });
    SymFunction g = Generic(L"g[2]", square);
    // The definition passed to the constructor does not count, so Define is called with the same
    // function to set the defined state before writing.
    g->Define(square);
    const SymFunction back = RoundTrip(g);
    ASSERT_EQ(back->FunctionKind(), SymBaseFunction::kGenericFunction);
    const auto& generic = static_cast<const SymGenericFunction&>(*back);
    EXPECT_EQ(generic.NameText(), L"g[2]");
    EXPECT_TRUE(generic.IsDefined());
    // Define had raised the version to 1, yet the function read back starts at 0: the defined
    // state travels in the stream and the version does not.
    EXPECT_EQ(generic.DefinitionVersion(), 0);
    EXPECT_DOUBLE_EQ(back->EvaluateNumeric(HBReal(3.0)).GetValue(), 9.0);

    // The second derivative of t*t is 2 everywhere. Getting it back shows that the stream carries
    // the chain down to the defining body, and the name shows both primes before the subscript.
    const SymFunction derivative = RoundTrip(g->DerivativeFunction()->DerivativeFunction());
    EXPECT_EQ(derivative->NameText(), L"g''[2]");
    EXPECT_DOUBLE_EQ(derivative->EvaluateNumeric(HBReal(3.0)).GetValue(), 2.0);

    const SymFunction body = RoundTrip(square);
    // The function read back is a new object, so it is checked with Compare and not for identity.
    EXPECT_EQ(body->Compare(*square), kCompareEqual);

    // An empty handle can be written too and comes back empty, so a generic function without a
    // definition can be stored as well.
    EXPECT_TRUE(RoundTrip(SymFunction()).IsEmpty());
    const SymFunction undefined = RoundTrip(Generic(L"h"));
    EXPECT_TRUE(undefined->GetDefinition().IsEmpty());
    EXPECT_FALSE(static_cast<const SymGenericFunction&>(*undefined).IsDefined());
}

TEST(SymFunction, StreamRejectsUnknownKinds) {
    for (int32_t kind : {2, 5, -1}) {
        // The image holds the kind number and nothing after it. The handle must still be empty
        // after the exception, with no half-read function left in it.
        const CountedRef<HBBufObject> image =
            WriteMemoryImage([&](HBWriteFile& stream) { stream.WriteInt(kind); });
        HBMemReadFile stream(*image);
        SymFunction f;
        EXPECT_THROW(f.ReadFrom(stream), StreamFormatError) << kind;
        EXPECT_TRUE(f.IsEmpty());
    }
}

}  // namespace test_sym_function
}  // namespace qb
