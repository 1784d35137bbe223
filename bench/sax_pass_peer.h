#pragma once

// The peer the document benchmarks compare with: a pass of the XML library's SAX reader
// over the same text with handlers that do nothing. Reading a document costs at least
// this parse; what it costs beyond it is the document's own work. Each benchmark times
// its own iterations and reports its fastest one as a multiple of the fastest bare pass,
// both measured in the same process, so that the ratio holds in one run whatever else
// the machine does meanwhile.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <vector>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>

namespace qb::bench {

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
            const auto start = std::chrono::steady_clock::now();
            const xercesc::MemBufInputSource source(text.data(), text.size(), kBufferId, false);
            reader->parse(source);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            fastest = std::min(fastest, took.count());
        }
    }
    xercesc::XMLPlatformUtils::Terminate();
    return fastest;
}

// The fastest iteration a benchmark timed itself.
class FastestIteration {
  public:
    void Start() { start_ = std::chrono::steady_clock::now(); }
    void Stop() {
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start_;
        fastest_ = std::min(fastest_, took.count());
    }
    double Seconds() const { return fastest_; }

    // The counters "fastest_ms" and "x_sax" (the fastest iteration over the fastest bare
    // pass of the same text).
    void Report(benchmark::State& state, const std::vector<unsigned char>& text) const {
        state.counters["fastest_ms"] = fastest_ * 1e3;
        state.counters["x_sax"] = fastest_ / FastestSaxPass(text);
    }

  private:
    std::chrono::steady_clock::time_point start_;
    double fastest_ = std::numeric_limits<double>::infinity();
};

}  // namespace qb::bench
