// The window, the back buffer and frame pacing. The game draws into a back
// buffer of its own screen size (a render target of the OpenGL renderer, or
// our software surface); Flip scales it into the window, letter-boxed, so
// read-backs see exactly the game's screen in every mode and window size.
#include <dirent.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gfx_internal.h"
#include "input.h"
#include "internal.h"
#include "system.h"

namespace plat {

using gfx::screen;

namespace {

Options options;
std::string caption;
bool pointerShown = true;
int clsR = 0, clsG = 0, clsB = 0;
Pixmap lastFrame;
int targetScaleMode = -1;
SDL_Surface* windowPixels = nullptr;  // the window surface last drawn into
bool fullScreenNow = false;
bool wholeInFullScreen = false;
// The window's place before the full screen (0 x 0: it opened full screen).
SDL_Rect windowed = {0, 0, 0, 0};

// ---- Frame pacing ----------------------------------------------------------------------

constexpr int64_t kSecond = 1000000000;
constexpr int kFramesPerSecond = 60;
constexpr int64_t kStepNs = kSecond / kFramesPerSecond;
// Steps due while the loop was busy are run unseen, at most this many after
// each presented frame; a loop further behind than kMostBehind steps (a
// quarter second: a machine whose cores are all busy stalls us for a tenth)
// starts its schedule afresh, so a stall of seconds does not fast-forward
// the game.
// Both pacings keep the schedule: the limiter sleeps to it, vsync presents
// are measured against it.
constexpr int kCatchUpPerFrame = 2;
constexpr int kMostBehind = 15;
// Vsync is trusted only while presents wait for a display of about 60 Hz:
// checked over windows of this many presents, a window fails when more than
// a few presents come back early (drivers may queue a frame or two ahead) or
// when the average is above 61.7 Hz (a throttled present that is no display's).
// A window also fails when more than kVsyncLateAllowed of its presents came
// back after a step's slot had passed: a display that keeps making us wait
// past our own schedule paces worse than our own timer.
constexpr int kVsyncWindow = 30;
constexpr float kFastPresentMs = 12.0f;
constexpr int kVsyncFastAllowed = 10;
constexpr float kVsyncMinMeanMs = 16.2f;
constexpr int kVsyncLateAllowed = 6;
constexpr int kRing = 600;

enum class Pacing { Headless, Vsync, Limiter };

struct Pacer {
  Pacing mode = Pacing::Limiter;
  int64_t base = 0;  // the limiter's deadlines are base + n / 60 s
  int64_t frame = 0;
  int owed = 0;  // steps already due, to be run unseen
  int64_t lastPresent = 0;
  int vsyncChecked = 0, vsyncFast = 0, vsyncLate = 0, vsyncWindows = 0;
  float vsyncSum = 0;
  float intervals[kRing] = {};
  int count = 0, head = 0;
  int64_t presents = 0;
};
Pacer pacer;
int64_t firstPresent = 0;  // kept across pacer resets: start-up is measured to it

int64_t MonotonicNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * kSecond + ts.tv_nsec;
}

// Sleeps, never spins: a wake a fraction of a millisecond late is made up
// by the schedule, and a spinning core is one the rest of the machine lacks.
void SleepUntilNs(int64_t deadline) {
  timespec ts;
  ts.tv_sec = static_cast<time_t>(deadline / kSecond);
  ts.tv_nsec = static_cast<long>(deadline % kSecond);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

int64_t (*NowNs)() = MonotonicNs;
void (*SleepUntil)(int64_t) = SleepUntilNs;
void (*SimulatedVsync)() = nullptr;

int64_t Deadline(int64_t frame) {
  return pacer.base + frame * kSecond / kFramesPerSecond;
}

// The limiter's next deadline is `now`. Under vsync the present just made
// is put half a step before its slot's end, so the jitter of a display's
// ticks never reads as a step missed, and a present held one refresh too
// long does.
void Rebase(int64_t now) {
  pacer.base = pacer.mode == Pacing::Vsync ? now - kStepNs / 2 : now;
  pacer.frame = 0;
  pacer.owed = 0;
}

void ResetPacer(Pacing mode) {
  pacer = Pacer();
  pacer.mode = mode;
  pacer.base = NowNs() - kStepNs;  // the first frame is due at once
  gfx::SetCatchingUp(false);
}

// After a present: steps whose slots have passed already are owed.
void CountOwedSteps() {
  int64_t now = NowNs();
  if (pacer.mode == Pacing::Vsync && pacer.presents == 1) {
    Rebase(now);  // the display's phase is known from the first present on
    return;
  }
  int64_t late = now - Deadline(pacer.frame);
  if (late > kMostBehind * kStepNs) {
    Rebase(now);
  } else if (pacer.mode == Pacing::Vsync && late < 0) {
    // A display a little faster than 60 Hz: the schedule follows it rather
    // than banking time to spend on a burst of unseen steps later.
    pacer.base -= late;
    pacer.owed = 0;
  } else {
    pacer.owed = static_cast<int>(std::clamp<int64_t>(late / kStepNs, 0, kCatchUpPerFrame));
  }
  if (pacer.mode == Pacing::Vsync && pacer.owed > 0) ++pacer.vsyncLate;
}

void RecordPresent() {
  int64_t now = NowNs();
  if (pacer.lastPresent != 0) {
    float ms = static_cast<float>(now - pacer.lastPresent) / 1e6f;
    pacer.intervals[pacer.head] = ms;
    pacer.head = (pacer.head + 1) % kRing;
    if (pacer.count < kRing) ++pacer.count;
    if (pacer.mode == Pacing::Vsync) {
      if (ms < kFastPresentMs) ++pacer.vsyncFast;
      pacer.vsyncSum += ms;
      if (++pacer.vsyncChecked == kVsyncWindow) {
        // The first window's average may hold a warm-up: only early presents count.
        bool blocks =
            pacer.vsyncFast <= kVsyncFastAllowed &&
            (pacer.vsyncWindows++ == 0 || pacer.vsyncSum / kVsyncWindow >= kVsyncMinMeanMs);
        if (!blocks || pacer.vsyncLate > kVsyncLateAllowed) {
          // Presents do not follow a 60 Hz display, or keep us waiting past
          // our schedule: pace ourselves.
          if (screen.renderer) SDL_RenderSetVSync(screen.renderer, 0);
          pacer.mode = Pacing::Limiter;
          Rebase(now);
        }
        pacer.vsyncChecked = pacer.vsyncFast = pacer.vsyncLate = 0;
        pacer.vsyncSum = 0;
      }
    }
  }
  pacer.lastPresent = now;
  ++pacer.presents;
  if (firstPresent == 0) firstPresent = now;
}

// ---- Renderer --------------------------------------------------------------------------

SDL_Renderer* CreateNamedRenderer(SDL_Window* window, const char* name, bool vsync) {
  int index = -1;
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) index = i;
  }
  if (index < 0) return nullptr;
  // Naming a driver turns SDL's batching off unless asked for.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  return SDL_CreateRenderer(window, index, flags);
}

