/*
 * Binds each sound effect and song handle to its file through two tables, loads them all at
 * startup and answers questions about the effects by their index in the effect table. LoadSounds
 * must run before the handles hold anything: before it, a handle that tests false gives SfxLengths
 * a length of 0. The effect table's order is the index that both SfxFile and SfxLengths use, so
 * the two always describe the same effect at one index.
 */
#include "common/sound.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/system.h"

plat::SoundPtr SndSpawn, SndStep1, SndStep2, SndSkid, SndFlap, SndBump, SndEgg2, SndPad, SndParry,
    SndDie, SndPause, SndRespawn, SndEgg, SndKill, SndPter, SndPdie, Snd1Up, SndBounce, SndComet,
    SndCrash, SndIce, SndSpark;
plat::SoundPtr Song1, Song2, Song3, Song4;
plat::Channel MusicChannel, UploadChannel;

namespace {

// Pairs a file path with the global handle LoadSounds fills for it.
struct ManifestEntry {
  const char* file;
  plat::SoundPtr* handle;
};

// This order is the manifest order: SfxLengths and SfxFile index it, so moving an entry changes
// the list two machines must agree on.
const ManifestEntry kSoundManifest[] = {
    {"sfx/spawn.wav", &SndSpawn},  {"sfx/step1.wav", &SndStep1}, {"sfx/step2.wav", &SndStep2},
    {"sfx/skid.wav", &SndSkid},    {"sfx/flap.wav", &SndFlap},   {"sfx/bump.wav", &SndBump},
    {"sfx/egg2.wav", &SndEgg2},    {"sfx/pad.wav", &SndPad},     {"sfx/parry2.wav", &SndParry},
    {"sfx/die.wav", &SndDie},      {"sfx/pause.wav", &SndPause}, {"sfx/respawn.wav", &SndRespawn},
    {"sfx/egg.wav", &SndEgg},      {"sfx/kill.wav", &SndKill},   {"sfx/pter.wav", &SndPter},
    {"sfx/pdie.wav", &SndPdie},    {"sfx/1up.wav", &Snd1Up},     {"sfx/bounce.wav", &SndBounce},
    {"sfx/comet2.wav", &SndComet}, {"sfx/crash.wav", &SndCrash}, {"sfx/ice.wav", &SndIce},
    {"sfx/spark.wav", &SndSpark},
};

// Kept apart from the effects, so songs take no effect index and load with SOUND_LOOP.
const ManifestEntry kSongs[] = {
    {"ogg/song1.ogg", &Song1},
    {"ogg/song2.ogg", &Song2},
    {"ogg/song3.ogg", &Song3},
    {"ogg/song4.ogg", &Song4},
};

}  // namespace

void LoadSounds() {
  for (const ManifestEntry& entry : kSoundManifest) {
    *entry.handle = plat::LoadSound(entry.file);
    if (!*entry.handle) plat::Fatal(std::string("cannot load ") + entry.file);
  }
  MusicChannel = plat::AllocChannel();
  for (const ManifestEntry& entry : kSongs) {
    *entry.handle = plat::LoadSound(entry.file, plat::SOUND_LOOP);
    if (!*entry.handle) plat::Fatal(std::string("cannot load ") + entry.file);
  }
}

const plat::SoundPtr& Song(int n) {
  // Any number other than 2, 3 or 4 falls back to Song1, so Song(0) and Song(7) both give Song1.
  return n == 2 ? Song2 : n == 3 ? Song3 : n == 4 ? Song4 : Song1;
}

std::vector<uint32_t> SfxLengths() {
  std::vector<uint32_t> lengths;
  for (const ManifestEntry& entry : kSoundManifest) {
    int64_t frames = *entry.handle ? plat::SoundFrames(entry.handle->get()) : 0;
    // The clamp keeps every length inside 32 bits: a negative count gives 0 and one past
    // UINT32_MAX gives UINT32_MAX.
    lengths.push_back(static_cast<uint32_t>(std::clamp<int64_t>(frames, 0, UINT32_MAX)));
  }
  return lengths;
}

const char* SfxFile(size_t index) {
  // An index past the table gives an empty name instead of reading past its end.
  return index < std::size(kSoundManifest) ? kSoundManifest[index].file : "";
}
