// Wiring between the platform's own services; never included by game code.
#pragma once

#include "platform.h"

namespace plat::detail {

bool GfxInit(const Options& options);
void GfxShutdown();
bool AudioInit(bool headless);
void AudioShutdown();
// Headless: the mixer moves its channels on by `ms` of virtual time.
void AudioAdvance(double ms);
bool InputInit();
void InputShutdown();
void ClockInit(const Options& options);
// Applies the scheduled key changes that are due (called by PumpEvents);
// ClearScheduledKeys drops them all (Init and Shutdown).
void ApplyScheduledKeys();
void ClearScheduledKeys();

}  // namespace plat::detail