// Vsync paces only a display that runs at 60 Hz.
bool DisplayAt60Hz(SDL_Window* window) {
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(window);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return false;
  return mode.refresh_rate >= 59 && mode.refresh_rate <= 61;
}

#ifdef __linux__
// A device node to draw with; without one Mesa can only draw on the CPU.
bool GpuDevicePresent() {
  DIR* dir = opendir("/dev/dri");
  if (!dir) return false;
  bool found = false;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name.rfind("renderD", 0) != 0 && name.rfind("card", 0) != 0) continue;
    found = found || access(("/dev/dri/" + name).c_str(), R_OK | W_OK) == 0;
  }
  closedir(dir);
  return found;
}
#else
bool GpuDevicePresent() {
  return true;
}
#endif

bool EnvIs(const char* name, const char* value) {
  const char* v = SDL_getenv(name);
  return v && std::strcmp(v, value) == 0;
}

// OpenGL drawn on the CPU does our rasteriser's work more slowly, and its
// libraries cost half a second of start-up and some 70 MB: it is used only
// where a GPU draws. VEXLAN_RENDERER=opengl or =software decides instead.
bool WantOpenGl() {
  if (options.softwareRenderer || EnvIs("VEXLAN_RENDERER", "software")) return false;
  if (EnvIs("VEXLAN_RENDERER", "opengl")) return true;
  const char* mesaSoftware = SDL_getenv("LIBGL_ALWAYS_SOFTWARE");
  if (mesaSoftware && *mesaSoftware && std::strcmp(mesaSoftware, "0") != 0) return false;
  return GpuDevicePresent();
}

