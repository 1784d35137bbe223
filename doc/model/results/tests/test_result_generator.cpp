/*
 * Checks how results get their names, their canvas size limit and their simplify options, and how
 * a generator produces a result. Generators reserve names through a shared manager, which asks the
 * engine whether a name is in use and gives a name back when its generator dies or is renamed. The
 * manager reaches the engine and the size level through callables, so a test can change the level
 * after construction. Values come either directly as an immediate result or from a background
 * evaluation that also reports to a handler.
 */
#include "doc/model/results/result_generator.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>

#include "doc/model/results/result_manager.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/constraint/constraint_engine.h"

namespace qb {
namespace test_result_generator {

// The engine's result names: a constraint engine with its name spaces, as the
// document makes it.
class ResultNamesTest : public ::testing::Test {
protected:
    ResultNamesTest() {
        engine_.SetupNamespaces();
        // Both callables read the fixture's members when they are called, so a later change of
        // level_ takes effect without a new manager.
        manager_ = std::make_shared<ktResultManager>([this] { return &engine_; },
                                                     [this] { return level_; });
    }

    // Gives the figure an object of that name.
    void NameAnObject(const wchar_t* name) {
        const HBGObject point = engine_.AddPoint(SymScalar(HBReal(1)), SymScalar(HBReal(2)), false);
        ASSERT_TRUE(engine_.SetObjectName(point, HBName(name)));
    }

    ktResultOptions OptionsNamed(const wchar_t* name, bool keep) {
        ktResultOptions options;
        options.name = HBName(name);
        options.KeepRequestedName = keep;
        return options;
    }

    std::unique_ptr<ktResultGenerator> Generator(const wchar_t* name, bool keep = true) {
        return std::make_unique<ktResultGenerator>(manager_, nullptr, OptionsNamed(name, keep));
    }

