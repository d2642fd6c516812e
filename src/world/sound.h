// Sound effects as the game keeps them. A rule plays an effect with PlaySfx
// and may keep the channel to stop it or to ask whether it still plays (the
// rider coming out of a pad waits for its sound to end). The game keeps its
// own books of those channels, timed by the mixer's clock as of the frame's
// input, so a saved game knows what it had playing and a step run again
// asks the same questions with the same answers. What is heard is the
// presentation's business: each start and stop goes into the frame's
// events.
#pragma once

#include "platform/audio.h"
#include "world/state.h"

// The mixer's clock moves on to `frames` (the frame's input).
void TickSounds(int64_t frames);
// A fresh silent channel (the enemies' and the pterodactyl's own).
Channel AllocChannel();
// The effects' volume (0..10) the rules go by.
int EffectsVolume();
// Plays an effect on a fresh channel (heard at the player's volume). At volume 0 the
// channel is taken all the same, and nothing plays on it.
Channel PlaySfx(const plat::SoundPtr& sound);
void StopChannel(Channel channel);
bool ChannelPlaying(Channel channel);
// Which of the game's kGameChannels a handle names (0..kGameChannels - 1),
// or -1 for none: the presentation keeps the mixer's channel of each.
int ChannelIndex(Channel channel);