// The OpenGL driver in use draws on the CPU (Mesa's software drivers).
bool SoftwareOpenGl() {
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return true;
  std::string text = reinterpret_cast<const char*>(name);
  for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
    if (text.find(cpu) != std::string::npos) return true;
  }
  return false;
}

// The window scale asked for, held to what fits the desktop's usable part.
int WindowScale(int width, int height) {
  int asked = std::clamp(options.windowScale, 1, 8);
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return asked;
  int scale = detail::FittingScale(asked, width, height, usable.w, usable.h);
  if (scale < asked) {
    std::fprintf(stderr,
                 "vexlan: scale %d does not fit the %d x %d desktop; the window is %d x %d "
                 "(scale %d)\n",
                 asked, usable.w, usable.h, width * scale, height * scale, scale);
  }
  return scale;
}

// GPU: an OpenGL window and renderer drawing into a target texture.
bool OpenGlWindow(int width, int height, Uint32 flags, int windowW, int windowH, bool& vsync) {
  const int pos = SDL_WINDOWPOS_CENTERED;
  screen.window =
      SDL_CreateWindow(caption.c_str(), pos, pos, windowW, windowH, flags | SDL_WINDOW_OPENGL);
  if (!screen.window) return false;
  vsync = options.vsyncOff == 0 && DisplayAt60Hz(screen.window);
  screen.renderer = CreateNamedRenderer(screen.window, "opengl", vsync);
  if (screen.renderer && (EnvIs("VEXLAN_RENDERER", "opengl") || !SoftwareOpenGl())) {
    screen.target = SDL_CreateTexture(screen.renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_TARGET, width, height);
    if (screen.target && SDL_SetRenderTarget(screen.renderer, screen.target) == 0) return true;
  }
  gfx::CloseGraphics();
  vsync = false;
  return false;
}

// Otherwise our rasteriser draws the back buffer, copied each frame into the
// window's own pixels (SDL's framebuffer acceleration off: it would load
// OpenGL to show them).
bool OpenWindowed(int width, int height, bool fullScreen, bool& vsync) {
  Uint32 flags = SDL_WINDOW_RESIZABLE | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  int scale = fullScreen ? 1 : WindowScale(width, height);
  int windowW = width * scale, windowH = height * scale;
  vsync = false;
  if (WantOpenGl() && OpenGlWindow(width, height, flags, windowW, windowH, vsync)) return true;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const int pos = SDL_WINDOWPOS_CENTERED;
  screen.window = SDL_CreateWindow(caption.c_str(), pos, pos, windowW, windowH, flags);
  screen.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!screen.window || !screen.surface) return false;
  // The back buffer's alpha never reaches the window.
  SDL_SetSurfaceBlendMode(screen.surface, SDL_BLENDMODE_NONE);
  return true;
}

bool OpenHeadless(int width, int height) {
  screen.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  return screen.surface != nullptr;
}

// A back buffer of a new size, holding the old one's picture centred (a
// paused game's frozen frame stays on screen).
bool ResizeBackBuffer(int width, int height) {
  SDL_Rect at = {(width - screen.width) / 2, (height - screen.height) / 2, screen.width,
                 screen.height};
  if (gfx::Software()) {
    SDL_Surface* next =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!next) return false;
    SDL_SetSurfaceBlendMode(next, SDL_BLENDMODE_NONE);
    SDL_FillRect(next, nullptr, 0xFF000000u);
    gfx::SoftDropOverlay();
    SDL_BlitSurface(screen.surface, nullptr, next, &at);
    SDL_FreeSurface(screen.surface);
    screen.surface = next;
    gfx::SoftReserve(width);
  } else {
    SDL_Renderer* r = screen.renderer;
    SDL_Texture* next =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!next || SDL_SetRenderTarget(r, next) != 0) {
      if (next) SDL_DestroyTexture(next);
      SDL_SetRenderTarget(r, screen.target);
      return false;
    }
    SDL_SetTextureBlendMode(next, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, screen.target, nullptr, &at);
    SDL_DestroyTexture(screen.target);
    screen.target = next;
    targetScaleMode = -1;
  }
  screen.width = width;
  screen.height = height;
  if (options.headless) lastFrame.Resize(width, height);
  return true;
}

