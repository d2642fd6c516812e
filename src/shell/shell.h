// Start-up, the frame loop and its common tail.
#pragma once

// The start-up sequence; plat::Init must have run. Every subsystem's state is
// reset first, so a second start-up begins exactly like the first.
void Startup();
// One pass of the frame loop. False once the program is to end (the settings
// have been saved by then).
bool RunFrame();
