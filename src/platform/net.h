// A small HTTP/1.0 client for the score board, bounded in time and size so a
// slow, silent or chatty server can never hold the game or fill its memory.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace plat {

// Called about once a frame while the game waits on the network or on a
// program it started, so the window keeps drawing and reading keys; it
// returns false to give the wait up (the wait then fails at once).
using Waiting = std::function<bool()>;
inline constexpr int kWaitSliceMs = 16;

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
// caps, or it ends before its headers do, or `waiting` gives up.
bool HttpGet(const std::string& host, const std::string& path, std::string& body,
             const FetchLimits& limits = {}, const Waiting& waiting = {});

// The response as it arrives, held to the caps: HttpGet's reading, apart from
// the socket.
class ResponseReader {
 public:
  explicit ResponseReader(const FetchLimits& limits) : limits_(limits) {}
  // The next bytes; false once the response breaks a cap (and from then on).
  bool Take(const char* bytes, size_t n);
  // At the end of the connection: the body, or false when the headers never
  // ended or a cap was broken.
  bool Finish(std::string& body) const;

 private:
  FetchLimits limits_;
  std::string response_;
  size_t bodyAt_ = std::string::npos;  // just after the first empty header line
  size_t lineLength_ = 0;
  bool broken_ = false;
};

}  // namespace plat
