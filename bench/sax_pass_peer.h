#pragma once

// The peer the document benchmarks compare with: a pass of the XML library's SAX reader
// over the same text with handlers that do nothing. Reading a document costs at least
// this parse; what it costs beyond it is the document's own work. Each benchmark times
// its own iterations and reports its fastest one as a multiple of the fastest bare pass,
// both measured in the same process, so that the ratio holds in one run whatever else
// the machine does meanwhile.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>

namespace qb::bench {

// Now, in seconds: wall-clock time, or with QB_BENCH_THREAD_TIME set the CPU time of the
// calling thread. On a machine shared with other work the wall-clock minima of long
// iterations come out whenever the scheduler lets them; the thread's CPU time leaves the
// waits out (not what other work does to the caches), so that old and new binaries still
// compare.
inline double Now() {
    static const bool threadTime = std::getenv("QB_BENCH_THREAD_TIME") != nullptr;
    if (threadTime) {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The fastest of `passes` bare SAX passes over the text, in seconds.
inline double FastestSaxPass(const std::vector<unsigned char>& text, int passes = 30) {
    xercesc::XMLPlatformUtils::Initialize();
    double fastest = std::numeric_limits<double>::infinity();
    {
        std::unique_ptr<xercesc::SAX2XMLReader> reader(
            xercesc::XMLReaderFactory::createXMLReader());
        xercesc::DefaultHandler handler;
        reader->setContentHandler(&handler);
        reader->setErrorHandler(&handler);
        static const XMLCh kBufferId[] = {u'0', 0};
        for (int i = 0; i < passes; ++i) {
            const double start = Now();
            const xercesc::MemBufInputSource source(text.data(), text.size(), kBufferId, false);
            reader->parse(source);
            fastest = std::min(fastest, Now() - start);
        }
    }
    xercesc::XMLPlatformUtils::Terminate();
    return fastest;
}

// The fastest iteration a benchmark timed itself.
class FastestIteration {
  public:
    void Start() { start_ = Now(); }
    void Stop() { fastest_ = std::min(fastest_, Now() - start_); }
    double Seconds() const { return fastest_; }

    // The counters "fastest_ms" and "x_sax" (the fastest iteration over the fastest bare
    // pass of the same text).
    void Report(benchmark::State& state, const std::vector<unsigned char>& text) const {
        state.counters["fastest_ms"] = fastest_ * 1e3;
        state.counters["x_sax"] = fastest_ / FastestSaxPass(text);
    }

  private:
    double start_ = 0.0;
    double fastest_ = std::numeric_limits<double>::infinity();
};

}  // namespace qb::bench
