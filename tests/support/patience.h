#pragma once
// How long the end-to-end helpers wait for what should come: a screen text, the far end's bytes,
// a program's end. Generous, because CI may run the suite on a loaded two-core machine, and it
// costs time only when something is wrong.
// Every wait of the helpers is in milliseconds.
constexpr int kPatienceMs = 30000;
