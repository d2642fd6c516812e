// Bringing actors into the arena: enemy riders through the entry points in
// the order of the wave's roster (or the eggs of an egg wave), and players
// back onto the spawn pads after they were unseated.
#pragma once

// Entry points in window pixels: 0..3 for enemies; the players' pads are
// entry points 0, 2 and 3.
struct EntryPoint {
  int x, y;
};
constexpr EntryPoint kEntryPoints[4] = {{45, 240}, {211, 144}, {468, 224}, {248, 376}};

// Brings in the wave's next enemy rider when it is due (3 s into the wave,
// 750 ms after the last), or lays an egg wave's seven eggs.
void SpawnEnemies();
// Sends a pterodactyl after a player when the wave has dragged on: 30 s in
// wave 1, 25 s in waves 2-3, 20 s in waves 4-9, 15 s from wave 10.
void SpawnPter();
// Player p's respawn sequence, one step a frame: waiting, rising out of a
// pad, standing on it, then in play.
void PlayerRespawn(int p);
// The rider drawn wherever its respawn has it: rising out of a pad,
// standing on it, or in play (glowing while it touches the other rider).
void DrawRespawningRider(int p);
