#include "present/message.h"

#include <cstdio>

#include "common/units.h"
#include "platform/gfx.h"
#include "platform/system.h"
#include "present/text.h"

namespace {

// The screen is 32 letters wide.
constexpr size_t kMaxLetters = 32;
constexpr int kTop = 6;

}  // namespace

void ShowMessage(const std::string& line, int frames) {
  Message.Text = line.substr(0, kMaxLetters);
  Message.FramesLeft = frames;
}

void DrawMessage() {
  if (Message.FramesLeft <= 0) return;
  Message.FramesLeft -= 1;
  // A dark band keeps the line readable over any picture.
  plat::SetScale(1, 1);
  plat::SetColor(0, 0, 0);
  plat::DrawRect(0, kTop - 4, 588, 24);
  plat::SetScale(ScaleX, ScaleY);
  plat::SetColor(251, 252, 134);
  DrawFontText(Message.Text, -1, kTop);
  plat::SetColor(255, 255, 255);
}

void ReportSaveFailure(const std::string& file, const std::string& what) {
  // Named with its folder: the player's files may be in either of two.
  std::fprintf(stderr, "vexlan: cannot save %s: %s\n", plat::FullPath(file).c_str(),
               plat::FileError().c_str());
  ShowMessage("Not saved: " + what);
}
