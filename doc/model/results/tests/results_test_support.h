#pragma once

// Shared by the tests of the results library: an environment with the toolkit
// initialised, an empty in-memory configuration (the user's files are never read),
// the cancellation monitor installed, and helpers that wait for workers.

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/sstream.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "doc/model/results/background_evaluate.h"
#include "doc/model/results/background_evaluate_cancel.h"
#include "doc/model/results/result_options.h"

namespace qb {
namespace results_test_support {

class ResultsEnvironment {
public:
    ResultsEnvironment() {
        ktResultOptions::ResetDefaultsForTesting();
        wxStringInputStream in(wxS(""));
        delete wxConfigBase::Set(new wxFileConfig(in));
        ktBackgroundEvaluateCancel::Install();
    }
    ~ResultsEnvironment() {
        delete wxConfigBase::Set(nullptr);
        ktResultOptions::ResetDefaultsForTesting();
    }
    ResultsEnvironment(const ResultsEnvironment&) = delete;
    ResultsEnvironment& operator=(const ResultsEnvironment&) = delete;

private:
    wxInitializer init_;
};

// Waits until no evaluation runs (false after the limit).
inline bool WaitForNoRunningEvaluations(std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (GetRunningEvaluationCount() > 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Polls the evaluation until its result is no longer pending.
inline ktResult WaitForEnd(ktBackgroundEvaluate& evaluation,
                           std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    ktResult result = evaluation.GetResult();
    while (result.state == ktResult::kStatePending && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        result = evaluation.GetResult();
    }
    return result;
}

// A handler that keeps what it receives (on the worker threads).
class RecordingHandler : public ktBackgroundEvaluate::Handler {
public:
    struct Delivery {
        int index;
        int state;
        ktValueHandOver handOver;
    };

    void OnResult(int index, int state, ktValueHandOver handOver) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            deliveries_.push_back({index, state, std::move(handOver)});
        }
        changed_.notify_all();
    }

    // Waits until at least `count` results arrived; false after the limit.
    bool WaitForCount(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return deliveries_.size() >= count; });
    }

    // Taken once the workers have ended.
    std::vector<Delivery> Take() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::move(deliveries_);
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Delivery> deliveries_;
};

// A gate a pass hook waits at until the test opens it.
class Gate {
public:
    void Open() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    void Wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return open_; });
    }
    // Waits at most the limit; true when the gate opened.
    bool WaitFor(std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

}  // namespace results_test_support
}  // namespace qb
