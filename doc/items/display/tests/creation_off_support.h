#pragma once

// Tests of what happens once the toolkit no longer makes a configuration on demand.
// `wxConfigBase::DontCreateOnDemand` (what the program's exit handler calls) cannot be
// undone: every later test of the same program would then find no configuration. Such a
// test runs its body in a child process of its own (a death test that must end with
// code 0), so the switch goes with the child; the body's failed checks are printed on the
// child's error stream, which gtest shows under the test when the exit code is not 0.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace qb::creation_off_support {

template <class Body>
[[noreturn]] void RunAndExitWithItsVerdict(Body body) {
    ::testing::TestPartResultArray failures;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
        body();
    }
    for (int i = 0; i < failures.size(); ++i) {
        const ::testing::TestPartResult& failure = failures.GetTestPartResult(i);
        std::fprintf(stderr, "%s:%d: %s\n", failure.file_name() != nullptr ? failure.file_name() : "?",
                     failure.line_number(), failure.message());
    }
    std::fflush(stderr);
    // No static destructors: the child ends as it is, the parent still owns everything.
    std::_Exit(failures.size() == 0 ? 0 : 1);
}

// Runs `body` (which may switch creation on demand off) in a child process. The child is
// the program started again with only the running test selected ("threadsafe" style): a
// plain fork of a program whose earlier tests left threads running could inherit a lock
// one of them held.
template <class Body>
void ExpectInAChildProcess(Body body) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunAndExitWithItsVerdict(body), ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace qb::creation_off_support
