// Running the user's command line as a process group of its own, so that it
// and everything it starts can be ended together when it runs too long.
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace plat {

namespace {

using SteadyClock = std::chrono::steady_clock;

// A moment for a group asked to end to tidy up before it is killed.
constexpr int kGraceMs = 1000;

int MsUntil(SteadyClock::time_point end) {
  auto left = std::chrono::ceil<std::chrono::milliseconds>(end - SteadyClock::now()).count();
  return left > 0 ? static_cast<int>(std::min<long long>(left, 1 << 30)) : 0;
}

// A descriptor that becomes readable when the process ends; -1 where the
// kernel has none, and the wait falls back to looking every few ms.
int ExitDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

// True once the process has ended, without reaping it: while it is not
// reaped its id cannot name another process group.
bool WaitForExit(pid_t pid, int exitFd, SteadyClock::time_point end, const Waiting& waiting = {},
                 bool* gaveUp = nullptr) {
  for (;;) {
    siginfo_t info{};
    int r = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
    if (r == 0 && info.si_pid == pid) return true;
    // Reaped elsewhere (children ignored through SIGCHLD): it is gone.
    if (r < 0 && errno == ECHILD) return true;
    int ms = MsUntil(end);
    if (ms <= 0) return false;
    if (waiting) ms = std::min(ms, kWaitSliceMs);
    if (exitFd >= 0) {
      pollfd p{exitFd, POLLIN, 0};
      poll(&p, 1, ms);
    } else {
      poll(nullptr, 0, std::min(ms, 5));
    }
    if (waiting && !waiting()) {
      *gaveUp = true;
      return false;
    }
  }
}

void Reap(pid_t pid) {
  int status;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

pid_t Spawn(const std::string& commandLine) {
  posix_spawn_file_actions_t files;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&files);
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  // Nothing the game holds open (songs, sockets, the display) goes along.
  posix_spawn_file_actions_addclosefrom_np(&files, 3);
  // Its own group, and signals as a fresh program expects them whatever the
  // game's threads have blocked or ignored.
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawnattr_setpgroup(&attr, 0);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  sigdelset(&all, SIGKILL);
  sigdelset(&all, SIGSTOP);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  std::string sh = "sh", dashC = "-c", command = commandLine;
  char* argv[] = {sh.data(), dashC.data(), command.data(), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, "/bin/sh", &files, &attr, argv, environ) != 0) pid = -1;
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

}  // namespace

RunResult RunCommand(const std::string& commandLine, int limitMs, const Waiting& waiting) {
  if (commandLine.empty() || commandLine.find('\0') != std::string::npos) {
    return RunResult::NotStarted;
  }
  auto end = SteadyClock::now() + std::chrono::milliseconds(std::max(0, limitMs));
  pid_t pid = Spawn(commandLine);
  if (pid <= 0) return RunResult::NotStarted;
  int exitFd = ExitDescriptor(pid);
  RunResult result = RunResult::Ended;
  bool gaveUp = false;
  if (!WaitForExit(pid, exitFd, end, waiting, &gaveUp)) {
    result = gaveUp ? RunResult::GivenUp : RunResult::TimedOut;
    kill(-pid, SIGTERM);
    WaitForExit(pid, exitFd, SteadyClock::now() + std::chrono::milliseconds(kGraceMs));
    // Whatever the group started and left behind goes too.
    kill(-pid, SIGKILL);
  }
  Reap(pid);
  if (exitFd >= 0) close(exitFd);
  return result;
}

}  // namespace plat
