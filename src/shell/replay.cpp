/*
 * Writes, reads and replays recorded games. A local recording is built by ReplayRecorder: once
 * Start hooks the platform's tick stream, each input tick becomes a 'T' record, every 60th frame
 * adds a 'D' digest and each wave jump a 'J' record, and Encode wraps that body in a header and a
 * closing 'E' record with a CRC-32. ParseReplay checks the file and collects digests, jumps and
 * online frames, but it only validates 'T' records; ReplayTicks and PlayBack read them again from
 * the saved `records` offset. PlayBack feeds those ticks back to the platform and compares digests
 * frame by frame, while online recordings are stepped from both players' controls in
 * PlayBackOnline.
 */
#include "shell/replay.h"

#include <algorithm>
#include <cstdio>

#include "common/bytes.h"
#include "common/flow.h"
#include "online/session.h"
#include "persist/hotkeys.h"
#include "persist/settings.h"
#include "platform/platform.h"
#include "present/message.h"
#include "present/present.h"
#include "rules/game.h"
#include "rules/waves.h"
#include "shell/digest.h"
#include "world/clock.h"
#include "world/digest.h"
#include "world/events.h"

namespace {

// Version 2: "VXRP", version, seed, the 48 settings bytes, the 14 bindings
// (a length byte each), the score table's 100 bytes, then records: 'T' a tick (time step, input),
// 'D' a digest (frame, 8 bytes), 'J' a jump to a later wave (frame, wave, cycle), 'E' the end
// (frames).
// Version 3, a game played online: the same header (the seed is the
// game's), then the player this machine played (a byte), then records 'F' a
// frame (both players' controls, 14 bytes each), 'D' a digest of the game
// alone, 'E' the end (frames).
// Versions 4 and 5, written now: versions 2 and 3 followed by the CRC-32 of
// every byte before it, so that a damaged file is refused before it plays.
// No single flipped bit turns 4 or 5 into 2 or 3.
constexpr char kMagic[4] = {'V', 'X', 'R', 'P'};
// The versions written now: 4 for a local game and 5 for an online one, both closed by a checksum.
constexpr uint32_t kVersion = 4;
constexpr uint32_t kOnlineVersion = 5;
constexpr uint32_t kUncheckedVersion = 2;  // older recordings, still read
constexpr uint32_t kUncheckedOnlineVersion = 3;
// The score table is a fixed 100 bytes: PutHeader cuts or space-pads it, and ParseReplay reads
// exactly this many.
constexpr size_t kTableBytes = 100;
constexpr size_t kMaxFileBytes = 64u << 20;  // hours of play
// Caps the event count of one tick, so a damaged count cannot make `tick.events.resize` ask for a
// huge vector.
constexpr uint64_t kMaxEventsPerTick = 1024;
// The recorder writes a digest after every 60th frame, so a recording of 150 frames holds digests
// for frames 60 and 120.
constexpr int kDigestEvery = 60;

// Maps signed to unsigned so that a small negative step stays a short varint: 0→0, -1→1, 1→2,
// -2→3. `v >> 63` is all ones for a negative value, so for -1 the result is ...FFFE ^ ...FFFF = 1.
uint64_t Zigzag(int64_t v) {
  return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}
// Undoes Zigzag. For 3: (3 >> 1) = 1, and -(3 & 1) is all ones, so 1 ^ ~0 = -2.
int64_t Unzigzag(uint64_t v) {
  return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
}

// Reads a recording front to back: its ticks among the game's byte records.
class Reader : public ByteReader {
 public:
  using ByteReader::ByteReader;

  // `ms` is the running time, carried from one call to the next and started at 0 by every caller,
  // just as PutTick starts `lastMs` at 0. Each step is a zigzagged difference added to it.
  bool Tick(int& ms, plat::Tick& tick) {
    uint64_t step, n;
    if (!Varint(step) || !Varint(n) || n > kMaxEventsPerTick) return Fail();
    // The clock's own wrap-around arithmetic, whatever step a file holds.
    ms = static_cast<int>(static_cast<uint32_t>(ms) + static_cast<uint32_t>(Unzigzag(step)));
    tick.ms = ms;
    tick.events.resize(n);
    for (plat::InputEvent& e : tick.events) {
      uint8_t head, code;
      if (!Byte(head) || !Byte(code)) return false;
      e = plat::InputEvent{};
      // Mirrors PutTick: the low 7 bits hold the kind and the top bit holds the down state.
      e.kind = static_cast<plat::InputEvent::Kind>(head & 0x7f);
      e.down = (head & 0x80) != 0;
      e.code = code;
      if (e.kind > plat::InputEvent::kClose) return Fail();
      if (e.kind == plat::InputEvent::kButton || e.kind == plat::InputEvent::kAxis) {
        // Only buttons and axes carry a port byte, and only axes carry the two value bytes, which
        // matches what PutTick writes.
        if (!Byte(e.port)) return false;
      }
      if (e.kind == plat::InputEvent::kAxis) {
        uint8_t lo, hi;
        if (!Byte(lo) || !Byte(hi)) return false;
        // The value is little-endian and signed: lo 0x00 with hi 0x80 gives -32768.
        e.axis = static_cast<int16_t>(lo | hi << 8);
      }
    }
    return true;
  }

