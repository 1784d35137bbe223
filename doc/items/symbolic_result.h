#pragma once

// ktItemSymbolicResult: the second base of every measurement (and of the expression
// item). It owns the item's result generator (background evaluation, output name,
// result options) and the pending flag that says the symbolic value must be
// recomputed at the next update.
//
// A measurement shows its value in one of two modes. Real mode (1): the number
// measured from the current figure, available at once. Symbolic mode (0): the exact
// expression the engine derives from the construction, simplified on a worker thread
// while the item shows the latest partial result. The helpers below hold the pattern
// every measurement follows; each class adds only how it measures.
//
// GUI thread only; the evaluation itself runs on the evaluation's worker.

#include <memory>

#include "doc/model/results/result_generator.h"
#include "engine/numeric/hbreal.h"

namespace qb {

class ktItemSymbolicResult {
public:
    // What builds the base: the document's result manager (may be null: no output
    // name), the handler that receives finished evaluations, and the options whose
    // name is the requested output name.
    struct Record {
        std::shared_ptr<ktResultGenerator::Manager> manager;
        std::shared_ptr<ktBackgroundEvaluate::Handler> handler;
        ktResultOptions options;
    };

    // Value modes of measurements.
    static constexpr int kSymbolicMode = 0;
    static constexpr int kRealMode = 1;

    explicit ktItemSymbolicResult(const Record& record);
    ktItemSymbolicResult(const ktItemSymbolicResult&) = delete;
    ktItemSymbolicResult& operator=(const ktItemSymbolicResult&) = delete;
    // The generator stops its evaluation and gives the output name back.
    virtual ~ktItemSymbolicResult() = default;

    // The item's current result record (each class forwards to its own operation).
    virtual void GetCurrentResult(ktResult& result) = 0;
    // The value measured from the current figure; 0 here.
    virtual HBReal GetNumericValue() const;
    // Arc-length, area and perimeter measurements answer true.
    virtual bool IsShapeMeasure() const;

    ktResultGenerator& GetResultGenerator() { return generator_; }
    ktBackgroundEvaluate& GetEvaluation() { return generator_.GetEvaluation(); }
    bool IsPending() const { return pending_; }
    // Makes the next update restart the evaluation.
    void SetPending() { pending_ = true; }

protected:
    // The initial expression (as read from a file) is the complete result at once; no
    // run is needed until the figure changes.
    void SetInitialResult(const ktValuePtr& value);

    // The common current result: in real mode a complete number from GetNumericValue,
    // in symbolic mode the evaluation's latest result; both named with the output name
    // and carrying the options after the size check.
    ktResult CurrentResultFor(int valueMode);
    // The options with the size check of the current value.
    ktResultOptions CheckedOptions() { return generator_.GetOptions(true); }
    // Symbolic mode only: pending, or the last run did not complete.
    bool NeedsSymbolicUpdateFor(int valueMode);
    // NeedsSymbolicUpdateFor, or the evaluation holds no expression yet.
    bool NeedsResultUpdateFor(int valueMode);
    // Takes a newly measured symbolic value: with restart the evaluation starts on it
    // (stopping a running one) and the pending flag clears; otherwise it is only kept
    // as the evaluation's expression.
    void TakeSymbolicValue(const ktValuePtr& value, bool restart);

private:
    // The value object of the measured number: the same object while the number stays the
    // same, a new one (with a new serial) when it changes. Views key the typeset pictures of
    // values by serial, so a figure repainted without change reuses them, and a changed
    // number is never shown from the picture of the old one.
    const ktValuePtr& NumericValueObject(const HBReal& number);

    ktResultGenerator generator_;
    bool pending_ = true;
    HBReal numericNumber_;
    ktValuePtr numericValue_;
};

}  // namespace qb
