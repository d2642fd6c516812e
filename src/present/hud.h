// What a game shows over the arena: each player's score and lives, and the
// wave and game-over banners.
#pragma once

// Where the HUD puts each player's score (logical x), the gap between it
// and the lives, and how they show: one icon a life up to kHudLifeIcons,
// then an icon and the count (at most kHudMostLives).
constexpr int kHudScoreX[2] = {31, 131};
constexpr int kHudLivesGap = 6, kHudIconPitch = 9;
constexpr int kHudLifeIcons = 4, kHudMostLives = 99;

// Player p's score (six digits at least) and lives in the player's colours.
// Any other p only sets the colour to white.
void DrawScore(int p);
// "Wave n" (with a mark per completed cycle, and "Eggs Wave" every fifth
// wave) in the second and third seconds of a wave, or "Game Over".
void DrawWaveBanner();