    results_test_support::ResultsEnvironment environment_;
    // Declared before the manager, so the engine is destroyed after it and the callable does not
    // outlive what it points to.
    constraint_engine engine_;
    int level_ = 6;
    std::shared_ptr<ktResultManager> manager_;
};

TEST_F(ResultNamesTest, OutputNamesAreUnique) {
    std::set<std::wstring> names;
    // The generators are kept alive on purpose: a destroyed one would release its name, and a
    // repeated request could then rightly get it again.
    std::vector<std::unique_ptr<ktResultGenerator>> generators;
    // The first a and the b are free and are granted as asked. The repeated a and the empty
    // requests must each get some other non-empty name.
    for (const wchar_t* requested : {L"a", L"a", L"", L"", L"b", L"a"}) {
        generators.push_back(Generator(requested));
        const std::wstring name = generators.back()->GetOutputName().GetText();
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(names.insert(name).second) << "handed out twice: " << name.size();
    }
    EXPECT_EQ(generators[0]->GetOutputName().GetText(), L"a") << "a free request is kept";
    EXPECT_EQ(generators[4]->GetOutputName().GetText(), L"b");
}

TEST_F(ResultNamesTest, NameTheEngineUsesIsNeverHandedOut) {
    NameAnObject(L"A");
    EXPECT_NE(Generator(L"A")->GetOutputName().GetText(), L"A");
    // Not insisting on the requested name makes no difference here: a name held by a figure object
    // is refused either way.
    EXPECT_NE(Generator(L"A", false)->GetOutputName().GetText(), L"A");
    EXPECT_FALSE(manager_->ReserveName(HBName(L"A")));
}

TEST_F(ResultNamesTest, DyingGeneratorGivesItsNameBack) {
    Generator(L"q");  // made and destroyed
    EXPECT_EQ(Generator(L"q")->GetOutputName().GetText(), L"q");
}

TEST_F(ResultNamesTest, RenameReservesTheNewNameAndReleasesTheOld) {
    auto first = Generator(L"a");
    auto second = Generator(L"b");
    // The new name is reserved before the old one is given up, so a refused rename leaves the
    // result with its old name.
    EXPECT_FALSE(first->SetOutputName(HBName(L"b"))) << "held by the other result";
    EXPECT_EQ(first->GetOutputName().GetText(), L"a");
    EXPECT_FALSE(first->SetOutputName(HBName(L"")));

    EXPECT_TRUE(first->SetOutputName(HBName(L"c")));
    EXPECT_EQ(first->GetOutputName().GetText(), L"c");
    // ReserveName takes the name as well as testing it, so a is held again after this line.
    EXPECT_TRUE(manager_->ReserveName(HBName(L"a"))) << "the old name is free again";
    EXPECT_FALSE(manager_->ReserveName(HBName(L"c")));
}

TEST_F(ResultNamesTest, WithoutAnEngineNothingIsNamed) {
    // A manager whose engine is gone answers with empty names and refusals instead of failing.
    ktResultManager detached([]() -> constraint_engine* { return nullptr; }, [] { return 0; });
    EXPECT_TRUE(detached.GetUniqueName(HBName(L"a"), true).GetText().empty());
    EXPECT_FALSE(detached.ReserveName(HBName(L"a")));
    detached.ReleaseName(HBName(L"a"));  // nothing to give back, no failure

    // A generator without any manager behaves the same way: the requested name is not used
    // unchecked, and renaming is refused.
    ktResultGenerator unmanaged(nullptr, nullptr, OptionsNamed(L"a", true));
    EXPECT_TRUE(unmanaged.GetOutputName().GetText().empty());
    EXPECT_FALSE(unmanaged.SetOutputName(HBName(L"b")));
}

TEST_F(ResultNamesTest, SizeLevelsGiveTheCanvasLimits) {
    // Indexed by level + 1, so that level -1 has a place. Level 3 reads entry 4, which is 64.
    // Levels 1 to 5 double from 16 to 256, levels below 1 allow nothing, and from 6 on there is no
    // limit.
    const int expected[] = {0, 0, 16, 32, 64, 128, 256, INT_MAX, INT_MAX};
    for (int level = -1; level <= 7; ++level) {
        EXPECT_EQ(ktResultManager::MaxDiagramWeightForLevel(level),
                  expected[static_cast<std::size_t>(level + 1)])
            << level;
    }
    level_ = 3;
    EXPECT_EQ(manager_->GetMaxDiagramWeight(), 64);
    EXPECT_EQ(ktResultManager().GetMaxDiagramWeight(), INT_MAX) << "no document, no limit";
}

TEST_F(ResultNamesTest, ValueLargerThanTheLimitIsTooBigForTheCanvas) {
    auto generator = Generator(L"a");
    // Set once and weighed anew on each request below, so the same value can be too big at one
    // level and fit at another.
    generator->SetImmediateResult(ktValuePtr(std::wstring(L"x+y")));
    // At level 0 the limit is 0, which x+y exceeds; at level 6 the limit is INT_MAX. The mark also
    // switches off showing in the diagram.
    for (const auto& [level, tooBig] : {std::pair{0, true}, std::pair{6, false}}) {
        level_ = level;
        const ktResult result = generator->GetResult(true);
        EXPECT_EQ(result.options.TooBig, tooBig) << level;
        EXPECT_EQ(result.options.GetShowInDiagram(), !tooBig) << level;
    }
    level_ = 0;
    EXPECT_FALSE(generator->GetResult(false).options.TooBig) << "no check asked for";
}

TEST_F(ResultNamesTest, ResultCarriesTheOutputNameAndTheAngleFlag) {
    auto generator = Generator(L"θ");
    // The flag is set on the evaluation, not on the value, and has to reach the value of the
    // finished result.
    generator->GetEvaluation().SetAngleFlag(true);
    generator->SetImmediateResult(ktValuePtr(std::wstring(L"x")));
    const ktResult result = generator->GetResult(false);
    EXPECT_EQ(result.name.GetText(), L"θ");
    EXPECT_EQ(result.state, ktResult::kStateComplete);
    EXPECT_TRUE(result.value.GetAngleFlag());
}

TEST_F(ResultNamesTest, SimplifyOptionsFollowTheSubstitutionSwitch) {
    // With a setting of 10, substitution gives the limits 50 and 350, which is 5 and 35 times the
    // setting. Without it they are 10 and 30, or 1 and 3 times.
    ktResultGenerator::SetIntVarComplexity(10);
    ktResultOptions options;
    options.SubIntermediate = true;
    options.UseAssumptions = true;
    ktSimplifyOptions full = ktResultGenerator::BuildSimplifyOptions(options);
    EXPECT_EQ(full.complexityA, 50);
    EXPECT_EQ(full.complexityB, 350);
    EXPECT_EQ(full.Flags(), 0x101);

    options.SubIntermediate = false;
    options.UseAssumptions = false;
    ktSimplifyOptions partial = ktResultGenerator::BuildSimplifyOptions(options);
    EXPECT_EQ(partial.complexityA, 10);
    EXPECT_EQ(partial.complexityB, 30);
    EXPECT_EQ(partial.Flags(), 0);

    // Values above the range are cut to 100 and not refused. The setting is static and shared by
    // all generators, so the test lowers it again at the end.
    ktResultGenerator::SetIntVarComplexity(500);
    EXPECT_EQ(ktResultGenerator::GetIntVarComplexity(), 100);
    ktResultGenerator::SetIntVarComplexity(15);
}

TEST_F(ResultNamesTest, EvaluateSimplifiesOnAWorkerAndReportsToTheHandler) {
    auto handler = std::make_shared<results_test_support::RecordingHandler>();
    ktResultGenerator generator(manager_, handler, OptionsNamed(L"s", true));
    generator.Evaluate(ktValuePtr(std::wstring(L"x+x")));
    const ktResult result = results_test_support::WaitForEnd(generator.GetEvaluation());
    EXPECT_EQ(result.state, ktResult::kStateComplete);
    EXPECT_EQ(generator.GetResult(false).name.GetText(), L"s");
    // The handler is told separately from the evaluation's own end, so its record has to be waited
    // for before it is taken.
    ASSERT_TRUE(handler->WaitForCount(1));
    // Equal indexes show that the handler received this very result and not another run.
    EXPECT_EQ(handler->Take()[0].index, result.index);
    EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
}

}  // namespace test_result_generator
}  // namespace qb