  // The next tick, passing over the records between ticks; false at the end.
  bool NextTick(int& ms, plat::Tick& tick) {
    uint8_t kind = 0;
    uint64_t skip = 0;
    while (Byte(kind)) {
      if (kind == 'T') return Tick(ms, tick);
      // `skip` is scratch space. A digest is a frame varint followed by 8 bytes, and a jump is
      // three varints.
      if (kind == 'D' && Varint(skip) && U64(skip)) continue;
      if (kind == 'J' && Varint(skip) && Varint(skip) && Varint(skip)) continue;
      // An 'E' or any other kind ends the ticks. This includes online 'F' records, which is why
      // PlayBack hands tick playback only to local recordings.
      return false;
    }
    return false;
  }
};

// Stores each tick's time as a difference from the previous tick and updates `lastMs`, so the
// caller must pass the same variable for every tick of a recording.
void PutTick(std::string& out, int& lastMs, const plat::Tick& tick) {
  out += 'T';
  PutVarint(out, Zigzag(int64_t{tick.ms} - lastMs));
  lastMs = tick.ms;
  PutVarint(out, tick.events.size());
  for (const plat::InputEvent& e : tick.events) {
    // The kind must fit in 7 bits, because the reader masks it with 0x7f.
    out += static_cast<char>(e.kind | (e.down ? 0x80 : 0));
    out += static_cast<char>(e.code);
    if (e.kind == plat::InputEvent::kButton || e.kind == plat::InputEvent::kAxis) {
      out += static_cast<char>(e.port);
    }
    if (e.kind == plat::InputEvent::kAxis) {
      out += static_cast<char>(e.axis & 0xff);
      out += static_cast<char>((e.axis >> 8) & 0xff);
    }
  }
}

void PutHeader(std::string& out, const SessionStart& start, uint32_t version = kVersion) {
  out.append(kMagic, 4);
  plat::PutInt32LE(out, static_cast<int32_t>(version));
  plat::PutInt32LE(out, static_cast<int32_t>(start.seed));
  out += start.settings;
  for (const auto& player : start.bindings) {
    for (const std::string& binding : player) {
      // The length goes into one byte, so a longer binding is cut to 255 characters.
      std::string b = binding.substr(0, 255);
      out += static_cast<char>(b.size());
      out += b;
    }
  }
  std::string table = start.hiscores.substr(0, kTableBytes);
  table.resize(kTableBytes, ' ');
  out += table;
}

void PutDigest(std::string& out, int frame, uint64_t digest) {
  out += 'D';
  PutVarint(out, static_cast<uint64_t>(frame));
  PutU64(out, digest);
}

void PutJump(std::string& out, const ReplayJump& jump) {
  out += 'J';
  PutVarint(out, static_cast<uint64_t>(jump.frame));
  PutVarint(out, static_cast<uint64_t>(jump.wave));
  PutVarint(out, static_cast<uint64_t>(jump.cycle));
}

// The end record and the checksum that closes the file.
void PutEnd(std::string& out, int frames) {
  // The CRC covers every byte before it, the 'E' record included. ParseReplay recomputes it over
  // all but the last 4 bytes.
  out += 'E';
  PutVarint(out, static_cast<uint64_t>(frames));
  PutU32(out, Crc32(out, out.size()));
}

// A jump comes between two frames, at the time the next one will have.
void JumpBetweenFrames(int wave, int cycle) {
  TickClock(plat::Millisecs());
  JumpToWave(wave, cycle);
}

}  // namespace

// Decodes ticks from `replay.records` until the first record that is not a tick, digest or jump,
// normally the 'E'.
std::vector<plat::Tick> ReplayTicks(const Replay& replay) {
  std::vector<plat::Tick> ticks;
  Reader r(replay.bytes, replay.records);
  int ms = 0;
  plat::Tick tick;
  while (r.NextTick(ms, tick)) ticks.push_back(tick);
  return ticks;
}

