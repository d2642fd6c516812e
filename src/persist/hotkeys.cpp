#include "persist/hotkeys.h"

// Screenshots and the presentation switches arrive with their own screens;
// the frame loop already calls this where they belong.
void HandleHotKeys() {}
