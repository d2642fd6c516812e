// Two machines playing online over a simulated bad network, in one process,
// for as many frames as asked (game after game): whether their games ever
// came apart, how often and how deep they corrected themselves, what each
// sent, and the CPU time of each machine's frames, corrections included.
//
//   online_soak [FRAMES] [DELAY_MS] [JITTER_MS] [LOSS] [memory]
//   (50000 frames, 50 ms each way, 20 ms jitter, 5% loss, over UDP on
//   loopback unless "memory" is named)
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "heavy.h"
#include "rules/game.h"
#include "rules/waves.h"
#include "shell/headless.h"
#include "support/online_pair.h"

namespace {

// The dearest correction there can be: the heaviest late wave, gone back
// the whole window and stepped again to now, then the frame's own step
// (each step saved first, as a session does). Its CPU time, worst of many.
double HeaviestCorrectionUs() {
  NewGame(1);
  JumpToWave(19, 3);
  RandomInput input(9);
  std::vector<GameValue> saved(online::kWindow + 1);
  double worst = 0;
  for (int round = 0; round < 200; ++round) {
    KeepHeaviest();
    std::vector<FrameInput> inputs;
    for (GameValue& value : saved) {
      SaveGame(value);
      inputs.push_back(input.Next());
      StepGame(inputs.back());
    }
    DiscardEvents();
    double start = ThreadCpuUs();
    RestoreGame(saved[0]);
    for (size_t i = 0; i < saved.size(); ++i) {
      SaveGame(saved[i]);
      StepGame(inputs[i]);
    }
    if (round >= 20) worst = std::max(worst, ThreadCpuUs() - start);
    DiscardEvents();
  }
  return worst;
}

struct Totals {
  int64_t rollbacks = 0, stepsAgain = 0, bytes = 0;
  int deepest = 0, stalls = 0, skips = 0, digests = 0, delay = 0;
  std::vector<double> times, correcting;  // frame CPU, all and those that corrected
};

}  // namespace

int main(int argc, char** argv) {
  int frames = argc > 1 ? std::atoi(argv[1]) : 50000;
  plat::NetworkFigures net;
  net.delayMs = argc > 2 ? std::atof(argv[2]) : 50;
  net.jitterMs = argc > 3 ? std::atof(argv[3]) : 20;
  net.loss = argc > 4 ? std::atof(argv[4]) : 0.05;
  bool loopback = !(argc > 5 && std::string(argv[5]) == "memory");
  net.duplicate = 0.01;
  net.reorder = 0.02;
  if (chdir(VEXLAN_GAME_DIR) != 0) return 1;
  HeadlessGame headless(3);
  plat::SkipDrawing(true);

  Totals totals[2];
  int played = 0, games = 0, differed = 0, stopped = 0;
  while (played < frames && differed == 0 && stopped == 0) {
    net.seed += 2;
    auto pair = std::make_unique<OnlinePair>(net, -1, HelloOf(false), loopback);
    if (!pair->Ready()) {
      std::printf("no free port on loopback\n");
      return 1;
    }
    OnlinePair::Machine* machines[2] = {&pair->host, &pair->joiner};
    int rollbacks[2] = {0, 0};
    for (int n = 0; played < frames; ++n) {
      pair->Frame(n);
      const online::Session& host = *pair->host.session;
      if (host.State() == online::Session::Phase::kEnded ||
          pair->joiner.session->State() == online::Session::Phase::kEnded) {
        stopped = 1;
        break;
      }
      if (!pair->Playing()) {
        if (host.State() == online::Session::Phase::kOver) break;
        continue;
      }
      ++played;
      for (int m = 0; m < 2; ++m) {
        const online::SessionFigures& fig = machines[m]->session->Figures();
        totals[m].times.push_back(machines[m]->frameUs);
        if (fig.rollbacks != rollbacks[m]) totals[m].correcting.push_back(machines[m]->frameUs);
        rollbacks[m] = fig.rollbacks;
      }
    }
    ++games;
    for (int m = 0; m < 2; ++m) {
      const online::Session& s = *machines[m]->session;
      const online::SessionFigures& fig = s.Figures();
      Totals& t = totals[m];
      differed += s.DifferedAt() != 0;
      t.rollbacks += fig.rollbacks;
      t.stepsAgain += fig.stepsAgain;
      t.deepest = std::max(t.deepest, fig.deepestRollback);
      t.stalls += fig.stalls;
      t.skips += fig.skips;
      t.bytes += s.Counts().bytesSent;
      t.digests += static_cast<int>(s.ConfirmedDigests().size());
      t.delay = s.InputDelay();
    }
  }
  double seconds = played / 60.0;
  std::printf(
      "%d frames (%.0f s of play, %d games) over %s at %.0f ms each way, %.0f ms jitter, %.0f%% "
      "loss\n",
      played, seconds, games, loopback ? "UDP on loopback" : "links in memory", net.delayMs,
      net.jitterMs, net.loss * 100);
  const char* names[2] = {"host", "joiner"};
  for (int m = 0; m < 2; ++m) {
    Totals& t = totals[m];
    auto figure = [](std::vector<double>& v, double share) {
      if (v.empty()) return 0.0;
      std::sort(v.begin(), v.end());
      return v[std::min(v.size() - 1, static_cast<size_t>(share * static_cast<double>(v.size())))];
    };
    std::printf(
        "%-6s delay %d: %.1f corrections/s (deepest %d frames, %.1f steps again/s), %d waits, "
        "%d frames given up, %.0f bytes/s sent, %d digests agreed\n"
        "       frame CPU median %.0f us, p99 %.0f us, heaviest %.0f us; with a correction "
        "median %.0f us, heaviest %.0f us\n",
        names[m], t.delay, static_cast<double>(t.rollbacks) / seconds, t.deepest,
        static_cast<double>(t.stepsAgain) / seconds, t.stalls, t.skips,
        static_cast<double>(t.bytes) / seconds, t.digests, figure(t.times, 0.5),
        figure(t.times, 0.99), figure(t.times, 1), figure(t.correcting, 0.5),
        figure(t.correcting, 1));
  }
  std::printf(
      "the heaviest late wave corrected over the whole window (%d frames) and stepped: "
      "%.0f us at most\n",
      online::kWindow, HeaviestCorrectionUs());
  bool whole = differed == 0 && stopped == 0;
  std::printf("%s\n", whole ? "the games never came apart" : "THE GAMES CAME APART OR STOPPED");
  return whole ? 0 : 1;
}
