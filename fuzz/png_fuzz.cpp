// Pictures of the game folder: any file is a picture or refused, and a
// picture cuts into frames the way the game loads its strips.
#include "fuzz.h"
#include "platform/gfx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = ScratchFile("picture.png", data, size);
  plat::Pixmap pixmap;
  if (plat::LoadPixmap(path, pixmap)) {
    FUZZ_CHECK(pixmap.width > 0 && pixmap.height > 0);
    FUZZ_CHECK(pixmap.pixels.size() == static_cast<size_t>(pixmap.width) * pixmap.height);
  }
  plat::ImagePtr image = plat::LoadImage(path, plat::MASKED | plat::FILTERED);
  FUZZ_CHECK(!image || image->FrameCount() == 1);
  plat::ImagePtr strip = plat::LoadAnimImage(path, 7, 5, 1, 3, plat::MASKED);
  FUZZ_CHECK(!strip || (strip->FrameCount() == 3 && strip->width == 7 && strip->height == 5));
  return 0;
}
