#pragma once

// ktResultGenerator: what every item with a symbolic result embeds. It adds to the
// item's evaluation the output name under which the result is shown and referred
// to, the display options, and the check whether the value is too big for the
// canvas. Output names come from a Manager (the document's), which keeps them
// unique; the generator gives its name back when it dies. GUI thread only.

#include <climits>
#include <memory>

#include "doc/model/results/background_evaluate.h"
#include "doc/model/results/result.h"
#include "doc/model/results/result_options.h"
#include "engine/expr/hb_name.h"

namespace qb {

class ktResultGenerator {
public:
    // The document's keeper of output names and of the canvas size limit.
    class Manager {
    public:
        virtual ~Manager() = default;
        // A unique name for the requested one (the requested one itself when keep is
        // set and it is free); a fresh name for an empty request.
        virtual HBName GetUniqueName(const HBName& requested, bool keep) = 0;
        // Takes the name when nothing else holds it.
        virtual bool ReserveName(const HBName& name) = 0;
        virtual void ReleaseName(const HBName& name) = 0;
        // The largest value size shown on the canvas.
        virtual int GetMaxDiagramWeight() const = 0;
    };

    // Without a manager the output name stays empty and every size fits.
    ktResultGenerator(std::shared_ptr<Manager> manager,
                      std::shared_ptr<ktBackgroundEvaluate::Handler> handler,
                      const ktResultOptions& options);
    ktResultGenerator(const ktResultGenerator&) = delete;
    ktResultGenerator& operator=(const ktResultGenerator&) = delete;
    // Gives the output name back to the manager.
    ~ktResultGenerator();

    // Reserves the new name and releases the old one; false (nothing changed)
    // without a manager, for an empty name or a name held elsewhere.
    bool SetOutputName(const HBName& name);
    const HBName& GetOutputName() const { return outputName_; }

    // Gives the output name back now (an item leaving the document while someone still
    // holds it frees its name for the item that replaces it); the name is empty after.
    void ReleaseOutputName();

    // The options, with TooBig set when the size check is asked for and the current
    // value is larger than the manager's limit. Their name is the output name in use (the
    // requested one while there is none), so that what is written and read back is the
    // name the user sees.
    ktResultOptions GetOptions(bool sizeCheck);
    // The stored options as they are (TooBig not recomputed).
    const ktResultOptions& GetStoredOptions() const { return options_; }
    // A name in the options that differs from the output name becomes the output name
    // when it is free (a measure read back from a file or an undo snapshot gets its name
    // again); a name held elsewhere leaves the output name as it is.
    void SetOptions(const ktResultOptions& options);
    // The evaluation's result with the output name, the options and the angle flag.
    ktResult GetResult(bool sizeCheck);

    // Starts the evaluation of the expression with this result's options.
    void Evaluate(const ktValuePtr& expression);
    void SetImmediateResult(const ktValuePtr& value) { evaluation_.SetImmediateResult(value); }

    ktBackgroundEvaluate& GetEvaluation() { return evaluation_; }

    // The simplification options for result options: with the substitution of
    // intermediate variables the limits are 5c and 35c, otherwise c and 3c, where c
    // is the document-wide integer-variable complexity.
    static ktSimplifyOptions BuildSimplifyOptions(const ktResultOptions& options);
    // The document-wide integer-variable complexity (display default
    // "IntVarComplexity", 15 unless configured), clamped to 2..100.
    static void SetIntVarComplexity(int complexity);
    static int GetIntVarComplexity();

private:
    ktResultOptions OptionsFor(const ktResult& current, bool sizeCheck) const;

    ktBackgroundEvaluate evaluation_;
    std::shared_ptr<Manager> manager_;
    HBName outputName_;
    ktResultOptions options_;
};

}  // namespace qb
