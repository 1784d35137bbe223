/*
 * Runs the evaluation behind one result and keeps the output name that the result holds in the
 * manager. Evaluate turns the stored options into simplify options and starts the background
 * evaluation; GetResult takes the current result from it and adds the name, options and angle
 * flag. The complexity setting is shared by all generators.
 */
#include "doc/model/results/result_generator.h"

#include <algorithm>

namespace qb {

namespace {

int g_intVarComplexity = 15;

}  // namespace

ktResultGenerator::ktResultGenerator(std::shared_ptr<Manager> manager,
                                     std::shared_ptr<ktBackgroundEvaluate::Handler> handler,
                                     const ktResultOptions& options)
    : manager_(std::move(manager)), options_(options) {
    evaluation_.SetHandler(std::move(handler));
    // Without a manager the output name stays empty, and the release paths then do nothing.
    if (manager_) outputName_ = manager_->GetUniqueName(options_.name, options_.KeepRequestedName);
}

ktResultGenerator::~ktResultGenerator() {
    if (manager_ && !outputName_.GetText().empty()) manager_->ReleaseName(outputName_);
}

bool ktResultGenerator::SetOutputName(const HBName& name) {
    if (!manager_ || name.GetText().empty()) return false;
    // The new name is reserved before the old one is released, so a refusal leaves the generator
    // with the name it had.
    if (!manager_->ReserveName(name)) return false;
    if (!outputName_.GetText().empty()) manager_->ReleaseName(outputName_);
    outputName_ = name;
    return true;
}

ktResultOptions ktResultGenerator::GetOptions(bool sizeCheck) {
    return OptionsFor(evaluation_.GetResult(), sizeCheck);
}

void ktResultGenerator::ReleaseOutputName() {
    if (manager_ && !outputName_.GetText().empty()) manager_->ReleaseName(outputName_);
    // Clearing the name keeps the destructor from releasing it a second time.
    outputName_ = HBName();
}

void ktResultGenerator::SetOptions(const ktResultOptions& options) {
    // The options are kept even if the name is then refused; OptionsFor puts the name actually
    // held in place of the requested one.
    options_ = options;
    if (!options.name.GetText().empty() && options.name.GetText() != outputName_.GetText())
        SetOutputName(options.name);
}

ktResultOptions ktResultGenerator::OptionsFor(const ktResult& current, bool sizeCheck) const {
    ktResultOptions options = options_;
    if (!outputName_.GetText().empty()) options.name = outputName_;
    options.TooBig = false;
    if (sizeCheck) {
        // With no manager the limit is INT_MAX, so no value counts as too big.
        const int limit = manager_ ? manager_->GetMaxDiagramWeight() : INT_MAX;
        options.TooBig = current.value.GetSize() > limit;
    }
    return options;
}

ktResult ktResultGenerator::GetResult(bool sizeCheck) {
    ktResult result = evaluation_.GetResult();
    result.name = outputName_;
    result.options = OptionsFor(result, sizeCheck);
    result.value.SetAngleFlag(evaluation_.GetAngleFlag());
    return result;
}

void ktResultGenerator::Evaluate(const ktValuePtr& expression) {
    evaluation_.Start(expression, BuildSimplifyOptions(options_));
}

// At the initial complexity of 15 the two limits are 15 and 45, or 75 and 525 when SubIntermediate
// is set.
ktSimplifyOptions ktResultGenerator::BuildSimplifyOptions(const ktResultOptions& options) {
    const int c = g_intVarComplexity;
    ktSimplifyOptions simplify;
    simplify.complexityA = options.SubIntermediate ? 5 * c : c;
    simplify.complexityB = options.SubIntermediate ? 35 * c : 3 * c;
    simplify.useAssumptions = options.UseAssumptions ? 1 : 0;
    simplify.substituteIntermediate = options.SubIntermediate ? 1 : 0;
    return simplify;
}

void ktResultGenerator::SetIntVarComplexity(int complexity) {
    // Out-of-range values are pulled to the nearest bound: 1 becomes 2 and 500 becomes 100.
    g_intVarComplexity = std::clamp(complexity, 2, 100);
}

int ktResultGenerator::GetIntVarComplexity() { return g_intVarComplexity; }

}  // namespace qb