// Writes all ticks first, then the digests, then the jumps. NextTick skips 'D' and 'J' wherever
// they stand, but ParseReplay refuses digests whose frames do not rise strictly and jumps whose
// frames fall, so both lists must already be in order.
std::string EncodeReplay(const Replay& replay, const std::vector<plat::Tick>& ticks) {
  std::string out;
  PutHeader(out, replay.start);
  int lastMs = 0;
  for (const plat::Tick& tick : ticks) PutTick(out, lastMs, tick);
  for (const auto& [frame, digest] : replay.digests) PutDigest(out, frame, digest);
  for (const ReplayJump& jump : replay.jumps) PutJump(out, jump);
  PutEnd(out, replay.frames);
  return out;
}

bool ParseReplay(const std::string& bytes, Replay& out, std::string& error) {
  out = Replay{};
  if (bytes.size() < 4 || bytes.compare(0, 4, kMagic, 4) != 0) {
    error = "not a recorded game";
    return false;
  }
  uint32_t version = 0;
  // A file shorter than 8 bytes leaves `version` at 0 and skips the version error; the reader
  // below then reports it.
  ByteReader(bytes, 4).U32(version);
  bool checked = version == kVersion || version == kOnlineVersion;
  if (!checked && version != kUncheckedVersion && version != kUncheckedOnlineVersion &&
      bytes.size() >= 8) {
    error = "a recorded game of another version (" + std::to_string(version) + ")";
    return false;
  }
  std::string body = bytes;
  if (checked) {
    uint32_t sum = 0;
    // At least 12 bytes are needed: magic, version and checksum. The body drops the checksum so
    // that the reader's end falls just after the 'E' record.
    if (bytes.size() < 12 || !ByteReader(bytes, bytes.size() - 4).U32(sum) ||
        Crc32(bytes, bytes.size() - 4) != sum) {
      error = "a damaged recording (its checksum does not match)";
      return false;
    }
    body.resize(bytes.size() - 4);
  }
  Reader r(body, 8);
  r.U32(out.start.seed);
  r.Bytes(48, out.start.settings);
  for (auto& player : out.start.bindings) {
    for (std::string& binding : player) {
      uint8_t length = 0;
      // Each binding is a length byte followed by that many bytes.
      if (r.Byte(length)) r.Bytes(length, binding);
    }
  }
  r.Bytes(kTableBytes, out.start.hiscores);
  out.online = version == kOnlineVersion || version == kUncheckedOnlineVersion;
  if (out.online) {
    uint8_t player = 0;
    // Only player 0 or 1 is accepted. If the byte cannot be read, the reader's failure is caught
    // after the loop.
    if (r.Byte(player) && player > 1) {
      error = "a damaged recording (its player is " + std::to_string(player) + ")";
      return false;
    }
    out.localPlayer = player;
  }
  // Where the records begin, so that tick readers can start here without parsing the header again.
  out.records = r.At();

  int ms = 0, lastDigest = 0;
  plat::Tick tick;
  bool ended = false;
  while (!ended && !r.Done()) {
    uint8_t kind = 0;
    r.Byte(kind);
    // The tick is checked here and advances `ms`, but it is not kept.
    if (kind == 'T' && !out.online) {
      r.Tick(ms, tick);
    } else if (kind == 'F' && out.online) {
      std::string both;
      if (r.Bytes(2 * sizeof(online::PlayerFrame), both)) {
        online::PlayerFrame frames[2];
        for (int p = 0; p < 2; ++p) {
          std::copy_n(both.begin() + p * frames[p].size(), frames[p].size(), frames[p].begin());
          out.controls[p].push_back(frames[p]);
        }
      }
    } else if (kind == 'D') {
      uint64_t frame = 0, digest = 0;
      if (r.Varint(frame) && r.U64(digest)) {
        // Digest frames must rise strictly and stay at or below 2^30. A `break` here leaves bytes
        // unread, which is reported below as damage at that offset.
        if (frame <= static_cast<uint64_t>(lastDigest) || frame > 1u << 30) break;
        lastDigest = static_cast<int>(frame);
        out.digests.emplace_back(lastDigest, digest);
      }
    } else if (kind == 'J' && !out.online) {
      uint64_t frame = 0, wave = 0, cycle = 0;
      if (r.Varint(frame) && r.Varint(wave) && r.Varint(cycle)) {
        bool inOrder = out.jumps.empty() || static_cast<int64_t>(frame) >= out.jumps.back().frame;
        // Jumps may share a frame but never go back, and the wave must lie between 1 and 20.
        if (!inOrder || frame > 1u << 30 || wave < 1 || wave > 20 || cycle > 1000) break;
        out.jumps.push_back(
            {static_cast<int>(frame), static_cast<int>(wave), static_cast<int>(cycle)});
      }
    } else if (kind == 'E') {
      uint64_t frames = 0;
      // The recording counts as ended only when the frame count can be read and is below 2^30.
      ended = r.Varint(frames) && frames < 1u << 30;
      out.frames = static_cast<int>(frames);
    } else {
      break;
    }
  }
  // Both halves of the test come down to unread bytes remaining, whether before or after the 'E'.
  if (r.Failed() || (ended && !r.Done()) || (!ended && !r.Done())) {
    error = "a damaged recording (at byte " + std::to_string(r.At()) + ")";
    return false;
  }
  if (!ended) {
    error = "a recording cut short before its session ended";
    return false;
  }
  // Each 'F' record adds one frame per player, so player 0's count must equal the frame count in
  // the 'E' record.
  if (out.online && out.controls[0].size() != static_cast<size_t>(out.frames)) {
    error = "a damaged recording (" + std::to_string(out.controls[0].size()) + " frames, not " +
            std::to_string(out.frames) + ")";
    return false;
  }
  // Keeps the whole file, checksum included. Readers start at `records` and stop at the 'E',
  // before the checksum.
  out.bytes = bytes;
  return true;
}

