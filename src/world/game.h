// The game as a value: everything the course of a game depends on is one
// record, so a game can be saved and restored in one copy and stepped again
// (rewinding for online play, an instant replay, a bot). The platform's real
// resources (pictures, the mixer's channels, files) stay outside it; the
// game refers to them by handles that survive a restore.
//
// Each part is also reachable by its own name (Game, Rider, Objects ...),
// the way the code has always read and written it.
#pragma once

#include "world/state.h"

struct GameValue {
  int64_t Step = 0;  // steps made: the number the next step's events carry
  ClockState Clock;
  RandomState Random;
  GameState Game;
  RiderState Rider;
  ArenaState Arena;
  WaveState Waves;
  SpawnState Spawn;
  HazardState Hazards;
  ObjectState Objects;
  ControlState Input;
  SoundState Sounds;
  RulesState Rules;
};
inline GameValue TheGame;

inline ClockState& Clock = TheGame.Clock;
inline RandomState& Random = TheGame.Random;
inline GameState& Game = TheGame.Game;
inline RiderState& Rider = TheGame.Rider;
inline ArenaState& Arena = TheGame.Arena;
inline WaveState& Waves = TheGame.Waves;
inline SpawnState& Spawn = TheGame.Spawn;
inline HazardState& Hazards = TheGame.Hazards;
inline ObjectState& Objects = TheGame.Objects;
inline ControlState& Input = TheGame.Input;
inline SoundState& Sounds = TheGame.Sounds;
inline RulesState& Rules = TheGame.Rules;

// The game now, copied into `into` (whose pool is reused: no allocation once
// it has held a game as busy), and the game put back as it was saved.
void SaveGame(GameValue& into);
void RestoreGame(const GameValue& from);
