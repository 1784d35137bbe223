// The printers write a whole tree into one text: a shared operand prints wherever the
// tree holds it, so a shared expression prints as the same expression written out as a
// tree does, and a text that would pass the printers' limit is refused while it is
// written, after work bounded by the limit, instead of the time and memory a text of
// 2^n copies takes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/hb_name.h"
#include "engine/expr/nodes/derivative_rvalue.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/rvalue_factory.h"
#include "engine/expr/sym_scalar.h"
#include "engine/expr/text_limit.h"

namespace qb {
namespace test_shared_printing {

SymScalar X() { return SymScalar(HBName(L"x"), HBReal(0.5)); }

SymScalar Node(NodeTag tag, const SymScalar& a, const SymScalar& b) {
    return SymScalar(RValueFactory::MakeWithOperands(tag, {a, b}));
}

using Step = std::function<SymScalar(const SymScalar&)>;

SymScalar Chain(const Step& step, int steps) {
    SymScalar s = X();
    for (int i = 0; i < steps; ++i) s = step(s);
    return s;
}

struct Case {
    const char* name;
    Step step;
};

// Steps that use the step below twice, through every kind that writes its operands in
// place: a list holding one node twice, two operands over one node, unary functions
// (in degrees too), the binary operators, the quotient form of a product, relations
// and derivatives; and through a kind that prints its operands' texts by value (the
// two-argument arc tangent) inside one written in place.
const Case kCases[] = {
    {"sum of one node twice", [](const SymScalar& s) { return Node(NodeTag::Sum, s, s); }},
    {"arc tangent plus its argument",
     [](const SymScalar& s) { return Node(NodeTag::Sum, ATan(s), s); }},
    {"product over a power",
     [](const SymScalar& s) {
         return Node(NodeTag::Product, s, Node(NodeTag::Power, Log(s), SymScalar(-2)));
     }},
    {"difference and quotient",
     [](const SymScalar& s) {
         return Node(NodeTag::Divide, Node(NodeTag::Difference, s, SymScalar(3)),
                     Node(NodeTag::BinaryProduct, Exp(SymScalar(1)), s));
     }},
    {"binary sum and negation",
     [](const SymScalar& s) { return Node(NodeTag::BinarySum, -s, Sqrt(s)); }},
    {"list of one node twice", [](const SymScalar& s) { return Node(NodeTag::List, s, s); }},
    {"equation with a sine in degrees",
     [](const SymScalar& s) { return SymScalar(new EqualRValue(s, Sin(s, true))); }},
    {"inequality over a derivative",
     [](const SymScalar& s) {
         return SymScalar(
             new InequalityRValue(SymScalar(new DerivativeRValue(s, X())), Cos(s, false), 1));
     }},
    {"two-argument arc tangent in a sum",
     [](const SymScalar& s) { return Node(NodeTag::Sum, ATan2(s, X()), s); }},
};

// Every printer's text of the expression.
std::vector<std::wstring> Texts(const SymScalar& s) {
    return {s.ToText(15),    s->ToMathematica(0), s->ToJava(),          s->ToMaple(0),
            s->ToMupad(0),   s->ToDerive(0),      s->ToMaxima(0),       s->ToNSpire(0),
            s->ToMathMLContent(15)};
}

TEST(SharedPrinting, ASharedChainPrintsAsItsTreeDoes) {
    for (const Case& c : kCases) {
        for (int steps = 1; steps <= 6; ++steps) {
            const SymScalar chain = Chain(c.step, steps);
            SymScalar tree = chain;
            tree.CopyStructure();  // shares no interior node
            const std::vector<std::wstring> shared = Texts(chain);
            const std::vector<std::wstring> written = Texts(tree);
            for (size_t i = 0; i < shared.size(); ++i) {
                EXPECT_EQ(shared[i], written[i])
                    << c.name << ", " << steps << " steps, printer " << i;
                EXPECT_FALSE(shared[i].empty()) << c.name << ", printer " << i;
            }
        }
    }
}

// Sixty shared steps would print 2^60 copies of x: every printer refuses, having
// written no more than the limit allows (a test time-out if it did not).
TEST(SharedPrinting, AChainOfSixtySharedStepsIsRefusedAsTooLargeToPrint) {
    const TextLimitScope limit(std::size_t{1} << 16);
    for (const Case& c : kCases) {
        const SymScalar chain = Chain(c.step, 60);
        EXPECT_THROW(chain.ToText(15), AlgebraException) << c.name;
        EXPECT_THROW(chain->ToMathematica(0), AlgebraException) << c.name;
        EXPECT_THROW(chain->ToJava(), AlgebraException) << c.name;
        EXPECT_THROW(chain->ToMaple(0), AlgebraException) << c.name;
        EXPECT_THROW(chain->ToMupad(0), AlgebraException) << c.name;
        EXPECT_THROW(chain->ToDerive(0), AlgebraException) << c.name;
        EXPECT_THROW(chain->ToMaxima(0), AlgebraException) << c.name;
        EXPECT_THROW(chain->ToNSpire(0), AlgebraException) << c.name;
        EXPECT_THROW(chain->ToMathMLContent(15), AlgebraException) << c.name;
    }
}

// The limit holds for the texts it bounds and no others: at the length of a text the
// text prints, one character less refuses it, and the scope's end restores the limit.
TEST(SharedPrinting, TheLimitRefusesOnlyTextsLongerThanIt) {
    const SymScalar chain = Chain(kCases[1].step, 10);
    const std::wstring text = chain.ToText(15);
    const std::wstring content = chain->ToMathMLContent(15);
    {
        const TextLimitScope limit(text.size());
        EXPECT_EQ(chain.ToText(15), text);
        const TextLimitScope smaller(text.size() - 1);
        EXPECT_THROW(chain.ToText(15), AlgebraException);
    }
    {
        const TextLimitScope limit(content.size() - 1);
        EXPECT_THROW(chain->ToMathMLContent(15), AlgebraException);
    }
    EXPECT_EQ(chain.ToText(15), text);
    EXPECT_EQ(chain->ToMathMLContent(15), content);
}

}  // namespace test_shared_printing
}  // namespace qb
