#pragma once

// The engine's one start-up step.
//
// A few services live in a library above the code that calls them and are hooked in at
// run time: the symbolic vectors and points that the expression holder makes when it
// reads or builds pairs, the curve implicitizer behind the simplification's implicitize
// operation, and the code generators that write held values naming intermediate
// variables for the other algebra systems. A static initialiser cannot be trusted to
// hook them: the linker leaves out of a program every object file of a static library
// that nothing references, and its initialiser with it.
//
// InitializeEngine() hooks all of them. Every entry point calls it (the algebra parser,
// the MathML readers, the constraint engine's constructor and the code generators), so
// a program that starts with any of these needs nothing else. A
// program that reads stored expressions before using any of them calls it first. It
// may be called any number of times, from any thread: the first call does the work and
// every other call waits until it is done.

namespace qb {

void InitializeEngine();

}  // namespace qb
