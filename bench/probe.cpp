// Measuring runs of the real program's start-up and frame pacing, in a real
// window (run it under Xvfb or on a desktop, from the game folder):
//   probe startup [runs] [soft]   process start to first presented frame
//   probe startup [runs] headless   the same without a window or sound card,
//                                   start-up's own work alone (the first
//                                   column is then the end of Startup)
//   probe child 0 headless   one headless start-up, for callgrind
//   probe pacing [seconds] [novsync]   steps per second and frame intervals
//   probe floor [runs] [soft|gl] [floor program]   start-up side by side with
//                                   the floor (bench/floor.c, built as
//                                   floor beside this program): processor
//                                   time and resident memory of each, runs
//                                   taken in turn so both see the same machine
//   probe audio [seconds]   a game played by scripted keys for 60 s: the
//                                   sound device's buffer and how often it
//                                   ran dry (SDL_AUDIODRIVER=disk with
//                                   SDL_DISKAUDIOFILE=/dev/null stands in
//                                   for a sound card), beside how often a
//                                   thread that only sleeps was as late
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "shell/shell.h"
#include "world/clock.h"

namespace {

int64_t NowNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

long ResidentKb() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::atol(line + 6);
  }
  std::fclose(f);
  return kb;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Child: start the game as main() does and report when its first frame showed.
int StartupChild(int64_t launched, bool software, bool headless) {
  plat::Options options;
  options.softwareRenderer = software;
  options.headless = headless;
  if (!plat::Init(options)) return 2;
  Startup();
  // Headless frames are never presented.
  int64_t shown = headless ? NowNs() : plat::FirstPresentNs();
  double first = (shown - launched) / 1e6;
  RunFrame();
  double title = (NowNs() - launched) / 1e6;
  std::printf("%.1f %.1f %ld %s\n", first, title, ResidentKb(), plat::RendererName().c_str());
  std::fflush(stdout);
  std::_Exit(0);
}

int Startups(const char* self, int runs, const char* renderer) {
  std::vector<double> first, title;
  for (int i = 0; i < runs; ++i) {
    int pipeFd[2];
    if (pipe(pipeFd) != 0) return 1;
    int64_t launched = NowNs();
    pid_t pid = fork();
    if (pid == 0) {
      dup2(pipeFd[1], 1);
      std::string stamp = std::to_string(launched);
      execl(self, self, "child", stamp.c_str(), renderer, static_cast<char*>(nullptr));
      std::_Exit(127);
    }
    close(pipeFd[1]);
    char buf[256] = {};
    ssize_t n = read(pipeFd[0], buf, sizeof buf - 1);
    close(pipeFd[0]);
    waitpid(pid, nullptr, 0);
    double f = 0, t = 0;
    long rss = 0;
    char renderer[64] = {};
    if (n <= 0 || std::sscanf(buf, "%lf %lf %ld %63s", &f, &t, &rss, renderer) != 4) return 1;
    std::printf("run %d: first frame %.1f ms, title frame %.1f ms, resident %.1f MB (%s)\n", i + 1,
                f, t, rss / 1024.0, renderer);
    first.push_back(f);
    title.push_back(t);
  }
  if (first.empty()) return 1;
  auto spread = [](const std::vector<double>& v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f / %.1f / %.1f", *std::min_element(v.begin(), v.end()),
                  Median(v), *std::max_element(v.begin(), v.end()));
    return std::string(text);
  };
  std::printf("min / median / max of %d: first frame %s ms, title frame %s ms\n", runs,
              spread(first).c_str(), spread(title).c_str());
  return 0;
}

// Runs `argv` to its end: processor time (user + system, s) and the first
// number it printed (resident kB).
bool RunMeasured(char* const* argv, double& cpu, long& kb) {
  int pipeFd[2];
  if (pipe(pipeFd) != 0) return false;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFd[1], 1);
    execv(argv[0], argv);
    std::_Exit(127);
  }
  close(pipeFd[1]);
  char buf[256] = {};
  size_t got = 0;
  ssize_t n;
  while (got < sizeof buf - 1 && (n = read(pipeFd[0], buf + got, sizeof buf - 1 - got)) > 0) {
    got += static_cast<size_t>(n);
  }
  close(pipeFd[0]);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return false;
  }
  cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
        usage.ru_stime.tv_usec / 1e6;
  // The game's child prints two times before its resident size.
  double first = 0, title = 0;
  if (std::sscanf(buf, "%lf %lf %ld", &first, &title, &kb) != 3) kb = std::atol(buf);
  return true;
}

