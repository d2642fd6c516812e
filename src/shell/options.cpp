// The options screen and the rider colour screen.
#include <string>

#include "common/defaults.h"
#include "common/flow.h"
#include "common/pictures.h"
#include "common/settings.h"
#include "common/sound.h"
#include "common/units.h"
#include "persist/colours.h"
#include "platform/platform.h"
#include "present/text.h"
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

// One step up a scale that wraps round to its start.
int Stepped(int value, int last) {
  return value >= last ? 0 : value + 1;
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

void DrawOptions() {
  static const char* const kCrt[5] = {"0%", "25%", "50%", "75%", "100%"};
  const std::string items[8] = {
      "  SFX     ", "  Music   ", "  GFX     ",
      "  Filter  ", "  CRT     ", Settings.FullScreenSetting == 0 ? "  Window  " : "  Full    ",
      "  Colors  ", "  Back    "};
  const std::string values[5] = {
      std::to_string(Settings.SfxVolume * 10) + "%",
      std::to_string(Settings.MusicVolume * 10) + "%", Settings.GfxSet == 1 ? "FMC" : "NES",
      Settings.FilterSetting == 1 ? "On" : "Off",
      kCrt[Settings.CrtSetting >= 0 && Settings.CrtSetting <= 4 ? Settings.CrtSetting : 0]};
  plat::SetColor(252, 252, 252);
  for (int i = 0; i < 8; ++i) {
    int y = MenuRow(89 + 16 * i);
    DrawFontText(items[i], -1, y);
    if (i < 5) DrawOptionText(values[i], y);
  }
  DrawCursorAt(208, static_cast<float>(MenuRow(89 + 16 * Flow.MenuCursor)));
}

void OptionsMove(Move move) {
  if (move == Move::Up && Flow.MenuCursor > 0) Flow.MenuCursor -= 1;
  if (move == Move::Down && Flow.MenuCursor < 7) Flow.MenuCursor += 1;
}

void OptionsConfirm(int player) {
  if (Flow.MenuCursor == 0) {
    // Heard at the new volume, so the player hears what was chosen.
    Settings.SfxVolume = Stepped(Settings.SfxVolume, 10);
    PlaySfx(SndBump);
    return;
  }
  PlaySfx(SndEgg2);
  switch (Flow.MenuCursor) {
    case 1:
      Settings.MusicVolume = Stepped(Settings.MusicVolume, 10);
      plat::SetChannelVolume(MusicChannel, Settings.MusicVolume * 0.1f);
      break;
    case 2:
      Settings.GfxSet = Settings.GfxSet == 1 ? 0 : 1;
      LoadGraphicsMended(Flow.FilterInUse);
      break;
    case 3:
      Settings.FilterSetting = Settings.FilterSetting == 1 ? 0 : 1;
      LoadGraphicsMended(Settings.FilterSetting);
      break;
    case 4:
      Settings.CrtSetting = Stepped(Settings.CrtSetting, 4);
      Flow.CrtLevel = Settings.CrtSetting;
      break;
    case 5:
      // Takes effect at the next start.
      Settings.FullScreenSetting = Settings.FullScreenSetting == 0 ? 1 : 0;
      break;
    case 6:
      OpenColours(player);
      FlushInput();
      break;
    default:
      Flow.MenuScreen = 0;
      Flow.MenuCursor = 0;
      FlushInput();
      break;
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

  // Pixel stores sit in screen pixels: the full screen's border is added by
  // hand and the centre comes from the screen's width.
  int p = Flow.MenuPlayer == 1 ? 1 : 0;
  int y = MenuRow(92) + (Flow.Windowed ? 0 : 16);
  plat::DrawPixmap(RiderPalPixmaps[p], plat::GraphicsWidth() / 2 - Trunc(8 * ScaleX), y);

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
