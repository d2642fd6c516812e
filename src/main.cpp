// Vexlan: riders on flying mounts joust over a lava arena.
#include "platform/platform.h"
#include "shell/shell.h"

int main() {
  plat::EnterProgramFolder();
  plat::Options options;
  if (!plat::Init(options)) plat::Fatal("cannot start SDL");
  Startup();
  while (RunFrame()) {
  }
  plat::Shutdown();
  return 0;
}
