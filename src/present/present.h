// The presentation of a game: what its steps asked to be heard and seen,
// the music that goes with it, and its picture. It reads the game's state
// and changes none of it; what it keeps of its own (particles, stars, the
// mixer's channels) is looks and sound only.
#pragma once

// Back to a start: nothing played yet, no song on.
void ResetPresentation();
// Plays the frame's events and empties the list: effects started and
// stopped on the mixer, particles made, the stars and the snow told. The
// events of a step already presented are passed over, so a step made again
// after a restore plays nothing twice.
void PlayEvents();
// Drops the frame's events unplayed (steps made unseen and unheard).
void DiscardEvents();
// The music follows the game: the song it asks for, at the volume of the
// cross-fade and the settings, paused with the game.
void FollowMusic();
// A frame of play as it stands: the arena, the objects, the riders, the
// particles and the HUD. It draws and changes nothing.
void DrawGame();
// The looks move on a frame, seen or not: the stars (while they show) and
// every particle.
void AdvanceLooks();
