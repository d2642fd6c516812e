// What a game shows over the arena: each player's score and lives, and the
// wave and game-over banners.
#pragma once

// Player p's score (six digits at least) and lives (up to 9 shown) in the
// player's colours. Any other p only sets the colour to white.
void DrawScore(int p);
// "Wave n" (with a mark per completed cycle, and "Eggs Wave" every fifth
// wave) in the second and third seconds of a wave, or "Game Over".
void DrawWaveBanner();
