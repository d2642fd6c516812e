// The score screens' champion banner and its marching border.
#pragma once

// The animation of the banner and the border.
struct DecorState {
  int ChampFrame = 0, ChampAnimTime = 0;  // banner frame 0..6, 120 ms a frame
  int BorderPhase = 0, BorderTime = 0;    // border colours march every 200 ms
};
inline DecorState Decor;

void DrawChampionFrame();
// The banner and border start again from their first frame.
void RestartChampionFrame();
void BorderColour(int i);
