// A small HTTP/1.0 client for the score board, bounded in time and size so a
// slow, silent or chatty server can never hold the game or fill its memory.
#pragma once

#include <cstddef>
#include <string>

namespace plat {

struct FetchLimits {
  // One absolute deadline for name resolution, connecting, sending and
  // receiving together: a server trickling a byte a second still fails.
  int deadlineMs = 5000;
  // The whole response, header lines included.
  size_t maxBytes = 64 * 1024;
  // A single header line (CRs not counted).
  size_t maxHeaderLine = 8 * 1024;
};

// GET `path` over HTTP/1.0 from `host`: "name", "name:port", "[v6]" or
// "[v6]:port", port 80 when none is given. Sends "GET <path> HTTP/1.0" and
// "Host: <host>" and an empty line, each ended by CR LF; reads to the end of
// the connection, drops the header lines up to the first empty line (LF ends
// a line, CRs are dropped) without looking at the status, and hands back the
// rest as bytes. False, with `body` empty, when the host is malformed, cannot
// be resolved or reached, the deadline passes, the response grows beyond the
// caps, or it ends before its headers do.
bool HttpGet(const std::string& host, const std::string& path, std::string& body,
             const FetchLimits& limits = {});

}  // namespace plat
