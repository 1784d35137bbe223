// Fuzz target of expressions built through the API, as the program's own
// constructions and a user's formulas build them: the bytes are a small stack
// program. Each byte picks an operation; leaves push numbers, variables and
// constants, the others pop their operands and push the node they build (sums,
// products, powers, quotients, every function, relations, lists, derivatives,
// shared operands by duplication). The top of the stack is then printed,
// evaluated, compared and simplified (fuzz_exercise.h). Trees may be deep (up to
// the input's length) and share nodes; the engine must answer or refuse cleanly.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/expr/nodes/derivative_rvalue.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/rvalue_factory.h"
#include "fuzz/fuzz_exercise.h"

namespace {

using qb::HBReal;
using qb::NodeTag;
using qb::SymScalar;

class Builder {
  public:
    Builder(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    SymScalar Run() {
        while (pos_ < size_) Step(Next());
        return stack_.empty() ? SymScalar(0) : stack_.back();
    }

  private:
    std::uint8_t Next() { return pos_ < size_ ? data_[pos_++] : 0; }

    SymScalar Pop() {
        if (stack_.empty()) return variables_[0];
        SymScalar top = stack_.back();
        stack_.pop_back();
        return top;
    }

    void Push(SymScalar x) { stack_.push_back(std::move(x)); }

    // Pushes the top again, so that the next operation shares it. Flattening sums and
    // products double their operand lists with each shared doubling, so the builder
    // (not the engine) would take exponential time: sharing is limited per input.
    void Share() {
        if (shares_ >= kMaxShares) return;
        ++shares_;
        Push(stack_.empty() ? variables_[1] : stack_.back());
    }

    void Step(std::uint8_t op) {
        switch (op % 40) {
            case 0:
                Push(SymScalar(static_cast<int8_t>(Next())));
                break;
            case 1:
                Push(SymScalar(new qb::RVRational(static_cast<int8_t>(Next()),
                                                  static_cast<int16_t>(Next() % 16 + 1))));
                break;
            case 2:
                Push(SymScalar(HBReal(static_cast<int8_t>(Next()) / 8.0)));
                break;
            case 3:
                Push(variables_[Next() % 3]);
                break;
            case 4:
                Push(SymScalar(new qb::RVPi()));
                break;
            case 5: {
                SymScalar b = Pop();
                SymScalar a = Pop();
                Push(a + b);
                break;
            }
            case 6: {
                SymScalar b = Pop();
                SymScalar a = Pop();
                Push(a - b);
                break;
            }
            case 7: {
                SymScalar b = Pop();
                SymScalar a = Pop();
                Push(a * b);
                break;
            }
            case 8: {
                SymScalar b = Pop();
                SymScalar a = Pop();
                Push(a / b);
                break;
            }
            case 9: {
                SymScalar b = Pop();
                SymScalar a = Pop();
                Push(qb::Pow(a, b));
                break;
            }
            case 10:
                Push(-Pop());
                break;
            case 11:
                Push(qb::Sqrt(Pop()));
                break;
            case 12:
                Push(qb::Log(Pop()));
                break;
            case 13:
                Push(qb::Exp(Pop()));
                break;
            case 14:
                Push(qb::Sin(Pop(), Next() & 1));
                break;
            case 15:
                Push(qb::Cos(Pop(), Next() & 1));
                break;
            case 16:
                Push(qb::Tan(Pop(), Next() & 1));
                break;
            case 17:
                Push(qb::ASin(Pop()));
                break;
            case 18:
                Push(qb::ACos(Pop()));
                break;
            case 19:
                Push(qb::ATan(Pop()));
                break;
            case 20:
                Push(qb::Sinh(Pop()));
                break;
            case 21:
                Push(qb::Cosh(Pop()));
                break;
            case 22:
                Push(qb::Tanh(Pop()));
                break;
            case 23:
                Push(qb::ASinh(Pop()));
                break;
            case 24:
                Push(qb::ACosh(Pop()));
                break;
            case 25:
                Push(qb::ATanh(Pop()));
                break;
            case 26:
                Push(qb::Abs(Pop()));
                break;
            case 27:
                Push(qb::Signum(Pop()));
                break;
            case 28: {
                SymScalar x = Pop();
                SymScalar y = Pop();
                Push(qb::ATan2(y, x));
                break;
            }
            case 29:
                Share();
                break;
            case 30: {
                SymScalar b = Pop();
                SymScalar a = Pop();
                Push(SymScalar(new qb::EqualRValue(a, b)));
                break;
            }
            case 31: {
                SymScalar b = Pop();
                SymScalar a = Pop();
                Push(SymScalar(new qb::InequalityRValue(a, b, Next() % 4)));
                break;
            }
            case 32: {
                SymScalar b = Pop();
                SymScalar a = Pop();
                Push(SymScalar(qb::RValueFactory::MakeWithOperands(NodeTag::List, {a, b})));
                break;
            }
            case 33:
                Push(SymScalar(new qb::DerivativeRValue(Pop(), variables_[Next() % 3])));
                break;
            case 34: {
                SymScalar b = Pop();
                SymScalar a = Pop();
                Push(SymScalar(qb::RValueFactory::MakeWithOperands(NodeTag::Sum, {a, b})));
                break;
            }
            case 35: {
                SymScalar b = Pop();
                SymScalar a = Pop();
                Push(SymScalar(qb::RValueFactory::MakeWithOperands(NodeTag::Product, {a, b})));
                break;
            }
            case 36:
                Push(SymScalar(new qb::RVInfiniteNumber((Next() & 1) != 0 ? 1 : -1)));
                break;
            case 37:
                Push(SymScalar(new qb::RVIndeterminate()));
                break;
            case 38: {
                SymScalar x = Pop();
                x.SetValue(HBReal(static_cast<int8_t>(Next()) / 4.0));
                Push(x);
                break;
            }
            default: {
                SymScalar a = Pop();
                Push(a * a + a);
                break;
            }
        }
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    static constexpr int kMaxShares = 12;
    int shares_ = 0;
    std::vector<SymScalar> stack_;
    SymScalar variables_[3] = {SymScalar(L"x", HBReal(0.5)), SymScalar(L"y", HBReal(2.0)),
                               SymScalar(L"z", HBReal(-3.0))};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int64_t liveBefore = qb::fuzz::LiveNodesBeforeInput();
    {
        SymScalar built(nullptr);
        try {
            built = Builder(data, size).Run();
        } catch (const qb::AlgebraException&) {
            // A builder may refuse (a limit); nothing was built.
        }
        if (!built.IsEmpty()) qb::fuzz::Exercise(qb::SymExpression(built));
    }
    if (qb::RValue::LiveNodeCount() != liveBefore) qb::fuzz::Fail("nodes outlived the input");
    return 0;
}
