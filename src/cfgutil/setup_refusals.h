#pragma once

namespace brimset {

// BrimSet's refusals of a run it cannot make: one line on the standard error stream, then the
// end with exit code 1, before anything is created, changed or drawn.

// The home that --home or QUVEL names is not a folder.
void RefuseMissingHome();
// No key can ever come (no terminal, or one that has hung up): the full-screen program would
// only draw its screens into a pipe and create its files for nothing.
void RequireTerminal();

}  // namespace brimset
