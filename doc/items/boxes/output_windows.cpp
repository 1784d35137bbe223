/*
 * Holds the process's single window factory in a function-local static, built on first use.
 */
#include "doc/items/boxes/output_windows.h"

namespace qb {

namespace {

std::unique_ptr<ktOutputWindowFactory>& InstalledFactory() {
    static std::unique_ptr<ktOutputWindowFactory> factory;
    return factory;
}

}  // namespace

ktOutputWindowFactory* ktOutputWindowFactory::Get() { return InstalledFactory().get(); }

void ktOutputWindowFactory::Install(std::unique_ptr<ktOutputWindowFactory> factory) {
    // The factory held before is destroyed here, ending pointers from earlier Get calls.
    InstalledFactory() = std::move(factory);
}

}  // namespace qb
