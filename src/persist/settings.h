// The settings file "vexlan.cfg": twelve little-endian 32-bit integers,
// 48 bytes, holding the values of Settings.
#pragma once

#include <string>

#include "common/settings.h"

// The twelve values of Settings in the file's form, and back (false, and
// nothing changed, when the bytes are too few; values out of range are
// brought into range).
std::string EncodeSettings();
bool DecodeSettings(const std::string& bytes);
// Reads the file over the built-in values; a missing or short file keeps
// them, and values out of range are brought into range. Temporary files a
// save killed half-way left beside it (and beside display.cfg and
// online.cfg) are removed.
void LoadSettings();
// Writes all twelve values through a temporary file; false when the disk
// refused (the old file is then left as it was).
bool SaveSettings();
// SaveSettings when a value differs from the files (the options screen
// left): a crash later loses nothing the player set.
bool SaveChangedSettings();
// Reads one of the files of the player's choices (at most `cap` bytes). A
// larger one is damaged: one line on stderr, and it is set aside as
// "<name>.damaged" so that the next save keeps it for the player; false, as
// for a missing file, and the caller keeps its defaults.
bool ReadOwnFile(const std::string& name, std::string& bytes, size_t cap);

// The address last joined for online play, kept in "online.cfg" beside the
// settings: empty when there is none; saving says on stderr when it fails.
std::string LoadOnlineAddress();
void SaveOnlineAddress(const std::string& address);
