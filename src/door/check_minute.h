#pragma once
// The once-a-minute count-down of the caller's time.

// Runs CheckCarrier; when the clock minute differs from LastMinute, counts one minute off
// MinutesLeft and shows it on the status bar. At 0 minutes the caller reads "Time Expired."
// and the program ends with exit code 0. Called before every wait for the caller.
void CheckMinute();
