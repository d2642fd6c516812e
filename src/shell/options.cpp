// The options screen and the rider colour screen.
#include <algorithm>
#include <string>

#include "common/defaults.h"
#include "common/flow.h"
#include "common/pictures.h"
#include "common/settings.h"
#include "common/sound.h"
#include "common/units.h"
#include "persist/colours.h"
#include "persist/hotkeys.h"
#include "persist/settings.h"
#include "platform/platform.h"
#include "present/text.h"
#include "shell/controls_screen.h"
#include "shell/screens.h"
#include "world/graphics.h"
#include "world/sound.h"

namespace {

void DrawCursorAt(float x, float y) {
  plat::SetColor(255, 255, 255);
  plat::DrawImage(EggImage.get(), x, y, 0);
}

int MenuRow(int row) {
  return Trunc(ScaleY * row);
}

// The colour a slot of the player's rider holds.
uint32_t& SlotColour(int player, int slot) {
  if (slot == 0) return Settings.RiderColor1[player];
  if (slot == 1) return Settings.RiderColor2[player];
  return Settings.RiderColor3[player];
}

void OpenColours(int player) {
  Flow.MenuPlayer = player;
  Settings.SavedColor1[player] = Settings.RiderColor1[player];
  Settings.SavedColor2[player] = Settings.RiderColor2[player];
  Settings.SavedColor3[player] = Settings.RiderColor3[player];
  RiderPalPixmaps[player] = plat::Pixmap();
  plat::LoadPixmap(std::string(SetFolder()) + pictures::RiderPal[player].File,
                   RiderPalPixmaps[player]);
  Flow.MenuScreen = 3;
  Flow.MenuCursor = 0;
  Flow.ColorSlot = 0;
  Flow.SelX = 126;
  Flow.SelY = 252;
  FindPaletteColour(Settings.RiderColor1[player]);
}

}  // namespace

// ---- Options ---------------------------------------------------------------------------

namespace {

// The options in menu order.
enum Item {
  kSfx,
  kMusic,
  kGfx,
  kFilter,
  kCrt,
  kDisplay,
  kScale,
  kControls,
  kColours,
  kBack,
  kItems
};
static_assert(kControls == kOptionsControlsItem, "the controls screen returns to its item");

// The graphics sets by their look.
const char* const kSetNames[2] = {"Warm", "Cool"};

// The options' rows, a row apart (as the main menu's) while they fit above
// the lava, closer when there are more.
int OptionRow(int item) {
  constexpr int kStep = std::min(16, (201 - 89) / (kItems - 1));
  return MenuRow(89 + kStep * item);
}

// One step of a value from 0 to `last`: confirm climbs and wraps round to
// the start; Left and Right stop at the ends, as a volume knob does.
int Stepped(int value, int step, int last) {
  if (step == 0) return value >= last ? 0 : value + 1;
  return std::clamp(value + step, 0, last);
}

// Changes the highlighted value: `step` -1 or +1 for Left and Right, 0 for
// confirm. A value of two states turns over either way.
void ChangeOption(int step) {
  if (Flow.MenuCursor == kSfx) {
    // Heard at the new volume, so the player hears what was chosen.
    Settings.SfxVolume = Stepped(Settings.SfxVolume, step, 10);
    PlaySfx(SndBump);
    return;
  }
  if (Flow.MenuCursor >= kControls) return;  // the items that open a screen have no value
  PlaySfx(SndEgg2);
  switch (Flow.MenuCursor) {
    case kMusic:
      Settings.MusicVolume = Stepped(Settings.MusicVolume, step, 10);
      plat::SetChannelVolume(MusicChannel, Settings.MusicVolume * 0.1f);
      break;
    case kGfx:
      Settings.GfxSet = Settings.GfxSet == 1 ? 0 : 1;
      LoadGraphicsMended(Flow.FilterInUse);
      break;
    case kFilter:
      Settings.FilterSetting = Settings.FilterSetting == 1 ? 0 : 1;
      LoadGraphicsMended(Settings.FilterSetting);
      break;
    case kCrt:
      Settings.CrtSetting = Stepped(Settings.CrtSetting, step, 4);
      Flow.CrtLevel = Settings.CrtSetting;
      break;
    case kDisplay:
      SetFullScreen(Flow.Windowed == 1);
      break;
    case kScale:
      Settings.WholeScaling = Settings.WholeScaling == 1 ? 0 : 1;
      plat::SetWholeScaling(Settings.WholeScaling == 1);
      break;
    default:
      break;
  }
}

}  // namespace

