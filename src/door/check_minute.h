#pragma once

namespace door {

// The once-a-minute count-down of the caller's time.

// Runs CheckCarrier; when the clock minute differs from LastMinute, counts one minute off
// MinutesLeft and shows it on the status bar. At 0 minutes the caller reads "Time Expired."
// and the program ends with exit code 0. Called before every wait for the caller.
void CheckMinute();

// CheckMinute on an idle pass inside a line or answer being typed. The count-down sets the
// local text colour to ColorMessageText; here the colour in force is kept, so that what the
// caller types next looks on the local screen as it does on the caller's.
void CheckMinuteInField();

}  // namespace door
