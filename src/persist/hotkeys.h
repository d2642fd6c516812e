// The function keys that work at any time, in menus, in play and paused:
// F1 a screenshot, F2 smooth filtering, F3 the CRT level, F4 the debug
// overlay, F5 the graphics set; and Alt+Enter, a window or the full screen.
#pragma once

// Acts on the first of F2, F1, F3, F4, F5 pressed since it last looked, one
// a frame; the keys after it keep their presses for the next frame. Called
// once a frame, after the frame is drawn (all but the line of news) and
// before the flip.
void HandleHotKeys();
// Switches between a window and the full screen at once (the play area
// stays where the game draws it) and keeps the choice in the settings.
void SetFullScreen(bool on);
// Saves the play area of the back buffer as "snaps/snap_<n>.png", n one
// more than the largest number among the folder's files, making the folder
// when it is missing; says on screen that it saved, or that it could not.
void TakeScreenshot();
// Removes the temporary files of screenshots whose saving was killed
// half-way (start-up calls it).
void RemoveUnfinishedScreenshots();
