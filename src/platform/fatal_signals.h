#pragma once
// Putting the machine back when the program is killed. A routine registered here runs when the
// program receives SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL or SIGABRT,
// before the signal is raised again with its default action, so the shell gets its terminal back
// in order and still learns how the program ended.
//
// The routines run inside a signal handler: they may use only async-signal-safe calls (write,
// tcsetattr, ...) and data prepared beforehand.

namespace plat {

using FatalRestore = void (*)(void* context);

// Registers a routine (the handlers are installed on first use); returns its slot, or -1 when
// all slots are taken.
int AddFatalRestore(FatalRestore restore, void* context);
void RemoveFatalRestore(int slot);

}  // namespace plat
