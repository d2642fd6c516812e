// Key-to-screen latency of the real program in a real window, beside the
// same measure of the least SDL program that answers a key (keyfloor.c):
// keys go in through XTest as a player's would, and the window's pixels are
// polled until the answer shows. Run it on an X display (a desktop or Xvfb):
//   xvfb-run -a -s "-screen 0 1024x768x24" build/bench/latency [presses] [game or ""] [play]
// (the game is build/game/vexlan unless named: another build's, to compare).
// On the title menu it presses Down, then Up, `presses` times each (24 by
// default) at random moments, and watches the cursor's column; with "play"
// after the game it starts a one-player game and presses Left, then Right,
// on the first wave, watching the rider turn on its ledge. The floors
// answer at once ("floor") and on a 60 Hz loop that sleeps before it takes
// its input ("floor60"), the least a game stepping 60 times a second can do.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace {

double NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

void SleepMs(double ms) {
  timespec ts{static_cast<time_t>(ms / 1e3), static_cast<long>(std::fmod(ms, 1e3) * 1e6)};
  nanosleep(&ts, nullptr);
}

// A top-level window captioned `name`, once it is mapped; 0 after 30 s.
Window FindWindow(Display* d, const char* name) {
  double give_up = NowMs() + 30000;
  while (NowMs() < give_up) {
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) {
      for (unsigned i = 0; i < n; ++i) {
        char* title = nullptr;
        XWindowAttributes a;
        bool named = XFetchName(d, children[i], &title) && title && std::strcmp(title, name) == 0;
        if (title) XFree(title);
        if (named && XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable) {
          Window w = children[i];
          XFree(children);
          return w;
        }
      }
      if (children) XFree(children);
    }
    SleepMs(50);
  }
  return 0;
}

// The rectangle's pixels, row by row; empty when unreadable.
std::vector<unsigned long> Grab(Display* d, Window w, int x, int y, int width, int height) {
  std::vector<unsigned long> pixels;
  XImage* image = XGetImage(d, w, x, y, width, height, AllPlanes, ZPixmap);
  if (!image) return pixels;
  pixels.reserve(static_cast<size_t>(width) * height);
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) pixels.push_back(XGetPixel(image, col, row));
  }
  XDestroyImage(image);
  return pixels;
}

struct Target {
  const char* label;
  std::string program;
  const char* arg;  // the program's one argument, or null
  const char* caption;
  int x, y, width, height;  // where the answer to a key shows
  double settleMs;          // from the window's showing to the first press
  bool play;                // starts a game first and presses Left and Right
};

void Press(Display* d, KeyCode key, bool down) {
  XTestFakeKeyEvent(d, key, down ? True : False, 0);
  XFlush(d);
}

// Runs the program, presses Down and Up in turn `presses` times each and
// returns the latencies in ms (empty when something failed).
std::vector<double> Measure(Display* d, const Target& t, int presses, std::mt19937& random) {
  std::vector<double> latencies;
  pid_t pid = fork();
  if (pid == 0) {
    // Run from its own folder (where the game finds its files), so by its
    // own name: a path relative to ours no longer leads there.
    size_t slash = t.program.rfind('/');
    std::string dir = t.program.substr(0, slash + 1);
    std::string self = "./" + t.program.substr(slash + 1);
    if (!dir.empty() && chdir(dir.c_str()) != 0) std::_Exit(127);
    execl(self.c_str(), self.c_str(), t.arg, static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  Window w = FindWindow(d, t.caption);
  if (w == 0) {
    std::fprintf(stderr, "no window captioned '%s' from %s\n", t.caption, t.program.c_str());
  } else {
    XRaiseWindow(d, w);
    XSetInputFocus(d, w, RevertToParent, CurrentTime);
    XSync(d, False);
    SleepMs(t.settleMs);
    if (t.play) {
      // "1 Player" is the menu's first item; the rider comes in on its
      // ledge within a couple of seconds.
      Press(d, XKeysymToKeycode(d, XK_Return), true);
      SleepMs(100);
      Press(d, XKeysymToKeycode(d, XK_Return), false);
      SleepMs(3000);
    }
    std::uniform_real_distribution<double> pause(150, 400);
    const KeyCode keys[2] = {XKeysymToKeycode(d, t.play ? XK_Left : XK_Down),
                             XKeysymToKeycode(d, t.play ? XK_Right : XK_Up)};
    for (int i = 0; i < 2 * presses; ++i) {
      SleepMs(pause(random));  // at a random moment of the frame
      std::vector<unsigned long> before = Grab(d, w, t.x, t.y, t.width, t.height);
      Press(d, keys[i % 2], true);
      double pressed = NowMs();
      double seen = 0;
      while (NowMs() - pressed < 500) {
        if (Grab(d, w, t.x, t.y, t.width, t.height) != before) {
          seen = NowMs();
          break;
        }
      }
      Press(d, keys[i % 2], false);
      if (seen == 0) {
        std::fprintf(stderr, "%s: no answer to press %d within 500 ms\n", t.label, i + 1);
        latencies.clear();
        break;
      }
      latencies.push_back(seen - pressed);
    }
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  return latencies;
}

}  // namespace

int main(int argc, char** argv) {
  int presses = argc > 1 ? std::atoi(argv[1]) : 24;
  std::string here = argv[0];
  here = here.substr(0, here.rfind('/') + 1);
  if (here.empty()) here = "./";
  Display* d = XOpenDisplay(nullptr);
  int event, error, major, minor;
  if (!d || !XTestQueryExtension(d, &event, &error, &major, &minor)) {
    std::fprintf(stderr, "needs an X display with XTest (DISPLAY=%s)\n",
                 getenv("DISPLAY") ? getenv("DISPLAY") : "");
    return 2;
  }
  bool play = argc > 3 && std::strcmp(argv[3], "play") == 0;
  std::string game = argc > 2 && *argv[2] ? argv[2] : here + "../game/vexlan";
  // The game's menu cursor moves in the column left of the items; player 1's
  // rider comes in on the bottom ledge left of the middle; the floors change
  // all over. (An enemy flying through the rider's box may answer early: the
  // median stands.)
  const Target targets[3] = {
      play ? Target{"vexlan", game, nullptr, "Vexlan v1.2", 172, 318, 60, 58, 3000, true}
           : Target{"vexlan", game, nullptr, "Vexlan v1.2", 190, 140, 60, 240, 3000, false},
      {"floor", here + "keyfloor", nullptr, "keyfloor", 0, 0, 64, 64, 500, false},
      {"floor60", here + "keyfloor", "60", "keyfloor", 0, 0, 64, 64, 500, false},
  };
  std::mt19937 random(static_cast<unsigned>(NowMs()));
  std::printf("key-to-screen latency %s, %d presses each (ms): min / median / max\n",
              play ? "in play (a turn on the ledge)" : "on the title menu", 2 * presses);
  double medians[3] = {};
  for (int i = 0; i < 3; ++i) {
    std::vector<double> v = Measure(d, targets[i], presses, random);
    if (v.empty()) return 1;
    std::sort(v.begin(), v.end());
    medians[i] = v[v.size() / 2];
    std::printf("%-8s %6.1f / %6.1f / %6.1f\n", targets[i].label, v.front(), medians[i], v.back());
  }
  std::printf("vexlan's median over the floor's %.2fx, over the 60 Hz floor's %.2fx\n",
              medians[0] / medians[1], medians[0] / medians[2]);
  XCloseDisplay(d);
  return 0;
}
