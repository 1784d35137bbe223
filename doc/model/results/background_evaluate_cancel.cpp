/*
 * Answers the engine's cancel polls from the worker running on the calling thread; a thread
 * without one, such as the GUI thread, gets false.
 */
#include "doc/model/results/background_evaluate_cancel.h"

#include "doc/model/results/background_evaluate_thread.h"

namespace qb {

bool ktBackgroundEvaluateCancel::IsCancelled() {
    const ktBackgroundEvaluateThread* worker = ktBackgroundEvaluateThread::Current();
    return worker != nullptr && worker->IsCancelled();
}

void ktBackgroundEvaluateCancel::Install() {
    // A monitor of another kind fails the cast and is replaced.
    if (dynamic_cast<ktBackgroundEvaluateCancel*>(InstalledAlgebraCancelMonitor()) != nullptr) {
        return;
    }
    SetAlgebraCancelMonitor(CountedRef<AlgebraCancel>(new ktBackgroundEvaluateCancel));
}

void ktBackgroundEvaluateCancel::Remove() { ClearAlgebraCancelMonitor(); }

}  // namespace qb