// Reads a screen rectangle into `dst` (row stride in words); what lies off
// the screen is left as it is. Returns false when nothing could be read.
bool ReadScreen(int x, int y, int w, int h, uint32_t* dst, int strideWords) {
  if (screen.width <= 0) return false;
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = std::min(x + w, screen.width), y1 = std::min(y + h, screen.height);
  if (x0 >= x1 || y0 >= y1) return true;
  SDL_Rect rect = {x0, y0, x1 - x0, y1 - y0};
  uint32_t* at = dst + static_cast<size_t>(y0 - y) * strideWords + (x0 - x);
  if (gfx::Software()) {
    gfx::SoftShow(rect.x, rect.y, rect.w, rect.h, at, strideWords);
    return true;
  }
  if (SDL_RenderReadPixels(screen.renderer, &rect, SDL_PIXELFORMAT_ARGB8888, at, strideWords * 4) !=
      0) {
    return false;
  }
  // The back buffer has no alpha of its own: what is read is opaque.
  for (int row = 0; row < rect.h; ++row) {
    uint32_t* p = at + static_cast<size_t>(row) * strideWords;
    for (int col = 0; col < rect.w; ++col) p[col] |= 0xFF000000u;
  }
  return true;
}

SDL_Rect PictureRect(int ow, int oh) {
  detail::PictureBox box = detail::PlacePicture(ow, oh, screen.width, screen.height,
                                                !fullScreenNow || wholeInFullScreen);
  return {box.x, box.y, box.w, box.h};
}

void PresentOpenGl() {
  SDL_Renderer* r = screen.renderer;
  SDL_SetRenderTarget(r, nullptr);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(r, &ow, &oh);
  SDL_Rect dst = PictureRect(ow, oh);
  bool whole = dst.w % screen.width == 0 && dst.h % screen.height == 0 &&
               dst.w / screen.width == dst.h / screen.height;
  int scaleMode = whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
  if (scaleMode != targetScaleMode) {
    SDL_SetTextureScaleMode(screen.target, static_cast<SDL_ScaleMode>(scaleMode));
    targetScaleMode = scaleMode;
  }
  SDL_RenderCopy(r, screen.target, nullptr, &dst);
  // Under vsync the display decides when: the present waits for it.
  ++pacer.frame;
  SDL_RenderPresent(r);
  if (pacer.mode == Pacing::Vsync && SimulatedVsync) SimulatedVsync();
  SDL_SetRenderTarget(r, screen.target);
}

void PresentSoftware() {
  SDL_Surface* out = SDL_GetWindowSurface(screen.window);
  if (out) {
    SDL_Rect dst = PictureRect(out->w, out->h);
    // The borders stay black until the window's pixels are made anew.
    if (out != windowPixels || out->w != dst.w || out->h != dst.h) SDL_FillRect(out, nullptr, 0);
    windowPixels = out;
    const SDL_PixelFormat* f = out->format;
    bool sameLayout =
        f->BytesPerPixel == 4 && f->Rmask == 0xFF0000u && f->Gmask == 0xFF00u && f->Bmask == 0xFFu;
    if (dst.w == screen.width && dst.h == screen.height && sameLayout &&
        SDL_LockSurface(out) == 0) {
      // One pass: the frame and its overlay straight into the window's pixels.
      size_t pitch = static_cast<size_t>(out->pitch) / 4;
      uint32_t* to = static_cast<uint32_t*>(out->pixels) + dst.y * pitch + dst.x;
      gfx::SoftShow(0, 0, dst.w, dst.h, to, pitch);
      SDL_UnlockSurface(out);
    } else {
      gfx::SoftFlattenOverlay();
      SDL_BlitScaled(screen.surface, nullptr, out, &dst);
    }
  }
  ++pacer.frame;
  if (out) SDL_UpdateWindowSurface(screen.window);
  if (pacer.mode == Pacing::Vsync && SimulatedVsync) SimulatedVsync();
}

}  // namespace

// ---- Window ----------------------------------------------------------------------------

void SetCaption(const std::string& text) {
  caption = text;
  if (screen.window) SDL_SetWindowTitle(screen.window, caption.c_str());
}

void gfx::CloseGraphics() {
  if (screen.target) SDL_DestroyTexture(screen.target);
  if (screen.renderer) SDL_DestroyRenderer(screen.renderer);
  if (screen.window) SDL_DestroyWindow(screen.window);
  if (screen.surface) SDL_FreeSurface(screen.surface);
  uint32_t generation = screen.generation + 1;
  screen = gfx::Screen();
  screen.generation = generation;
  targetScaleMode = -1;
  windowPixels = nullptr;
  fullScreenNow = false;
  windowed = {0, 0, 0, 0};
}