bool ReadReplay(const std::string& path, Replay& out, std::string& error) {
  std::string bytes;
  // An existing file that cannot be read under the 64 MiB cap is reported as too large.
  if (!plat::ReadFile(path, bytes, kMaxFileBytes)) {
    error = plat::GetPathType(path) == plat::PathType::File ? "too large to be a recorded game"
                                                            : "cannot be read";
    return false;
  }
  return ParseReplay(bytes, out, error);
}

void ReplayRecorder::Start() {
  body_.clear();
  frames_ = 0;
  lastMs_ = 0;
  // From now on, every tick the platform records is appended to `body_` as a 'T' record.
  plat::RecordTicks([this](const plat::Tick& tick) { PutTick(body_, lastMs_, tick); });
}

void ReplayRecorder::Jump(int wave, int cycle) {
  JumpBetweenFrames(wave, cycle);
  // Recorded at `frames_`, the number of frames done so far; PlayBack applies a jump once its
  // frame count reaches the same number.
  PutJump(body_, {frames_, wave, cycle});
}

void ReplayRecorder::FrameDone() {
  ++frames_;
  if (frames_ % kDigestEvery == 0) PutDigest(body_, frames_, GameDigest());
}

std::string ReplayRecorder::Encode() const {
  std::string out;
  PutHeader(out, StartedWith());
  out += body_;
  PutEnd(out, frames_);
  return out;
}

bool ReplayRecorder::Finish(const std::string& path) {
  // Unhooks the tick recording first, so that nothing is appended while the file is written.
  plat::RecordTicks(nullptr);
  return plat::WriteFileAtomic(path, Encode());
}

int RecordSession(const std::string& path) {
  plat::Options options = ThisRun.PlatformOptions();
  if (!plat::Init(options)) plat::Fatal(plat::StartFailure());
  ReplayRecorder recorder;
  // The recorder starts before Startup so that the ticks read during startup are recorded too.
  recorder.Start();
  Startup();
  bool going = true;
  while (going) {
    going = RunFrame();
    // Counted after every frame, including the last one, where RunFrame returns false.
    recorder.FrameDone();
  }
  bool written = recorder.Finish(path);
  plat::Shutdown();
  if (!written) {
    ReportSaveFailure(path, "recording");
    return 1;
  }
  return 0;
}

std::string EncodeOnlineReplay(const SessionStart& start, int localPlayer,
                               const std::vector<online::PlayerFrame>& player1,
                               const std::vector<online::PlayerFrame>& player2,
                               const std::vector<std::pair<int, uint64_t>>& digests) {
  std::string out;
  PutHeader(out, start, kOnlineVersion);
  out += static_cast<char>(localPlayer);
  // A frame is written only when both players have controls for it.
  size_t frames = std::min(player1.size(), player2.size());
  size_t next = 0;
  for (size_t f = 0; f < frames; ++f) {
    out += 'F';
    out.append(player1[f].begin(), player1[f].end());
    out.append(player2[f].begin(), player2[f].end());
    // Digests are numbered from 1, so a digest for frame 60 follows the 60th 'F'. One that is out
    // of order or lies past the last frame is never written.
    for (; next < digests.size() && digests[next].first == static_cast<int>(f) + 1; ++next) {
      PutDigest(out, digests[next].first, digests[next].second);
    }
  }
  PutEnd(out, static_cast<int>(frames));
  return out;
}

