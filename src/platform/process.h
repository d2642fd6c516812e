// Running another program and waiting for it, never for ever.
#pragma once

#include <string>

#include "net.h"

namespace plat {

enum class RunResult {
  Ended,       // the command ended by itself (its exit code is not looked at)
  TimedOut,    // it ran past the limit and was ended
  NotStarted,  // empty command line, or no process could be made
  GivenUp,     // `waiting` gave up the wait and the command was ended
};

// Runs `commandLine` as the user wrote it (through /bin/sh -c, nothing added
// by the game) in the working folder, in a process group of its own with
// standard input from /dev/null and no other descriptor of the game's but
// standard output and error, and waits for it up to `limitMs`. Past the
// limit, or when `waiting` gives up, the whole group is asked to end and, a
// moment later, killed.
RunResult RunCommand(const std::string& commandLine, int limitMs, const Waiting& waiting = {});

}  // namespace plat