bool OpenGraphics(int width, int height, bool fullScreen) {
  gfx::CloseGraphics();
  if (width <= 0 || height <= 0) return false;
  bool vsync = false;
  bool ok = options.headless ? OpenHeadless(width, height)
                             : OpenWindowed(width, height, fullScreen, vsync);
  if (!ok) {
    gfx::CloseGraphics();
    return false;
  }
  // The back buffer's own alpha never reaches the window.
  if (screen.target) SDL_SetTextureBlendMode(screen.target, SDL_BLENDMODE_NONE);
  screen.width = width;
  screen.height = height;
  SDL_RendererInfo info;
  if (screen.renderer && SDL_GetRendererInfo(screen.renderer, &info) == 0) {
    // Some drivers report 0 x 0: no limit known.
    screen.maxTextureW = info.max_texture_width;
    screen.maxTextureH = info.max_texture_height;
  }
  gfx::SoftReserve(width);
  // Only headless frames are kept (a megabyte a window never reads).
  lastFrame.Resize(options.headless ? width : 0, options.headless ? height : 0);
  lastFrame.hasAlpha = false;
  if (SimulatedVsync && !options.headless) vsync = true;
  ResetPacer(options.headless ? Pacing::Headless : (vsync ? Pacing::Vsync : Pacing::Limiter));
  if (screen.window) SDL_ShowCursor(pointerShown ? SDL_ENABLE : SDL_DISABLE);
  fullScreenNow = fullScreen;
  Cls();
  return true;
}

bool SwitchDisplay(int width, int height, bool fullScreen) {
  if (!GraphicsOpen() || width <= 0 || height <= 0) return false;
  if ((width != screen.width || height != screen.height) && !ResizeBackBuffer(width, height)) {
    return false;
  }
  if (screen.window && fullScreen != fullScreenNow) {
    SDL_Window* w = screen.window;
    if (fullScreen) {
      SDL_GetWindowPosition(w, &windowed.x, &windowed.y);
      SDL_GetWindowSize(w, &windowed.w, &windowed.h);
    }
    SDL_SetWindowFullscreen(w, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!fullScreen) {
      // The window as it was, set again where no window manager does it;
      // opened full screen, the picture times the window scale, centred.
      if (windowed.w <= 0) {
        int scale = WindowScale(width, height);
        windowed = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * scale, height * scale};
      }
      SDL_SetWindowSize(w, windowed.w, windowed.h);
      SDL_SetWindowPosition(w, windowed.x, windowed.y);
    }
  }
  fullScreenNow = fullScreen;
  return true;
}

void SetWholeScaling(bool whole) {
  wholeInFullScreen = whole;
}

bool GraphicsOpen() {
  return screen.width > 0;
}
int GraphicsWidth() {
  return screen.width;
}
int GraphicsHeight() {
  return screen.height;
}

