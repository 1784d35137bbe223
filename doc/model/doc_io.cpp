/*
 * Keeps one process-wide format, null until SetDefault installs one.
 */
#include "doc/model/doc_io.h"

namespace qb {

namespace {
std::shared_ptr<ktDocIO>& DefaultDocIO() {
    // Created on first call, so static initialisation order cannot matter.
    static std::shared_ptr<ktDocIO> io;
    return io;
}
}  // namespace

void ktDocIO::SetDefault(std::shared_ptr<ktDocIO> io) { DefaultDocIO() = std::move(io); }

std::shared_ptr<ktDocIO> ktDocIO::GetDefault() { return DefaultDocIO(); }

}  // namespace qb
