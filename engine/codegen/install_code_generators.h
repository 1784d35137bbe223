#pragma once

// Makes the held scalar and vector values write their function forms with the code
// generators of this library (function_program_writer.h). The library installs them
// when it is loaded; calling this again is harmless.

namespace qb {

void InstallCodeGenerators() noexcept;

}  // namespace qb
