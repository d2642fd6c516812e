// Every sound effect and song of the game, and the mixer's channels of the
// music and of the upload's waiting sound. Effects are played through the
// game's PlaySfx (world/sound.h).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio.h"

// Sound effects, in manifest order, and the songs.
extern plat::SoundPtr SndSpawn, SndStep1, SndStep2, SndSkid, SndFlap, SndBump, SndEgg2, SndPad,
    SndParry, SndDie, SndPause, SndRespawn, SndEgg, SndKill, SndPter, SndPdie, Snd1Up, SndBounce,
    SndComet, SndCrash, SndIce, SndSpark;
extern plat::SoundPtr Song1, Song2, Song3, Song4;
extern plat::Channel MusicChannel, UploadChannel;

// Loads the effects in manifest order, allocates the music's channel and
// loads the songs. A file that cannot be read ends the program naming it.
void LoadSounds();
// The song of a number, 1..4.
const plat::SoundPtr& Song(int n);
// How long each effect plays in mixer frames (0 for one not loaded), in
// manifest order: the rules time effects, so two machines playing one game
// must agree on them. SfxFile names the effect of an index ("sfx/bump.wav").
std::vector<uint32_t> SfxLengths();
const char* SfxFile(size_t index);