void DrawOptions() {
  static const char* const kCrt[5] = {"0%", "25%", "50%", "75%", "100%"};
  const std::string items[kItems] = {"  SFX     ", "  Music   ",
                                     "  GFX     ", "  Filter  ",
                                     "  CRT     ", Flow.Windowed ? "  Window  " : "  Full    ",
                                     "  Scale   ", "  Controls",
                                     "  Colors  ", "  Back    "};
  const std::string values[kItems] = {
      std::to_string(Settings.SfxVolume * 10) + "%",
      std::to_string(Settings.MusicVolume * 10) + "%",
      kSetNames[Settings.GfxSet == 1 ? 1 : 0],
      Settings.FilterSetting == 1 ? "On" : "Off",
      kCrt[Settings.CrtSetting >= 0 && Settings.CrtSetting <= 4 ? Settings.CrtSetting : 0],
      "",
      Settings.WholeScaling == 1 ? "Whole" : "Fit"};
  plat::SetColor(252, 252, 252);
  for (int i = 0; i < kItems; ++i) {
    int y = OptionRow(i);
    DrawFontText(items[i], -1, y);
    if (!values[i].empty()) DrawOptionText(values[i], y);
  }
  DrawCursorAt(208, static_cast<float>(OptionRow(Flow.MenuCursor)));
}

void OptionsMove(Move move) {
  if (move == Move::Up && Flow.MenuCursor > 0) Flow.MenuCursor -= 1;
  if (move == Move::Down && Flow.MenuCursor < kItems - 1) Flow.MenuCursor += 1;
  if (move == Move::Left) ChangeOption(-1);
  if (move == Move::Right) ChangeOption(+1);
}

void OptionsConfirm(int player) {
  if (Flow.MenuCursor == kControls) {
    PlaySfx(SndEgg2);
    OpenControlsScreen();
    Flow.MenuScreen = 9;
  } else if (Flow.MenuCursor == kColours) {
    PlaySfx(SndEgg2);
    OpenColours(player);
    FlushInput();
  } else if (Flow.MenuCursor == kBack) {
    PlaySfx(SndEgg2);
    // What the player set is kept now, not only at the end of the program.
    if (Flow.Playback == 0) SaveChangedSettings();
    Flow.MenuScreen = 0;
    Flow.MenuCursor = 0;
    FlushInput();
  } else {
    ChangeOption(0);
  }
}

// ---- Rider colours ---------------------------------------------------------------------

