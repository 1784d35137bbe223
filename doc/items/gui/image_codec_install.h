#pragma once

// Start-up of the picture cache's image codec. A header of its own without toolkit GUI
// headers, so base-only code (programs, document tests) can install the codec.

namespace qb {

// Registers the toolkit's image handlers and makes the toolkit codec the picture cache's.
void InstallWxImageCodec();

}  // namespace qb
