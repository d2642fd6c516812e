// A contact sheet: every picture in one PNG, each labelled with its file
// name, frames side by side on a checkerboard so transparency shows.
#include <algorithm>

#include "assetgen.h"

namespace gen {

// Lays out every picture's frames in a first pass, then paints them onto one canvas and returns
// whether WritePng saved it. The first pass moves y past a label band for each sheet and wraps
// frames to a new row once kMaxW would be passed, recording each frame's place and zoom and the
// widest x reached. The second pass sizes the canvas from those totals, writes each label just
// above its first frame, and paints every frame over a checkerboard.
bool WriteContactSheet(const std::vector<std::pair<std::string, Sheet>>& pictures,
                       const Sheet& font, const std::string& path) {
  constexpr int kMaxW = 1800, kGap = 3, kLabelH = 12;
  struct Place {
    int x, y, zoom;
  };
  // First pass: where every frame goes.
  std::vector<std::vector<Place>> places;
  int y = 4, width = 0;
  for (auto& [label, sheet] : pictures) {
    // Cells 200 pixels or more on a side keep their size; smaller ones are doubled.
    int zoom = sheet.cellW >= 200 || sheet.cellH >= 200 ? 1 : 2;
    int cw = sheet.cellW * zoom, ch = sheet.cellH * zoom;
    int x = 4;
    y += kLabelH;
    std::vector<Place> p;
    for (int i = 0; i < sheet.frames; ++i) {
      // The x > 4 test keeps a frame wider than kMaxW on the current row instead of leaving an
      // empty row above it.
      if (x + cw > kMaxW && x > 4) {
        x = 4;
        y += ch + kGap;
      }
      p.push_back({x, y, zoom});
      x += cw + kGap;
      width = std::max(width, x);
    }
    y += ch + 8;
    places.push_back(p);
  }
  Canvas out(width + 4, y + 4, Rgb(24, 24, 32));
  for (size_t k = 0; k < pictures.size(); ++k) {
    const auto& [label, sheet] = pictures[k];
    std::string text = label;
    for (char& c : text)
      if (c == '/' || c == '_') c = '-';
    DrawText(out, font, places[k][0].x, places[k][0].y - kLabelH + 2, text, Rgb(252, 232, 96));
    for (int i = 0; i < sheet.frames; ++i) {
      Canvas f = sheet.Frame(i);
      const Place& p = places[k][i];
      for (int fy = 0; fy < f.H() * p.zoom; ++fy)
        for (int fx = 0; fx < f.W() * p.zoom; ++fx) {
          // Squares are 8 output pixels: fx = 9, fy = 3 gives (1 + 0) % 2 = 1, dark.
          bool dark = ((fx / 8) + (fy / 8)) % 2;
          out.Set(p.x + fx, p.y + fy, dark ? Rgb(56, 56, 72) : Rgb(80, 80, 96));
          // Dividing by zoom repeats each frame pixel zoom times; blending after Set lets clear
          // pixels show the checker.
          out.Blend(p.x + fx, p.y + fy, f.Get(fx / p.zoom, fy / p.zoom));
        }
    }
  }
  return WritePng(out, path);
}

}  // namespace gen
