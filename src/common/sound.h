// Every sound effect and song of the game, the channels they share and the
// one way effects are played.
#pragma once

#include "platform/audio.h"

// Sound effects, in manifest order, and the songs.
extern plat::SoundPtr SndSpawn, SndStep1, SndStep2, SndSkid, SndFlap, SndBump, SndEgg2, SndPad,
    SndParry, SndDie, SndPause, SndRespawn, SndEgg, SndKill, SndPter, SndPdie, Snd1Up, SndBounce,
    SndComet, SndCrash, SndIce, SndSpark;
extern plat::SoundPtr Song1, Song2, Song3, Song4;
extern plat::Channel MusicChannel, PterChannel, CometWarnChannel, IceChannel, UploadChannel;

// Loads the effects in manifest order, allocates the four shared channels and
// loads the songs. A file that cannot be read ends the program naming it.
void LoadSounds();
// Plays an effect on a fresh channel at the effect volume. At volume 0 the
// channel is still allocated but nothing plays.
plat::Channel PlaySfx(const plat::SoundPtr& sound);
