#pragma once

// Makes the held scalar and vector values write their function forms with the code
// generators of this library (function_program_writer.h). InitializeEngine
// (engine_initialization.h) calls it; calling it again is harmless.

namespace qb {

void InstallCodeGenerators() noexcept;

}  // namespace qb
