// The presentation of a game: what its steps asked to be heard and seen,
// the music that goes with it, and its picture. It reads the game's state
// and changes none of it; what it keeps of its own (particles, stars, the
// mixer's channels) is looks and sound only.
#pragma once

// Back to a start: nothing played yet, no song on.
void ResetPresentation();
// A game whose steps count from the first again (one started afresh on two
// machines): no step is taken as played yet; what plays goes on.
void RestartPlayedSteps();
// Plays the frame's events and empties the list: effects started and
// stopped on the mixer, particles made, the stars and the snow told.
//
// A step made again after a restore (an online game's correction) is
// weighed against what it played the first time, for the last 32 steps:
// what it makes again is not played twice, what is new plays now, and a
// sound or a particle it no longer makes is taken back.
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