void ShowPointer(bool show) {
  pointerShown = show;
  if (screen.window) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void Flip() {
  if (options.headless) {
    // Headless frames are never shown; a copy is kept for the tests, and the
    // virtual clock stands in for the display.
    if (!DrawingSkipped()) {
      ReadScreen(0, 0, screen.width, screen.height, lastFrame.pixels.data(), screen.width);
    }
    // A playback sets the time from its recording instead.
    if (!detail::PlayingTicks()) AdvanceVirtualClock(1000.0 / kFramesPerSecond);
    gfx::SoftDropOverlay();
  } else if (screen.window) {
    if (gfx::CatchingUp()) {
      // A step that was due already: run, not shown; its slot is spent.
      ++pacer.frame;
      --pacer.owed;
    } else {
      if (gfx::Software()) {
        PresentSoftware();
        gfx::SoftDropOverlay();
      } else {
        PresentOpenGl();
      }
      Pacing before = pacer.mode;
      RecordPresent();
      // (A fall-back to the limiter has just set its schedule afresh.)
      if (pacer.mode == before) {
        // The limiter: each step has its slot on a schedule of exactly
        // 1/60 s. The frame is shown as soon as it is drawn and the wait
        // comes before the next step reads its input, so what is shown
        // answers input read a moment ago, not a slot ago.
        if (pacer.mode == Pacing::Limiter) SleepUntil(Deadline(pacer.frame));
        CountOwedSteps();
      }
    }
    gfx::SetCatchingUp(pacer.owed > 0);
  }
  PumpEvents();
}

void Cls() {
  if (DrawingSkipped()) return;
  if (gfx::Software()) {
    gfx::SoftDropOverlay();
    SDL_FillRect(screen.surface, nullptr,
                 0xFF000000u | static_cast<uint32_t>(clsR) << 16 | clsG << 8 | clsB);
    return;
  }
  if (!screen.renderer) return;
  SDL_SetRenderDrawColor(screen.renderer, static_cast<Uint8>(clsR), static_cast<Uint8>(clsG),
                         static_cast<Uint8>(clsB), 255);
  SDL_RenderClear(screen.renderer);
}

void SetClsColor(int r, int g, int b) {
  auto clamp = [](int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
  clsR = clamp(r);
  clsG = clamp(g);
  clsB = clamp(b);
}

std::string RendererName() {
  // Headless frames are drawn by our own software rasteriser alone.
  if (gfx::Software() && !screen.renderer) return "software";
  SDL_RendererInfo info;
  if (!screen.renderer || SDL_GetRendererInfo(screen.renderer, &info) != 0) return "";
  return info.name;
}

int64_t FirstPresentNs() {
  return firstPresent;
}

int64_t FramesPresented() {
  return pacer.presents;
}

void FrameIntervals(std::vector<float>& out) {
  out.clear();
  int start = (pacer.head - pacer.count + kRing) % kRing;
  for (int i = 0; i < pacer.count; ++i) out.push_back(pacer.intervals[(start + i) % kRing]);
}

// ---- Read-backs ------------------------------------------------------------------------

void GrabImage(Image& image, int x, int y, int frame) {
  Pixmap* p = LockImage(image, frame);
  if (!p) return;
  // The rectangle where the frame's top-left corner would be drawn unscaled.
  float ox, oy;
  GetOrigin(ox, oy);
  int left = static_cast<int>(x + ox - image.handleX);
  int top = static_cast<int>(y + oy - image.handleY);
  p->Resize(image.width, image.height);
  ReadScreen(left, top, image.width, image.height, p->pixels.data(), image.width);
}

bool ReadPixels(int x, int y, int w, int h, Pixmap& out) {
  if (!GraphicsOpen() || w <= 0 || h <= 0) return false;
  out.Resize(w, h);
  out.hasAlpha = false;
  return ReadScreen(x, y, w, h, out.pixels.data(), w);
}

const Pixmap& LastFrame() {
  return lastFrame;
}

// ---- Picture placement -----------------------------------------------------------------

detail::PictureBox detail::PlacePicture(int ow, int oh, int pw, int ph, bool whole) {
  if (pw <= 0 || ph <= 0) return {0, 0, 0, 0};
  int n = std::min(ow / pw, oh / ph);
  int dw = pw * n, dh = ph * n;
  if (!whole || n < 1) {
    float scale = std::min(static_cast<float>(ow) / pw, static_cast<float>(oh) / ph);
    dw = static_cast<int>(std::lround(pw * scale));
    dh = static_cast<int>(std::lround(ph * scale));
  }
  return {(ow - dw) / 2, (oh - dh) / 2, dw, dh};
}

int detail::FittingScale(int asked, int pw, int ph, int uw, int uh) {
  int scale = std::max(asked, 1);
  while (scale > 1 && (pw * scale > uw || ph * scale > uh)) --scale;
  return scale;
}

// ---- Start and end -----------------------------------------------------------------------

void detail::PaceBy(int64_t (*now)(), void (*sleepUntil)(int64_t), void (*vsyncWait)()) {
  NowNs = now ? now : MonotonicNs;
  SleepUntil = sleepUntil ? sleepUntil : SleepUntilNs;
  SimulatedVsync = vsyncWait;
}

bool detail::GfxInit(const Options& opts) {
  options = opts;
  wholeInFullScreen = false;
  gfx::ResetDrawState();
  SetClsColor(0, 0, 0);
  pointerShown = true;
  ResetPacer(options.headless ? Pacing::Headless : Pacing::Limiter);
  return true;
}

void detail::GfxShutdown() {
  gfx::CloseGraphics();
  gfx::FontShutdown();
}

}  // namespace plat