int Floor(const char* self, int runs, const char* renderer, const char* floorProgram) {
  std::vector<double> gameCpu, floorCpu, gameKb, floorKb;
  std::string stamp = "0";
  for (int i = 0; i < runs; ++i) {
    char* game[] = {const_cast<char*>(self), const_cast<char*>("child"), stamp.data(),
                    const_cast<char*>(renderer), nullptr};
    char* floor[] = {const_cast<char*>(floorProgram), nullptr};
    double cpu = 0;
    long kb = 0;
    if (!RunMeasured(game, cpu, kb)) return 1;
    gameCpu.push_back(cpu * 1000);
    gameKb.push_back(kb / 1024.0);
    if (!RunMeasured(floor, cpu, kb)) {
      std::fprintf(stderr, "cannot run %s\n", floorProgram);
      return 1;
    }
    floorCpu.push_back(cpu * 1000);
    floorKb.push_back(kb / 1024.0);
  }
  auto row = [](const char* what, const std::vector<double>& game, const std::vector<double>& floor,
                const char* unit) {
    auto mmm = [](std::vector<double> v) {
      std::sort(v.begin(), v.end());
      char text[64];
      std::snprintf(text, sizeof text, "%6.1f / %6.1f / %6.1f", v.front(), Median(v), v.back());
      return std::string(text);
    };
    std::printf("%-24s game %s   floor %s %s   median ratio %.2fx\n", what, mmm(game).c_str(),
                mmm(floor).c_str(), unit, Median(game) / Median(floor));
  };
  std::printf("min / median / max of %d runs each, taken in turn\n", runs);
  row("start-up processor time", gameCpu, floorCpu, "ms");
  row("resident after title", gameKb, floorKb, "MB");
  return 0;
}

int Pacing(double seconds, bool noVsync) {
  plat::Options options;
  options.vsyncOff = noVsync ? 1 : 0;
  if (!plat::Init(options)) return 2;
  Startup();
  std::printf("renderer %s, resident after start-up %.1f MB\n", plat::RendererName().c_str(),
              ResidentKb() / 1024.0);
  for (int i = 0; i < 120; ++i) RunFrame();  // settle

  std::vector<float> all, chunk;
  int startClock = GameClock();
  int64_t presentsBefore = plat::FramesPresented(), taken = presentsBefore;
  int frames = 0;
  const int target = static_cast<int>(seconds * 60);
  while (frames < target) {
    RunFrame();
    ++frames;
    if (frames % 300 == 0 || frames == target) {
      // Only the intervals presented since the last look (the ring keeps 600).
      plat::FrameIntervals(chunk);
      int64_t fresh = std::min<int64_t>(plat::FramesPresented() - taken, chunk.size());
      all.insert(all.end(), chunk.end() - fresh, chunk.end());
      taken = plat::FramesPresented();
    }
  }
  int64_t unseen = frames - (plat::FramesPresented() - presentsBefore);
  double elapsed = (GameClock() - startClock) / 1000.0;
  std::sort(all.begin(), all.end());
  auto pct = [&](double p) { return all[static_cast<size_t>(p * (all.size() - 1))]; };
  long over20 = std::count_if(all.begin(), all.end(), [](float ms) { return ms > 20; });
  std::printf("%d steps in %.3f s of game clock: %.2f steps/s (%lld run unseen)\n", frames, elapsed,
              frames / elapsed, static_cast<long long>(unseen));
  std::printf("intervals: median %.2f ms, p99 %.2f ms, max %.2f ms, over 20 ms: %ld of %zu\n",
              pct(0.5), pct(0.99), all.back(), over20, all.size());
  plat::Shutdown();
  return 0;
}

