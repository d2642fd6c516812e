// Key changes scheduled on the millisecond counter, for scripted runs.
#include <algorithm>
#include <vector>

#include "platform/internal.h"

namespace {

struct Scheduled {
  int atMs;
  int vk;
  bool down;
};

std::vector<Scheduled> gScheduled;

}  // namespace

namespace plat {

void ScheduleKey(int atMs, int vk, bool down) {
  gScheduled.push_back({atMs, vk, down});
}

namespace detail {

void ApplyScheduledKeys() {
  if (gScheduled.empty()) return;
  int now = Millisecs();
  // In schedule order, so a down and an up due together keep their order.
  auto due = [now](const Scheduled& s) { return s.atMs <= now; };
  for (const Scheduled& s : gScheduled) {
    if (due(s)) ArriveKey(s.vk, s.down);
  }
  gScheduled.erase(std::remove_if(gScheduled.begin(), gScheduled.end(), due), gScheduled.end());
}

void ClearScheduledKeys() {
  gScheduled.clear();
}

}  // namespace detail
}  // namespace plat
