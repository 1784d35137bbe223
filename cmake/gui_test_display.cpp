// Joins every window test program: before any test takes the toolkit, the display must
// be open. On a loaded machine opening it now and then fails for a moment (about one
// start in ten under a full parallel run); the toolkit tries once, and the test program
// then died on its first window. So the opening is tried here, a few times with short
// growing pauses, before the toolkit starts: the graphics library keeps the display it
// opened, and the toolkit's own start then finds it open. A display that never opens is
// left to the toolkit, which says so.

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// The graphics library is loaded with the toolkit, before this program's own start; its
// start function is looked up rather than linked so the tests need no development files
// of it.
using StartFunction = int (*)(int* argc, char*** argv);
using LocaleFunction = void (*)();

const bool kDisplayOpened = [] {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') return false;
    const auto start = reinterpret_cast<StartFunction>(dlsym(RTLD_DEFAULT, "gtk_init_check"));
    if (start == nullptr) return false;
    // The toolkit keeps the C library's locale as the program found it; the graphics
    // library would otherwise set it from the environment when it starts here, first.
    if (const auto keepLocale = reinterpret_cast<LocaleFunction>(dlsym(RTLD_DEFAULT, "gtk_disable_setlocale")))
        keepLocale();
    using namespace std::chrono_literals;
    constexpr auto kPatience = 20s;
    const auto began = std::chrono::steady_clock::now();
    int tries = 1;
    for (; start(nullptr, nullptr) == 0; ++tries) {
        if (std::chrono::steady_clock::now() - began > kPatience) return false;
        std::this_thread::sleep_for(50ms * tries);
    }
    if (tries > 1) std::fprintf(stderr, "The display %s opened on try %d.\n", name, tries);
    return true;
}();

}  // namespace
