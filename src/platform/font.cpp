// TrueType text through FreeType: the printable ASCII glyphs are rendered
// once at load into one picture and drawn from it as quads.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gfx_internal.h"
#include "system.h"

namespace plat {

constexpr int kFirstGlyph = 32, kLastGlyph = 126;
constexpr int kGlyphCount = kLastGlyph - kFirstGlyph + 1;

struct Font {
  struct Glyph {
    int x = 0, y = 0, w = 0, h = 0;  // place in the atlas
    int left = 0, top = 0;           // offset from the pen, top of the line
    int advance = 0;
  };
  Image atlas;  // one frame: white with the glyph coverage as alpha
  Glyph glyphs[kGlyphCount];
  int height = 0;
};

namespace {

FT_Library library = nullptr;
FontPtr current;

constexpr int kAtlasWidth = 256;
constexpr size_t kMaxFontBytes = 16u << 20;  // larger than any font for a screen

const Font::Glyph* GlyphOf(const Font& font, char ch) {
  int c = static_cast<unsigned char>(ch);
  if (c < kFirstGlyph || c > kLastGlyph) return nullptr;
  return &font.glyphs[c - kFirstGlyph];
}

}  // namespace

FontPtr LoadFont(const std::string& path, int size, bool smooth) {
  if (size <= 0) return nullptr;
  if (!library && FT_Init_FreeType(&library) != 0) {
    library = nullptr;
    return nullptr;
  }
  // Read through our own checked reader, not FreeType's open: the face reads
  // from these bytes until it is done, at the end of this function.
  std::string file;
  if (!ReadFile(path, file, kMaxFontBytes)) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(file.data()),
                         static_cast<FT_Long>(file.size()), 0, &face) != 0) {
    return nullptr;
  }
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  auto font = std::make_shared<Font>();
  const FT_Size_Metrics& metrics = face->size->metrics;
  int ascender = static_cast<int>((metrics.ascender + 63) >> 6);
  int descender = static_cast<int>(metrics.descender >> 6);  // negative, rounded down
  font->height = ascender - descender;

  // Render every glyph as coverage bytes, then shelve them into the atlas.
  std::vector<std::vector<uint8_t>> coverage(kGlyphCount);
  int shelfX = 1, shelfY = 1, shelfH = 0;
  FT_Int32 loadFlags =
      FT_LOAD_RENDER | (smooth ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME);
  for (int i = 0; i < kGlyphCount; ++i) {
    Font::Glyph& g = font->glyphs[i];
    if (FT_Load_Char(face, kFirstGlyph + i, loadFlags) != 0) continue;
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    g.left = slot->bitmap_left;
    g.top = ascender - slot->bitmap_top;
    g.w = std::min(static_cast<int>(bm.width), kAtlasWidth - 2);
    g.h = static_cast<int>(bm.rows);
    coverage[i].assign(static_cast<size_t>(g.w) * g.h, 0);
    for (int y = 0; y < g.h; ++y) {
      const unsigned char* row = bm.buffer + static_cast<long>(y) * bm.pitch;
      for (int x = 0; x < g.w; ++x) {
        uint8_t a = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255
                                                        : row[x];
        coverage[i][static_cast<size_t>(y) * g.w + x] = a;
      }
    }
    if (shelfX + g.w + 1 > kAtlasWidth) {
      shelfX = 1;
      shelfY += shelfH + 1;
      shelfH = 0;
    }
    g.x = shelfX;
    g.y = shelfY;
    shelfX += g.w + 1;
    shelfH = std::max(shelfH, g.h);
  }
  FT_Done_Face(face);

  Pixmap& atlas = font->atlas.frames.emplace_back();
  atlas.Resize(kAtlasWidth, shelfY + shelfH + 1);
  for (int i = 0; i < kGlyphCount; ++i) {
    const Font::Glyph& g = font->glyphs[i];
    for (int y = 0; y < g.h; ++y) {
      for (int x = 0; x < g.w; ++x) {
        uint32_t a = coverage[i][static_cast<size_t>(y) * g.w + x];
        atlas.Write(g.x + x, g.y + y, a << 24 | 0xFFFFFF);
      }
    }
  }
  font->atlas.width = atlas.width;
  font->atlas.height = atlas.height;
  if (!gfx::Software()) gfx::FrameTexture(font->atlas, 0);  // upload now when open
  return font;
}

void SetFont(const FontPtr& font) {
  current = font;
}

void DrawText(const std::string& text, float x, float y) {
  if (!current) return;
  float aw = static_cast<float>(current->atlas.width);
  float ah = static_cast<float>(current->atlas.height);
  int pen = 0;
  for (char ch : text) {
    const Font::Glyph* g = GlyphOf(*current, ch);
    if (!g) continue;
    if (g->w > 0 && g->h > 0) {
      float lx = static_cast<float>(pen + g->left), ly = static_cast<float>(g->top);
      Corners c = PlaceBox(x, y, lx, ly, lx + g->w, ly + g->h);
      gfx::DrawQuad(&current->atlas, 0, c, g->x / aw, g->y / ah, (g->x + g->w) / aw,
                    (g->y + g->h) / ah, true);
    }
    pen += g->advance;
  }
}

int TextWidth(const std::string& text) {
  if (!current) return 0;
  int width = 0;
  for (char ch : text) {
    if (const Font::Glyph* g = GlyphOf(*current, ch)) width += g->advance;
  }
  return width;
}

int FontHeight() {
  return current ? current->height : 0;
}

void gfx::FontShutdown() {
  current.reset();
  if (library) FT_Done_FreeType(library);
  library = nullptr;
}

}  // namespace plat
