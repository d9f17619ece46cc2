#pragma once
// Notice of terminal resizes (SIGWINCH) as a descriptor a poll() can wait on: the signal handler
// writes a byte into a pipe, the waiting loop wakes, takes the notice and draws again.
namespace plat {

// Starts watching (once); returns the descriptor to poll for input, or -1 when it failed.
int WatchResizes();
// True when the terminal was resized since the last call; empties the pipe.
bool TakeResize();

}  // namespace plat
