// A game's course, step by step: a new game, the step that advances it one
// frame with every rule in its order, and the end of it. A step reads
// nothing from outside but its FrameInput, draws nothing and plays
// nothing: what is to be heard and seen goes into the frame's events.
#pragma once

#include "world/game.h"
#include "world/input.h"

// Starts a game for one player (twoPlayers 0) or two (1): players at their
// start positions with five lives each (ten in the hidden mode), the arena
// at rest, wave 1 set up.
void NewGame(int twoPlayers);

// One frame of the game: the riders' entry and respawns, every object in
// its pass, the players' control and flight, the arena's hazards and
// spawners, the waves, and the Start control. False once the game is over
// (the game-over banner has shown; the arena has been emptied and the
// title's song is back): the front end takes over.
//
// A step of a paused game (an online game pauses in its steps, so that both
// machines pause and resume at one frame) only lets time pass, and either
// player's Start ends the pause.
bool StepGame(const FrameInput& input);

// The wave banner's rules, in the step after the objects: nothing hunts the
// players while a wave's banner shows; once the game-over banner has shown
// the game ends (the arena emptied, the title's song back) and this says
// false.
bool BannerStep();
// The end of a game, over or given up: the arena emptied and the title's
// song back.
void EndGame();
// Whether the riders are in the arena's play, or still to come in one
// second into the first wave of a game.
bool PlayersDue();
// Starts a pause after this frame (the Start control in play).
void StartPause();
// Ends a pause: the game clock takes up where it stopped.
void EndPause();
