// A fuzz target with one planted fault, for the test of the replay's smoke run: it
// aborts on any input holding the word "QBSTOP", which only a dictionary change or a
// long run of luck can put there. Corpus inputs without the word pass.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (text.find("QBSTOP") != std::string_view::npos) std::abort();
    return 0;
}
