#pragma once

// The timed loop of the document save benchmarks: the document saved as the program
// saves it (compressed) into memory, its fastest save reported against the fastest bare
// SAX pass over the given text ("x_sax", sax_pass_peer.h), and the file's size.

#include <benchmark/benchmark.h>
#include <wx/mstream.h>

#include <vector>

#include "bench/sax_pass_peer.h"
#include "doc/file/doc_file_io.h"
#include "doc/model/doc.h"

namespace qb::bench {

inline void TimeCompressedSaves(benchmark::State& state, ktDocFileIO& io, const ktDoc& document,
                                const std::vector<unsigned char>& text) {
    FastestIteration fastest;
    wxFileOffset saved = 0;
    for (auto _ : state) {
        fastest.Start();
        wxMemoryOutputStream out;
        if (!io.SaveDocument(document, out, true)) state.SkipWithError("not saved");
        saved = out.GetLength();
        benchmark::DoNotOptimize(saved);
        fastest.Stop();
    }
    fastest.Report(state, text);
    // The compressed file's size: what a faster compression costs on the disk.
    state.counters["file_bytes"] = static_cast<double>(saved);
}

}  // namespace qb::bench