void DrawColours() {
  plat::SetColor(252, 252, 252);
  DrawFontText(" Save ", -1, MenuRow(153));
  DrawFontText(" Reset", -1, MenuRow(169));
  DrawFontText(" Back ", -1, MenuRow(185));

  plat::SetColor(255, 255, 255);
  plat::DrawRect(120, 248, 152, 1);
  plat::DrawRect(467, 249, 1, 21);
  plat::DrawRect(120, 290, 152, 1);
  plat::DrawRect(120, 249, 1, 21);

  // Whose rider, and the part the palette paints now.
  static const char* const kParts[3] = {"Mount", "Wings", "Suit"};
  int p = Flow.MenuPlayer == 1 ? 1 : 0;
  std::string whose = "Player " + std::to_string(p + 1);
  if (Flow.MenuCursor == 0) whose += "  -  " + std::string(kParts[Flow.ColorSlot % 3]);
  plat::SetColor(252, 252, 252);
  DrawFontText(whose, -1, MenuRow(100));
  plat::SetColor(255, 255, 255);

  // The preview, twice the size of the rider in play, beside the buttons.
  // Pixel stores sit in screen pixels: the full screen's border is added by
  // hand.
  int left = Flow.Windowed ? 0 : 26, top = Flow.Windowed ? 0 : 16;
  plat::DrawPixmap(RiderPalPixmaps[p], left + 140, top + MenuRow(150), 2);

  plat::DrawImage(PalImage.get(), static_cast<float>(294 - Trunc(75 * ScaleX)),
                  static_cast<float>(MenuRow(125)), 0);
  if (Flow.MenuCursor == 0) {
    DrawCursorAt(static_cast<float>(Flow.SelX), static_cast<float>(Flow.SelY));
  } else {
    DrawCursorAt(226, static_cast<float>(MenuRow(153 + 16 * (Flow.MenuCursor - 1))));
  }
  PickRiderColour(p, Flow.SelX - 126, Flow.SelY - 252, false);
}

void ColoursMove(Move move, int player) {
  if (player != Flow.MenuPlayer) return;
  int p = player;
  bool palette = Flow.MenuCursor == 0;
  switch (move) {
    case Move::Up:
      if (palette) {
        Flow.SelY = Flow.SelY - 20 < 252 ? 252 : Flow.SelY - 20;
      } else if (Flow.MenuCursor == 1) {
        FindPaletteColour(SlotColour(p, Flow.ColorSlot));
        Flow.MenuCursor = 0;
      } else {
        Flow.MenuCursor -= 1;
      }
      break;
    case Move::Down:
      if (palette && Flow.SelY <= 271) {
        Flow.SelY += 20;
      } else if (palette) {
        Flow.MenuCursor = 1;
        FindPaletteColour(SlotColour(p, Flow.ColorSlot));
      } else if (Flow.MenuCursor < 3) {
        Flow.MenuCursor += 1;
      }
      break;
    case Move::Left:
      if (palette) Flow.SelX = Flow.SelX < 127 ? 126 : Flow.SelX - 23;
      break;
    case Move::Right:
      if (palette) Flow.SelX = Flow.SelX <= 447 ? Flow.SelX + 23 : 448;
      break;
    default:
      break;
  }
}

void ColoursConfirm(int player) {
  int p = Flow.MenuPlayer;
  if (player != p) return;
  if (Flow.MenuCursor == 0) {
    SlotColour(p, Flow.ColorSlot) = Flow.PickedColor;
    if (Flow.ColorSlot < 2) {
      Flow.SelX = 126;
      Flow.SelY = 252;
      Flow.ColorSlot += 1;
      FindPaletteColour(SlotColour(p, Flow.ColorSlot));
    } else {
      Flow.MenuCursor = 1;
    }
    PlaySfx(SndEgg2);
    return;
  }
  if (Flow.MenuCursor == 1) {
    // A recording played back leaves the player's rider pictures alone.
    if (Flow.Playback == 0) SaveRiderColours(p);
    Flow.MenuScreen = 0;
    Flow.MenuCursor = 0;
  } else if (Flow.MenuCursor == 2) {
    Settings.RiderColor1[p] = defaults::RiderColor1[p];
    Settings.RiderColor2[p] = defaults::RiderColor2[p];
    Settings.RiderColor3[p] = defaults::RiderColor3[p];
    Flow.ColorSlot = 0;
    FindPaletteColour(Settings.RiderColor1[p]);
    PickRiderColour(p, 0, 0, true);
  } else {
    Settings.RiderColor1[p] = Settings.SavedColor1[p];
    Settings.RiderColor2[p] = Settings.SavedColor2[p];
    Settings.RiderColor3[p] = Settings.SavedColor3[p];
    Flow.MenuScreen = 0;
    Flow.MenuCursor = 0;
  }
  FlushInput();
  PlaySfx(SndEgg2);
}
