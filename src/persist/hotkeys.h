// The function keys that work at any time, in menus, in play and paused:
// F1 a screenshot, F2 smooth filtering, F3 the CRT level, F4 the debug
// overlay, F5 the graphics set; and Alt+Enter, a window or the full screen.
#pragma once

// Acts on the first of F2, F1, F3, F4, F5 pressed since it last looked, one
// a frame; the keys after it keep their presses for the next frame. Called
// once a frame, after its input is read and before it is drawn, so the frame
// shows what the key changed. F1 only asks for the picture: see
// TakeAskedScreenshot.
void HandleHotKeys();
// Takes the screenshot F1 asked for this frame, if any. Called once the
// frame is drawn, before the line of news goes over it.
void TakeAskedScreenshot();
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
