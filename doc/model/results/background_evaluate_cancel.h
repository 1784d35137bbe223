#pragma once

// ktBackgroundEvaluateCancel: the cancellation monitor the program installs in the
// engine at start-up. The engine polls it at its check points on every thread; it
// answers true only on an evaluation worker that must stop: its owner stopped it,
// or it was started before the last CancelAllEvaluations and is inside a pass.

#include "engine/expr/algebra_cancel.h"

namespace qb {

class ktBackgroundEvaluateCancel final : public AlgebraCancel {
public:
    bool IsCancelled() override;

    // Installs a monitor of this kind unless one is installed already (start-up).
    static void Install();
    // Removes the installed monitor (shut-down, after the workers have ended).
    static void Remove();
};

}  // namespace qb