namespace {

// A game played online, stepped again from its controls: in the window at
// the game's pace, or headless at full speed. True when the player stopped
// it.
bool PlayBackOnline(const Replay& replay, bool verify, Playback& result) {
  // Begins from the recorded seed, the same start the online session shared.
  online::StartSharedGame(replay.start.seed);
  size_t next = 0;
  for (int f = 1; f <= replay.frames; ++f) {
    ControlInput controls;
    for (int p = 0; p < 2; ++p) online::DecodePlayer(replay.controls[p][f - 1], p, controls);
    bool going = StepGame(online::SharedFrameInput(f, controls));
    result.frames = f;
    if (!going) ++result.gamesEnded;
    if (verify) {
      // In verify mode nothing is played or drawn, and the frame's events are dropped.
      DiscardEvents();
    } else {
      if (EventsHold(Event::kFlushKeys)) plat::FlushKeys();
      HandleHotKeys();
      PlayEvents();
      FollowMusic();
      DrawGame();
      AdvanceLooks();
      ShowFrame();
      plat::Cls();
      // Stopping on the last frame counts as finishing rather than as stopping.
      if (EscapePressed() || plat::CloseRequested()) return f < replay.frames;
    }
    if (next < replay.digests.size() && replay.digests[next].first == f) {
      // Compared with PlayDigest, because online digests cover the game alone.
      if (PlayDigest() != replay.digests[next].second) {
        result.partedAt = f;
        return false;
      }
      ++next;
    }
    // If the game ends before the recorded frame count, `result.frames` stays short, and PlayBack
    // reports that the recording parts at that frame.
    if (!going) break;
  }
  return false;
}

}  // namespace

Playback PlayBack(const std::string& path, bool verify) {
  Playback result;
  Replay replay;
  std::string error;
  if (!ReadReplay(path, replay, error)) {
    result.message = path + ": " + error;
    return result;
  }
  plat::Options options = ThisRun.PlatformOptions();
  options.headless = verify;
  options.seed = replay.start.seed;
  if (!plat::Init(options)) plat::Fatal(plat::StartFailure());
  Reader ticks(replay.bytes, replay.records);
  int ms = 0;
  // The recorded ticks stand in for live input, with time counted from 0 as it was when recorded.
  if (!replay.online) plat::PlayTicks([&](plat::Tick& tick) { return ticks.NextTick(ms, tick); });
  Startup(&replay.start);
  if (verify) plat::SkipDrawing(true);  // no rule reads the screen

  size_t next = 0, nextJump = 0;
  bool going = !replay.online;
  bool stoppedOnline = replay.online && PlayBackOnline(replay, verify, result);
  while (going) {
    int inMenu = Flow.InMenu;
    going = RunFrame();
    ++result.frames;
    // A game's end is counted on each change from play into the menu.
    if (inMenu == 0 && Flow.InMenu == 1) ++result.gamesEnded;
    // Compared after the same number of frames after which the recorder took its digest.
    if (next < replay.digests.size() && replay.digests[next].first == result.frames) {
      if (GameDigest() != replay.digests[next].second) {
        result.partedAt = result.frames;
        break;
      }
      ++next;
    }
    for (; nextJump < replay.jumps.size() && replay.jumps[nextJump].frame == result.frames;
         ++nextJump) {
      JumpBetweenFrames(replay.jumps[nextJump].wave, replay.jumps[nextJump].cycle);
    }
    // Stops when the recorded input is used up but the program would run on.
    if (going && plat::TicksRanOut()) break;
  }
  bool stopped =
      stoppedOnline || (!verify && result.frames < replay.frames && plat::CloseRequested());
  result.asRecorded = result.partedAt == 0 && result.frames == replay.frames;
  std::string games =
      std::to_string(result.gamesEnded) + (result.gamesEnded == 1 ? " game" : " games");
  if (result.partedAt != 0) {
    result.message = path + " parts from its recording at frame " + std::to_string(result.partedAt);
  } else if (result.asRecorded) {
    result.message = path + " plays back as recorded: " + std::to_string(result.frames) +
                     " frames, " + games + " over";
  } else if (stopped) {
    result.asRecorded = true;  // the player closed the window
    result.message = path + " stopped at frame " + std::to_string(result.frames) + " of " +
                     std::to_string(replay.frames);
  } else {
    result.message = path + " parts from its recording: its session ended at frame " +
                     std::to_string(result.frames) + ", not " + std::to_string(replay.frames);
  }
  plat::PlayTicks(nullptr);
  plat::Shutdown();
  return result;
}