// A thread that does nothing but sleep one sound buffer's time, at the
// priority SDL gives its audio thread (nice -20 on Linux), and counts its
// wake-ups more than two buffers apart, as the mixer counts late buffers.
// What it counts the machine took away by itself (a virtual machine's
// processors held by their host, say): no mixer can make that up without
// holding more sound, and so more delay, in the device.
class BareSleeper {
 public:
  explicit BareSleeper(int bufferFrames)
      : thread_([this, period = int64_t{bufferFrames} * 1000000000 / 44100] {
          setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -20);
          int64_t last = NowNs();
          while (!stop_) {
            timespec wait{0, static_cast<long>(period)};
            nanosleep(&wait, nullptr);
            int64_t now = NowNs();
            if (now - last > 2 * period) {
              ++late_;
              longestMs_ = std::max(longestMs_, (now - last) / 1e6);
            }
            last = now;
          }
        }) {}
  // Stops it; its counts are then final.
  void Stop() {
    stop_ = true;
    thread_.join();
  }
  int Late() const { return late_; }
  double LongestMs() const { return longestMs_; }

 private:
  std::atomic<bool> stop_{false};
  int late_ = 0;
  double longestMs_ = 0;
  std::thread thread_;
};

// A one-player game played for `seconds` by scripted keys (flaps and turns
// now and then) with the sound on: the device's buffer and the buffers it
// asked for after it had run dry, beside the same count for a thread that
// only sleeps.
int Audio(double seconds) {
  if (!plat::Init(plat::Options())) return 2;
  Startup();
  if (!plat::AudioDeviceOpen()) {
    std::fprintf(stderr, "no audio device (SDL_AUDIODRIVER=disk stands in for one)\n");
    return 1;
  }
  int start = plat::Millisecs(), end = start + static_cast<int>(seconds * 1000);
  plat::ScheduleKey(start + 500, plat::VK_RETURN, true);
  plat::ScheduleKey(start + 600, plat::VK_RETURN, false);
  for (int at = start + 3000; at < end; at += 250) {
    int vk =
        (at / 250) % 8 == 0 ? ((at / 2000) % 2 ? plat::VK_LEFT : plat::VK_RIGHT) : plat::VK_SPACE;
    plat::ScheduleKey(at, vk, true);
    plat::ScheduleKey(at + 80, vk, false);
  }
  BareSleeper sleeper(plat::AudioBufferFrames());
  while (plat::Millisecs() < end && RunFrame()) {
  }
  sleeper.Stop();
  std::printf("audio buffer %d frames, %d late buffers in %.0f s\n", plat::AudioBufferFrames(),
              plat::LateAudioBuffers(), (plat::Millisecs() - start) / 1000.0);
  std::printf("a bare thread sleeping a buffer's time at the same priority: late %d times%s\n",
              sleeper.Late(), sleeper.Late() > 0 ? " (the machine's own stalls)" : "");
  if (sleeper.Late() > 0) std::printf("its longest wait: %.1f ms\n", sleeper.LongestMs());
  plat::Shutdown();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  std::string renderer = argc > 3 ? argv[3] : "gl";
  if (mode == "child" && argc > 3) {
    return StartupChild(std::atoll(argv[2]), renderer == "soft", renderer == "headless");
  }
  if (mode == "startup") {
    return Startups(argv[0], argc > 2 ? std::atoi(argv[2]) : 5, renderer.c_str());
  }
  if (mode == "floor") {
    std::string floor = argc > 4 ? argv[4] : std::string(argv[0]);
    if (argc <= 4) floor = floor.substr(0, floor.rfind('/') + 1) + "floor";
    return Floor(argv[0], argc > 2 ? std::atoi(argv[2]) : 10, argc > 3 ? argv[3] : "soft",
                 floor.c_str());
  }
  if (mode == "audio") return Audio(argc > 2 ? std::atof(argv[2]) : 60);
  if (mode == "pacing") {
    bool noVsync = argc > 3 && std::string(argv[3]) == "novsync";
    return Pacing(argc > 2 ? std::atof(argv[2]) : 30, noVsync);
  }
  std::fprintf(stderr,
               "usage: probe startup [runs] [soft|headless] | probe pacing [seconds] [novsync]\n"
               "       probe floor [runs] [soft|gl] [floor program] | probe audio [seconds]\n");
  return 2;
}
