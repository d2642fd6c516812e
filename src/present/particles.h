// Short-lived decorations that carry no game rules: sparks, embers, bursts,
// rising dots, rider afterimages, score pop-ups, snowflakes and raindrops.
// The presentation makes them from the frame's events, draws them with the
// frame and then moves each on, seen or not; a spent particle removes itself.
#pragma once

#include "common/record_list.h"
#include "platform/audio.h"
#include "world/events.h"

// Kinds (ID) are the Particle kinds a step asks for.
struct Part : Listed<Part>, Particle {
  float X = 0, Y = 0;  // window pixels
  int A = 0;           // angle in degrees (sparks), fade request (snowflakes)
  int ID = 0;          // kind
  float R = 0;         // distance travelled (sparks), rotation in degrees (snowflakes)
  float S = 0;         // speed, rotation speed, or vertical stretch (raindrops)
  int C[3] = {};
  float Alp = 0;
  float D = 0;                         // loss per frame, points frame + 1, or sway direction
  int HC = 0, HC2 = 0, C2 = 0;         // variant and colour selectors
  float S2 = 0;                        // variant selector, or sway amplitude (snowflakes)
  int T = 0;                           // game clock ms of the last animation step, or a colour
  int F = 0;                           // image frame
  float YI = 0;                        // vertical speed per frame
  plat::Channel SC = plat::NoChannel;  // never set
  float Iner = 0;                      // current sway speed (snowflakes)
  int Rot = 0;
  uint32_t Serial = 0;  // told apart from a later particle in the same record (0: none)

  // A new particle of `kind` at (x, y) (snow and rain choose their own
  // place); counted in PartCount and made CurPart; the caller appends it.
  static Part* Create(float x, float y, int variant, int kind, int option);
  // Draws the particle as it is now.
  void Draw() const;
  // Moves it on a frame; removes it when it is spent.
  void Update();
  // Draws it, then moves it on.
  void Render();
};

struct ParticleState {
  RecordList<Part, 512> PartList;  // live particles, in creation order
  Part* CurPart = nullptr;         // the particle being made or rendered
  int PartCount = 0;               // live particles
  uint32_t LastSerial = 0;         // the serial of the last particle made by an event
};
inline ParticleState Particles;

// Creates a particle and appends it to PartList, with a serial number of
// its own.
Part* MakeParticle(float x, float y, int variant, int kind, int option);
// Every particle drawn, in list order.
void DrawParticles();
// Every particle moved on, in list order; those made on the way (a
// raindrop's splash) are reached in the same walk.
void UpdateParticles();
// Empties PartList (the end of a game, a new arena).
void ClearParticles();
// Takes a particle out of PartList and counts it off; twice does nothing.
void RemovePart(Part* p);
