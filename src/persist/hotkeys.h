// The function keys that work at any time, in menus, in play and paused.
#pragma once

void HandleHotKeys();
