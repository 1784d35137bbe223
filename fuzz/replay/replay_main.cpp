// Runs a fuzz target's LLVMFuzzerTestOneInput over every file of the folders (or
// files) named on the command line, as libFuzzer would run one input. A finding
// aborts the program, which fails the test; otherwise it reports how many inputs ran.
//
// With --mutations=N it then runs N random changes of those inputs (bit flips, inserted
// and deleted bytes, splices, words of --dict=FILE): a short fuzz smoke in the ordinary
// build, which CI runs without the clang fuzzing build. The changes come from --seed=S
// (printed; the same seed gives the same inputs on every machine); --seconds=T ends the
// run early once T seconds have passed; an input that runs longer than --timeout=T
// seconds (default 20) ends the program as a finding. An input that ends the program is
// written first
// to --save=DIR (default: the working folder) as mutation-<target>-seed<S>-<n>, to be
// replayed alone or added to the target's corpus.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "fuzz/replay/input_mutator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

using qb::fuzz::Bytes;

struct Options {
    std::vector<std::filesystem::path> inputs;
    std::filesystem::path dictionary;
    std::filesystem::path saveFolder = ".";
    std::uint64_t seed = 1;
    unsigned long mutations = 0;
    double seconds = 0.0;
    unsigned long timeout = 20;
};

// The input being run, for the signal handler that saves it when the run ends the program.
const Bytes* runningInput = nullptr;
char savePath[4096] = {};

void WriteAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

// Only calls that are safe in a signal handler: the program is in an unknown state.
extern "C" void SaveRunningInput(int signal) {
    if (signal == SIGALRM) {
        static const char kSlow[] = "\nan input ran longer than the time allowed for one input";
        WriteAll(STDERR_FILENO, kSlow, sizeof kSlow - 1);
        // A hang is a finding: end as a failure, not as the quiet exit of SIGALRM.
        signal = SIGABRT;
    }
    if (runningInput != nullptr && savePath[0] != '\0') {
        const int fd = ::open(savePath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            WriteAll(fd, runningInput->data(), runningInput->size());
            ::close(fd);
            static const char kSaved[] = "\nthe input that ended the run is saved as ";
            WriteAll(STDERR_FILENO, kSaved, sizeof kSaved - 1);
            WriteAll(STDERR_FILENO, savePath, std::strlen(savePath));
            WriteAll(STDERR_FILENO, "\n", 1);
        }
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void SaveInputsThatEndTheRun() {
    for (const int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGALRM}) std::signal(signal, SaveRunningInput);
}

Bytes ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool OptionValue(std::string_view argument, std::string_view name, std::string& value) {
    if (argument.substr(0, name.size()) != name) return false;
    value.assign(argument.substr(name.size()));
    return true;
}

// False, with a message, for an option it does not know or a number it cannot read.
bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        std::string value;
        char* end = nullptr;
        errno = 0;
        if (OptionValue(argument, "--seed=", value)) {
            options.seed = std::strtoull(value.c_str(), &end, 10);
        } else if (OptionValue(argument, "--mutations=", value)) {
            options.mutations = std::strtoul(value.c_str(), &end, 10);
        } else if (OptionValue(argument, "--timeout=", value)) {
            options.timeout = std::strtoul(value.c_str(), &end, 10);
        } else if (OptionValue(argument, "--seconds=", value)) {
            options.seconds = std::strtod(value.c_str(), &end);
        } else if (OptionValue(argument, "--dict=", value)) {
            options.dictionary = value;
            continue;
        } else if (OptionValue(argument, "--save=", value)) {
            options.saveFolder = value;
            continue;
        } else if (argument.substr(0, 2) == "--") {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return false;
        } else {
            options.inputs.emplace_back(argument);
            continue;
        }
        if (value.empty() || end == nullptr || *end != '\0' || errno != 0) {
            std::fprintf(stderr, "option %s needs a number\n", argv[i]);
            return false;
        }
    }
    return true;
}

std::vector<std::filesystem::path> InputFiles(const std::vector<std::filesystem::path>& named) {
    std::vector<std::filesystem::path> files;
    for (const std::filesystem::path& path : named) {
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
                if (entry.is_regular_file()) files.push_back(entry.path());
        } else {
            files.push_back(path);
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

void RunInput(const Bytes& data, unsigned long timeout) {
    runningInput = &data;
    ::alarm(static_cast<unsigned>(timeout));
    LLVMFuzzerTestOneInput(data.data(), data.size());
    ::alarm(0);
    runningInput = nullptr;
}

// The changed inputs: each is saved under its number if it ends the program.
void RunMutations(const Options& options, const std::vector<Bytes>& corpus, const std::string& target) {
    std::size_t largest = 0;
    for (const Bytes& input : corpus) largest = std::max(largest, input.size());
    qb::fuzz::InputMutator mutator(options.seed, qb::fuzz::ReadDictionary(options.dictionary),
                                   std::max<std::size_t>(4096, 2 * largest));
    std::printf("mutating with seed %llu\n", static_cast<unsigned long long>(options.seed));
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    unsigned long ran = 0;
    for (; ran < options.mutations; ++ran) {
        if (options.seconds > 0.0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= options.seconds)
            break;
        const Bytes data = mutator.Next(corpus);
        const std::string path = (options.saveFolder / ("mutation-" + target + "-seed" + std::to_string(options.seed) +
                                                        "-" + std::to_string(ran)))
                                     .string();
        std::snprintf(savePath, sizeof savePath, "%s", path.c_str());
        RunInput(data, options.timeout);
    }
    std::printf("ran %lu mutations of seed %llu\n", ran, static_cast<unsigned long long>(options.seed));
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
    Options options;
    if (!ParseOptions(argc, argv, options)) return 2;
    const std::vector<std::filesystem::path> files = InputFiles(options.inputs);
    if (files.empty()) {
        std::fprintf(stderr, "no inputs to replay\n");
        return 1;
    }
    std::vector<Bytes> corpus;
    corpus.reserve(files.size());
    for (const auto& path : files) {
        corpus.push_back(ReadAll(path));
        std::fprintf(stderr, "%s\n", path.string().c_str());
        LLVMFuzzerTestOneInput(corpus.back().data(), corpus.back().size());
    }
    std::printf("replayed %zu inputs\n", files.size());
    if (options.mutations > 0) {
        SaveInputsThatEndTheRun();
        std::string target = std::filesystem::path(argv[0]).filename().string();
        if (target.rfind("replay_", 0) == 0) target.erase(0, 7);
        RunMutations(options, corpus, target);
    }
    return 0;
}
